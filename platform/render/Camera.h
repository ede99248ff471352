#pragma once
#include <cstdint>
#include <memory>

#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "platform/objects/Component.h"

namespace kelvane {

class RenderTexture;

// A ray in world space; direction has length 1.
struct Ray {
    glm::vec3 origin{0.0f};
    glm::vec3 direction{0.0f, 0.0f, 1.0f};
    glm::vec3 GetPoint(float distance) const { return origin + direction * distance; }
};

// Looks along its object's forward axis (+z) with up along +y. Cameras draw in increasing depth, each
// showing the layers of its culling mask into its viewport rect of the screen (or of its target).
//
// Coordinates: viewport (0, 0) is the bottom-left and (1, 1) the top-right of the camera's rect;
// screen points are pixels from the bottom-left of the screen; "depth" is the distance in world units
// along the camera's forward axis.
class Camera : public Cloneable<Camera> {
public:
    enum class ClearFlags : int { SolidColor = 0, Depth = 1, Nothing = 2 };

    bool orthographic = false;
    float orthographicSize = 5.0f; // half the view height, world units
    float fieldOfView = 60.0f;     // vertical, degrees
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000.0f;
    float depth = 0.0f;            // drawing order among cameras: lower first
    std::uint32_t cullingMask = 0xFFFFFFFFu;
    ClearFlags clearFlags = ClearFlags::SolidColor;
    glm::vec4 backgroundColor{0.05f, 0.06f, 0.1f, 1.0f};
    glm::vec4 rect{0.0f, 0.0f, 1.0f, 1.0f}; // viewport x, y, width, height as fractions
    std::shared_ptr<RenderTexture> targetTexture;

    // The first enabled camera tagged "MainCamera", or null.
    static Camera* main();

    // Width over height of the camera's pixel rect.
    float aspect() const;
    // The camera's rect in pixels of its target: x, y, width, height.
    glm::vec4 pixelRect() const;
    glm::vec2 targetSize() const;

    glm::mat4 projectionMatrix() const;
    // World to the camera's eye space (right-handed: the camera looks down -z there).
    glm::mat4 worldToCameraMatrix() const;

    glm::vec3 ViewportToWorldPoint(const glm::vec3& viewport) const;
    glm::vec3 WorldToViewportPoint(const glm::vec3& world) const;
    glm::vec3 ScreenToWorldPoint(const glm::vec3& screen) const;
    glm::vec3 WorldToScreenPoint(const glm::vec3& world) const;
    glm::vec3 ScreenToViewportPoint(const glm::vec3& screen) const;
    Ray ViewportPointToRay(const glm::vec2& viewport) const;
    Ray ScreenPointToRay(const glm::vec2& screen) const;

    bool SeesLayer(int layer) const { return layer >= 0 && layer < 32 && (cullingMask & (1u << layer)) != 0; }

    void OnEnable() override;
    void OnDisable() override;
};

} // namespace kelvane
