#pragma once
#include "platform/physics/Collider.h"

namespace kelvane {

// A rectangle in the play plane (a box drawn in 3D), turned with its object about the view axis.
class BoxCollider : public Cloneable<BoxCollider, Collider> {
public:
    // Full size in the object's local units; z only sizes the bounds.
    glm::vec3 size{1.0f};

    void GetShapes(const glm::vec2& scale, Shapes& out) const override;
    float HalfDepth(const glm::vec3& scale) const override;
};

} // namespace kelvane
