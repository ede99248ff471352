#pragma once
#include <cmath>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

namespace kelvane {

class Transform;

// Where an object lies in the play plane: its x/y position and its turn about the view axis (z).
// Turns about x and y (a tilt, a flip drawn in 3D) leave the planar angle alone.
struct PlanarPose {
    glm::vec2 position{0.0f};
    float angle = 0.0f; // radians, counter-clockwise

    static PlanarPose Of(const Transform& transform);
    // Radians: the direction the rotated x axis points to, seen along z.
    static float AngleOf(const glm::quat& rotation)
    {
        const glm::vec3 x = rotation * glm::vec3(1.0f, 0.0f, 0.0f);
        return (x.x == 0.0f && x.y == 0.0f) ? 0.0f : std::atan2(x.y, x.x);
    }
    static glm::vec2 Rotate(const glm::vec2& v, float angle)
    {
        const float c = std::cos(angle);
        const float s = std::sin(angle);
        return {c * v.x - s * v.y, s * v.x + c * v.y};
    }
};

} // namespace kelvane
