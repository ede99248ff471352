/*
 * Measures the visible play plane from the main camera and shakes that camera. Awake runs Measure,
 * which widens the cameras on narrow screens, then stores the plane's edges and the camera's rest
 * position. ShakeCamera later moves the camera around that rest position, with Shake waiting on
 * one MoveCamera leg after another.
 */
#include "foundation/ScreenController.h"

#include <cmath>

#include <glm/common.hpp>
#include <glm/geometric.hpp>
#include <glm/trigonometric.hpp>

#include "platform/render/Camera.h"
#include "platform/objects/GameObject.h"
#include "platform/objects/Log.h"
#include "platform/render/RenderRegistry.h"
#include "platform/objects/Runtime.h"
#include "platform/objects/Scene.h"

namespace kelvane {

void ScreenController::Awake() { Measure(); }

void ScreenController::Measure()
{
    if (m_measured) {
        return;
    }
    // Set before the camera lookup, so a scene without a main camera is not measured again and its
    // edges stay at zero.
    m_measured = true;
    Camera* main = Camera::main();
    m_aspectRatio = aspectRatioVector.y != 0.0f ? aspectRatioVector.x / aspectRatioVector.y : 0.5625f;
    if (!main) {
        Log::Error("[ScreenController] Main camera not found!");
        return;
    }
    m_mainCamera = main->refAs<Camera>();
    const float mainAspect = main->aspect();
    // With the 9:16 reference (0.5625) and a screen aspect of 0.5 this is 1.125, so the cameras
    // are widened.
    m_aspectRatioMultiplier = m_aspectRatio / mainAspect;
    if (m_aspectRatioMultiplier > 1.0f) {
        // Has to come before the viewport points are taken, since widening changes where the
        // screen edges fall in the world.
        AdaptCameras(mainAspect);
    }
    // The camera's distance from the world origin serves as the viewport depth, so a camera
    // looking straight at the origin is measured on the plane through it.
    const float d = glm::length(main->transform().position());
    m_bottomLeft = main->ViewportToWorldPoint(glm::vec3(0.0f, 0.0f, d));
    m_topRight = main->ViewportToWorldPoint(glm::vec3(1.0f, 1.0f, d));
    // Edges at -3 and 3 give a width of 6; the sum counts on the left and bottom edges not being
    // positive.
    m_width = std::abs(m_bottomLeft.x) + m_topRight.x;
    m_height = std::abs(m_bottomLeft.y) + m_topRight.y;
    m_restPosition = main->transform().localPosition();
}

void ScreenController::AdaptCameras(float mainAspect)
{
    std::vector<Camera*> cameras;
    if (GameObject* container = runtime().activeScene().Find("Cameras", true)) {
        cameras = container->GetComponentsInChildren<Camera>(true);
    } else {
        Log::Error("[ScreenController] Cameras container not found!");
        cameras = RenderRegistry::Of(runtime()).cameras();
    }
    // The fixed 60 degrees across is turned into a vertical angle: at aspect 0.5, 2 * atan(0.577 /
    // 0.5) is about 98 degrees.
    const float fov = glm::degrees(2.0f * std::atan(HALF_HORIZONTAL_FOV_TAN / mainAspect));
    for (Camera* camera : cameras) {
        if (camera->orthographic) {
            // Scales the current size, 5 becoming 5.625 at a multiplier of 1.125, so a second pass
            // would widen again; m_measured prevents that.
            camera->orthographicSize *= m_aspectRatioMultiplier;
        } else {
            camera->fieldOfView = fov;
        }
    }
}

float ScreenController::DrawShakeDistance()
{
    float v = random().Range(CAMERA_SHAKE_DISTANCE_MIN, CAMERA_SHAKE_DISTANCE_MAX);
    // The sign is drawn apart from the size, which keeps the offset at least 0.1 away from zero on
    // either side.
    if (random().Range(0, 2) == 1) {
        v = -v;
    }
    return v;
}

void ScreenController::ShakeCamera()
{
    // Both axes are drawn before the camera check, so a call uses up the same random draws with or
    // without a camera.
    const float x = DrawShakeDistance();
    const float y = DrawShakeDistance();
    Camera* main = m_mainCamera.get();
    if (!main) {
        return;
    }
    // Two shakes would write the same position in turn, and a stopped one can leave the camera off
    // its rest position.
    if (isShaking()) {
        StopSequence(m_shake);
        main->transform().SetLocalPosition(m_restPosition);
    }
    m_shake = StartSequence(Shake(glm::vec3(x, y, 0.0f)));
}

bool ScreenController::isShaking() const { return runtime().sequences().IsRunning(m_shake); }

Sequence ScreenController::Shake(glm::vec3 offset)
{
    // A wave goes out in 0.03125 s, across to the opposite side in 0.0625 s and back in 0.03125 s.
    // An offset of 0.2 shrinks to 0.1, 0.05 and 0.025 in the later waves.
    const float quarter = CAMERA_SHAKE_WAVE_DURATION * 0.25f;
    for (int wave = 0; wave < CAMERA_SHAKE_WAVES; ++wave) {
        co_await MoveCamera(m_restPosition + offset, quarter);
        co_await MoveCamera(m_restPosition - offset, quarter * 2.0f);
        co_await MoveCamera(m_restPosition, quarter);
        offset *= 0.5f;
    }
}

Sequence ScreenController::MoveCamera(glm::vec3 target, float duration)
{
    Camera* camera = m_mainCamera.get();
    if (!camera) {
        co_return;
    }
    Transform& t = camera->transform();
    const glm::vec3 start = t.localPosition();
    float elapsed = 0.0f;
    while (elapsed < duration) {
        t.SetLocalPosition(glm::mix(start, target, elapsed / duration));
        co_await NextFrame();
        // The camera may have gone during the wait, which would leave t dangling, so the reference
        // is tested before t is used again.
        if (!m_mainCamera) {
            co_return;
        }
        elapsed += time().deltaTime();
    }
    // The loop ends without drawing the full fraction, so the exact target is set here and errors
    // do not build up between legs.
    t.SetLocalPosition(target);
}

} // namespace kelvane
