#include "platform/render/Light.h"

#include "platform/render/RenderRegistry.h"

namespace kelvane {

void Light::OnEnable() { RenderRegistry::Of(runtime()).Add(*this); }
void Light::OnDisable() { RenderRegistry::Of(runtime()).Remove(*this); }

} // namespace kelvane
