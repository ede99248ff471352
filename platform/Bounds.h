#pragma once
#include <glm/common.hpp>
#include <glm/vec3.hpp>

namespace kelvane {

// An axis-aligned box in world units: a centre and half sizes.
struct Bounds {
    glm::vec3 center{0.0f};
    glm::vec3 extents{0.0f};

    glm::vec3 min() const { return center - extents; }
    glm::vec3 max() const { return center + extents; }
    glm::vec3 size() const { return extents * 2.0f; }
    bool Contains(const glm::vec3& point) const
    {
        return glm::all(glm::lessThanEqual(min(), point)) && glm::all(glm::lessThanEqual(point, max()));
    }
    // The point of the box nearest to `point` (the point itself when it lies inside).
    glm::vec3 ClosestPoint(const glm::vec3& point) const { return glm::clamp(point, min(), max()); }
};

} // namespace kelvane
