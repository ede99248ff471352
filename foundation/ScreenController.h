#pragma once
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "foundation/Singleton.h"
#include "platform/objects/Ref.h"
#include "platform/objects/Sequence.h"

namespace kelvane {

class Camera;

// Lays the game out for a portrait 9:16 reference in world units: on screens narrower than that it
// widens every camera below "Cameras" so the play field keeps its width, measures the visible play
// plane (its edges, width and height, world units) once per scene, and shakes the main camera.
class ScreenController : public Singleton<ScreenController> {
public:
    static constexpr float CAMERA_SHAKE_DISTANCE_MIN = 0.1f;  // world units, first wave's offset per axis
    static constexpr float CAMERA_SHAKE_DISTANCE_MAX = 0.35f;
    static constexpr int CAMERA_SHAKE_WAVES = 4;              // each half as large as the one before
    static constexpr float CAMERA_SHAKE_WAVE_DURATION = 0.125f; // seconds of game time
    static constexpr float CAMERA_SHAKE_TOTAL_DURATION = 0.5f;
    // Tan of 30 degrees: a perspective camera widened for a narrow screen keeps 60 degrees across.
    static constexpr float HALF_HORIZONTAL_FOV_TAN = 0.57735026f;

    glm::vec2 aspectRatioVector{9.0f, 16.0f};

    float aspectRatio() const { return m_aspectRatio; }
    // Reference aspect over the main camera's; above 1 on screens narrower than the reference.
    float aspectRatioMultiplier() const { return m_aspectRatioMultiplier; }

    float GetScreenBoundaryXMin() const { return m_bottomLeft.x; }
    float GetScreenBoundaryXMax() const { return m_topRight.x; }
    float GetScreenBoundaryYMin() const { return m_bottomLeft.y; }
    float GetScreenBoundaryYMax() const { return m_topRight.y; }
    float GetScreenWidth() const { return m_width; }
    float GetScreenHeight() const { return m_height; }
    glm::vec3 GetMainCameraLocalPosition() const { return m_restPosition; }
    glm::vec3 bottomLeft() const { return m_bottomLeft; }
    glm::vec3 topRight() const { return m_topRight; }

    // Shakes the main camera in four shrinking waves over 0.5 s of game time; a shake already running
    // is stopped and the camera put back at rest first.
    void ShakeCamera();
    bool isShaking() const;

    void Awake() override;

private:
    void Measure();
    void AdaptCameras(float mainAspect);
    Sequence Shake(glm::vec3 offset);
    Sequence MoveCamera(glm::vec3 target, float duration);
    float DrawShakeDistance();

    Ref<Camera> m_mainCamera;
    glm::vec3 m_restPosition{0.0f};
    glm::vec3 m_bottomLeft{0.0f};
    glm::vec3 m_topRight{0.0f};
    float m_aspectRatio = 0.5625f;
    float m_aspectRatioMultiplier = 1.0f;
    float m_width = 0.0f;
    float m_height = 0.0f;
    SequenceHandle m_shake{};
    bool m_measured = false;
};

} // namespace kelvane
