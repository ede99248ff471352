/*
 * Computes the world bounds of a line and scrolls its texture with game time.
 */
#include "platform/render/LineRenderer.h"

#include <cmath>

#include "platform/objects/GameObject.h"
#include "platform/objects/Time.h"

namespace kelvane {

Bounds LineRenderer::bounds() const
{
    if (positions.empty()) {
        return Renderer::bounds();
    }
    glm::vec3 mn(1e30f);
    glm::vec3 mx(-1e30f);
    for (const glm::vec3& p : positions) {
        const glm::vec3 w = useWorldSpace ? p : transform().TransformPoint(p);
        mn = glm::min(mn, w);
        mx = glm::max(mx, w);
    }
    // Half the wider end covers the strip on both sides: widths 0.1 and 0.3 pad by 0.15. Depth
    // gets none, as the strip is flat in x/y.
    const float pad = std::max(startWidth, endWidth) * 0.5f;
    return Bounds::FromMinMax(mn - glm::vec3(pad, pad, 0.0f), mx + glm::vec3(pad, pad, 0.0f));
}

void LineRenderer::Update()
{
    // At speed 0 the offset is left alone, so an owner can set it by hand.
    if (textureScrollSpeed != 0.0f) {
        // Wrapped into [0, 1) whichever way the texture runs.
        SetTextureOffset(m_textureOffset + textureScrollSpeed * time().deltaTime());
    }
}

} // namespace kelvane
