/*
 * Gives a sprite's world box from its drawn size and pivot: size (2, 1), centred, spans (-1, -0.5)
 * to (1, 0.5).
 */
#include "platform/render/SpriteRenderer.h"

#include <algorithm>

#include "platform/objects/GameObject.h"

namespace kelvane {

Bounds SpriteRenderer::bounds() const
{
    const glm::vec2 s = drawSize();
    const glm::vec2 lo = -sprite.pivot * s;
    const glm::vec2 hi = lo + s;
    return WorldBounds(Bounds::FromMinMax(glm::vec3(lo, 0.0f), glm::vec3(hi, 0.0f)));
}

} // namespace kelvane
