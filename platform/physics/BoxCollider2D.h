#pragma once
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "platform/render/Camera.h"
#include "platform/objects/Component.h"

namespace kelvane {

// A rectangle in its object's x/y plane that pointer raycasters hit (buttons and other touch targets).
// It takes no part in the physics of play.
class BoxCollider2D : public Cloneable<BoxCollider2D> {
public:
    glm::vec2 size{1.0f};   // local units
    glm::vec2 offset{0.0f}; // local units

    // Where the ray crosses the collider's plane, if inside the rectangle: distance along the ray.
    bool Raycast(const Ray& ray, float& distance, glm::vec3& point) const;
    // Whether a world point (projected on the plane) is inside.
    bool OverlapPoint(const glm::vec3& world) const;

    void OnEnable() override;
    void OnDisable() override;
};

} // namespace kelvane
