#include "platform/render/Light.h"

#include "platform/render/RenderRegistry.h"

namespace kelvane {

float Light::Attenuation(float distance) const
{
    if (range <= 0.0f || distance >= range) {
        return 0.0f;
    }
    const float t = distance / range;
    const float window = 1.0f - t * t;
    // The window keeps the edge soft; 1 / (1 + 2t^2) gives the brighter core near the light.
    return window * window / (1.0f + 2.0f * t * t);
}

void Light::OnEnable() { RenderRegistry::Of(runtime()).Add(*this); }
void Light::OnDisable() { RenderRegistry::Of(runtime()).Remove(*this); }

} // namespace kelvane
