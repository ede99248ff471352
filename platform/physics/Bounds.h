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
    static Bounds FromMinMax(const glm::vec3& lo, const glm::vec3& hi) { return {(lo + hi) * 0.5f, (hi - lo) * 0.5f}; }
};

} // namespace kelvane
