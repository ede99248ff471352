/*
 * Works out a sprite's world-space box from its draw size, pivot and transform.
 */
#include "platform/SpriteRenderer.h"

#include <algorithm>

#include "platform/GameObject.h"

namespace kelvane {

Bounds SpriteRenderer::bounds() const
{
    const glm::vec2 s = drawSize();
    // The pivot is a fraction of the size: size (2, 4) with pivot (0.5, 0) spans (-1, 0) to (1,
    // 4).
    const glm::vec2 lo = -sprite.pivot * s;
    const glm::vec2 hi = lo + s;
    const Transform& t = transform();
    glm::vec3 mn(1e30f);
    glm::vec3 mx(-1e30f);
    for (int i = 0; i < 4; ++i) {
        const glm::vec3 corner((i & 1) ? hi.x : lo.x, (i & 2) ? hi.y : lo.y, 0.0f);
        const glm::vec3 w = t.TransformPoint(corner);
        mn = glm::min(mn, w);
        mx = glm::max(mx, w);
    }
    return Bounds::FromMinMax(mn, mx);
}

} // namespace kelvane
