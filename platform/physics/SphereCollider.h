#pragma once
#include "platform/physics/Collider.h"

namespace kelvane {

// A circle in the play plane (a sphere drawn in 3D). Its radius grows with the larger of the object's
// x and y scale.
class SphereCollider : public Cloneable<SphereCollider, Collider> {
public:
    // World units before the object's scale.
    float radius = 0.5f;

    void GetShapes(const glm::vec2& scale, Shapes& out) const override;
    float HalfDepth(const glm::vec3& scale) const override;
};

} // namespace kelvane
