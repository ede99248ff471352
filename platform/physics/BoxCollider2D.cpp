/*
 * Tests rays and points against a rectangle that moves, turns and scales with its object. Raycast
 * finds where the ray meets the plane and leaves the inside test to OverlapPoint, which works in
 * local space. While enabled, the collider is listed in the runtime's shared PointerTargets.
 */
#include "platform/physics/BoxCollider2D.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>

#include "platform/objects/GameObject.h"
#include "platform/input/PointerEventSystem.h"
#include "platform/objects/Runtime.h"

namespace kelvane {

bool BoxCollider2D::Raycast(const Ray& ray, float& distance, glm::vec3& point) const
{
    const Transform& t = transform();
    const glm::vec3 normal = t.forward();
    const float facing = glm::dot(ray.direction, normal);
    // A ray almost parallel to the plane would make the division below blow up.
    if (std::abs(facing) < 1e-6f) {
        return false;
    }
    const float along = glm::dot(t.position() - ray.origin, normal) / facing;
    if (along < 0.0f) {
        return false;
    }
    const glm::vec3 hit = ray.GetPoint(along);
    if (!OverlapPoint(hit)) {
        return false;
    }
    // The outputs are written only on a hit; a miss leaves the caller's values alone.
    distance = along;
    point = hit;
    return true;
}

bool BoxCollider2D::OverlapPoint(const glm::vec3& world) const
{
    const glm::vec3 local = transform().InverseTransformPoint(world);
    return std::abs(local.x - offset.x) <= size.x * 0.5f && std::abs(local.y - offset.y) <= size.y * 0.5f;
}

void BoxCollider2D::OnEnable()
{
    auto& list = PointerTargets::Of(runtime()).colliders;
    if (std::find(list.begin(), list.end(), this) == list.end()) {
        list.push_back(this);
    }
}

void BoxCollider2D::OnDisable()
{
    auto& list = PointerTargets::Of(runtime()).colliders;
    list.erase(std::remove(list.begin(), list.end(), this), list.end());
}

} // namespace kelvane
