/*
 * Describes a sphere to the physics code as one circle centred on its object, plus a half extent
 * in depth.
 */
#include "platform/physics/SphereCollider.h"

#include <algorithm>

namespace kelvane {

void SphereCollider::GetShapes(const glm::vec2& scale, Shapes& out) const
{
    const float r = radius * std::max(scale.x, scale.y);
    // A zero or negative radius adds no shape.
    if (r > 0.0f) {
        out.push_back({Shape::Kind::Circle, {0.0f, 0.0f}, {0.0f, 0.0f}, r});
    }
}

float SphereCollider::HalfDepth(const glm::vec3& scale) const
{
    // Unlike the circle, the depth extent also counts the z scale.
    return radius * std::max({scale.x, scale.y, scale.z});
}

} // namespace kelvane
