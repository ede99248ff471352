#pragma once
#include "platform/physics/Collider.h"

namespace kelvane {

// A capsule lying in the play plane: a box with a half circle at each end, built from one box and two
// circles. `height` is the full length, ends included, and may change at run time (the paddle widens).
class CapsuleCollider : public Cloneable<CapsuleCollider, Collider> {
public:
    enum class Direction : int { X = 0, Y = 1 };

    // World units before the object's scale. The length scales with the object's scale along the
    // direction, the radius with the scale across it.
    float radius = 0.5f;
    float height = 2.0f;
    Direction direction = Direction::X;

    void GetShapes(const glm::vec2& scale, Shapes& out) const override;
    float HalfDepth(const glm::vec3& scale) const override;
};

} // namespace kelvane
