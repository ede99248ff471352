/*
 * Builds a capsule from a box and two end circles, or from one circle when it is too short, and
 * adds nothing when the scaled radius is not positive.
 */
#include "platform/physics/CapsuleCollider.h"

namespace kelvane {

void CapsuleCollider::GetShapes(const glm::vec2& scale, Shapes& out) const
{
    const bool alongX = direction == Direction::X;
    const float length = height * (alongX ? scale.x : scale.y);
    const float r = radius * (alongX ? scale.y : scale.x);
    if (r <= 0.0f) {
        return;
    }
    // Shorter than its two ends: the capsule is a circle.
    if (length <= 2.0f * r) {
        out.push_back({Shape::Kind::Circle, {0.0f, 0.0f}, {0.0f, 0.0f}, r});
        return;
    }
    // Distance from the middle to each circle's centre: length 2 and radius 0.5 give 0.5, so a 1
    // by 1 box with circles at -0.5 and 0.5 spans -1 to 1.
    const float half = length * 0.5f - r;
    const glm::vec2 axis = alongX ? glm::vec2(1.0f, 0.0f) : glm::vec2(0.0f, 1.0f);
    const glm::vec2 boxHalf = alongX ? glm::vec2(half, r) : glm::vec2(r, half);
    out.push_back({Shape::Kind::Box, {0.0f, 0.0f}, boxHalf, 0.0f});
    out.push_back({Shape::Kind::Circle, -axis * half, {0.0f, 0.0f}, r});
    out.push_back({Shape::Kind::Circle, axis * half, {0.0f, 0.0f}, r});
}

float CapsuleCollider::HalfDepth(const glm::vec3& scale) const
{
    return radius * (direction == Direction::X ? scale.y : scale.x);
}

} // namespace kelvane
