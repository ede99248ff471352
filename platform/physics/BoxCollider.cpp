/*
 * Describes the collider as one centred rectangle, with its half depth given separately.
 */
#include "platform/physics/BoxCollider.h"

#include <cmath>

namespace kelvane {

void BoxCollider::GetShapes(const glm::vec2& scale, Shapes& out) const
{
    const glm::vec2 half(std::abs(size.x) * scale.x * 0.5f, std::abs(size.y) * scale.y * 0.5f);
    // Without width or height no shape is added, and Collider::bounds() shrinks to a point.
    if (half.x > 0.0f && half.y > 0.0f) {
        out.push_back({Shape::Kind::Box, {0.0f, 0.0f}, half, 0.0f});
    }
}

float BoxCollider::HalfDepth(const glm::vec3& scale) const { return std::abs(size.z) * scale.z * 0.5f; }

} // namespace kelvane
