/*
 * Builds the cameras and light of a level, reads the visible play plane for the code that lays
 * things out, and drives the fly-in cameras later on. The build gives the objects names and tags,
 * and AnimationCameras finds them again by these, so the two halves must keep using the same
 * constants. Its public methods first call Find, which reuses the cached references while they are
 * alive. Whenever a fly-in camera is switched on or posed, its field of view is fitted again to
 * the main camera's current size.
 */
#include "core/LevelCameras.h"

#include <algorithm>
#include <cmath>

#include <glm/trigonometric.hpp>

#include "foundation/ServiceSlot.h"
#include "platform/render/Camera.h"
#include "platform/objects/GameObject.h"
#include "platform/render/Light.h"
#include "platform/objects/Log.h"
#include "platform/objects/Runtime.h"
#include "platform/objects/Scene.h"
#include "platform/objects/TagsAndLayers.h"
#include "platform/objects/Transform.h"
#include "foundation/ScreenController.h"
#include "foundation/TopCamera.h"

namespace kelvane {

namespace {

// The mask bit of a named layer, for example 256 for layer 8. A negative index, meaning no such
// layer, gives 0, since shifting by it would be undefined.
std::uint32_t LayerBit(const TagsAndLayers& layers, std::string_view name)
{
    const int layer = layers.NameToLayer(name);
    return layer >= 0 ? (1u << static_cast<unsigned>(layer)) : 0u;
}

std::string AnimationCameraName(int index)
{
    // Index 0 gives "BrickAnimation1". The same string names the camera object and the layer it
    // draws, so both must change together.
    return LevelCameras::BRICK_ANIMATION_CAMERA_PREFIX + std::to_string(index + 1);
}

} // namespace

LevelCameras::Built LevelCameras::BuildLevelCameras(Scene& scene)
{
    const TagsAndLayers& layers = scene.runtime().tagsAndLayers();
    Built built;
    GameObject& container = scene.CreateObject(CONTAINER);

    std::uint32_t animationLayers = 0;
    for (int i = 0; i < BRICK_ANIMATION_CAMERAS; ++i) {
        // Collected before the main camera is set up, because its mask is the complement of these
        // bits; otherwise flying bricks would be drawn twice.
        animationLayers |= LayerBit(layers, AnimationCameraName(i));
    }

    GameObject& mainObject = scene.CreateObject(MAIN_CAMERA, &container.transform());
    mainObject.SetTag("MainCamera");
    mainObject.transform().SetLocalPosition({0.0f, 0.0f, -MAIN_CAMERA_DISTANCE});
    Camera& main = mainObject.AddComponent<Camera>();
    main.orthographic = true;
    main.orthographicSize = ORTHOGRAPHIC_SIZE;
    main.backgroundColor = BACKGROUND;
    main.cullingMask = ~animationLayers;
    built.main = &main;

    const float distance = MAIN_CAMERA_DISTANCE * ANIMATION_DISTANCE_FACTOR;
    for (int i = 0; i < BRICK_ANIMATION_CAMERAS; ++i) {
        GameObject& object = scene.CreateObject(AnimationCameraName(i), &container.transform());
        object.SetTag(BRICK_ANIMATION_CAMERA_TAG);
        object.transform().SetLocalPosition({0.0f, 0.0f, -distance});
        Camera& camera = object.AddComponent<Camera>();
        camera.orthographic = false;
        // The angle at which the view is as tall as the main camera's at the play plane: half
        // height 8 seen from 40 units away gives 2 x atan(0.2), about 22.6 degrees.
        camera.fieldOfView = glm::degrees(2.0f * std::atan(ORTHOGRAPHIC_SIZE / distance));
        camera.nearClipPlane = 0.5f;
        camera.farClipPlane = distance * 4.0f;
        // The fly-in cameras get depths 1 to 4 and the top camera 5, which sets the order in which
        // they are drawn over one another.
        camera.depth = 1.0f + static_cast<float>(i);
        // Clears depth but keeps the colours, so what the cameras before it drew stays visible
        // behind the flying bricks.
        camera.clearFlags = Camera::ClearFlags::Depth;
        camera.cullingMask = LayerBit(layers, object.name());
        built.brickAnimation.push_back(&camera);
    }

    GameObject& topObject = scene.CreateObject(TOP_CAMERA, &container.transform());
    topObject.transform().SetLocalPosition({0.0f, 0.0f, -MAIN_CAMERA_DISTANCE});
    Camera& top = topObject.AddComponent<Camera>();
    top.orthographic = true;
    top.orthographicSize = ORTHOGRAPHIC_SIZE;
    top.depth = 1.0f + static_cast<float>(BRICK_ANIMATION_CAMERAS);
    top.clearFlags = Camera::ClearFlags::Depth;
    top.cullingMask = LayerBit(layers, TopCamera::LayerUserInterface) | LayerBit(layers, TopCamera::LayerCoins);
    topObject.AddComponent<TopCamera>();
    built.top = &top;

    GameObject& lightObject = scene.CreateObject(LIGHT);
    lightObject.transform().SetEulerAngles(LIGHT_ANGLES);
    Light& light = lightObject.AddComponent<Light>();
    light.intensity = 0.95f;
    light.ambient = {0.38f, 0.39f, 0.46f};
    built.light = &light;
    return built;
}

LevelCameras::ScreenMeasures LevelCameras::Measures()
{
    ScreenMeasures measures;
    const ScreenController* controller = ScreenController::Existing();
    // Both early returns hand back the struct's defaults, the 9 x 16 reference plane, so callers
    // get usable sizes. The second one also keeps the division for the camera aspect away from a
    // zero height.
    if (!controller) {
        return measures; // the scene has no screen controller
    }
    const ScreenController& screen = *controller;
    if (screen.GetScreenWidth() <= 0.0f || screen.GetScreenHeight() <= 0.0f) {
        return measures; // no main camera was found to measure
    }
    measures.width = screen.GetScreenWidth();
    measures.height = screen.GetScreenHeight();
    measures.xMin = screen.GetScreenBoundaryXMin();
    measures.xMax = screen.GetScreenBoundaryXMax();
    measures.yMin = screen.GetScreenBoundaryYMin();
    measures.yMax = screen.GetScreenBoundaryYMax();
    measures.designAspect = screen.aspectRatio();
    measures.cameraAspect = measures.width / measures.height;
    return measures;
}

void LevelCameras::AnimationCameras::Find()
{
    const bool gone = m_cameras.empty() || std::any_of(m_cameras.begin(), m_cameras.end(),
                                                        [](const Ref<Camera>& camera) { return !camera; });
    // A missing top camera also leads to a new search, even when the fly-in cameras are all alive.
    // Without the container the list stays empty, so the search is repeated on the next call.
    if (!gone && m_top) {
        return;
    }
    m_cameras.clear();
    m_top = {};
    Scene& scene = Runtime::Current().activeScene();
    GameObject* container = scene.Find(CONTAINER, true);
    if (!container) {
        return;
    }
    std::vector<Camera*> cameras;
    for (Camera* camera : container->GetComponentsInChildren<Camera>(true)) {
        if (camera->gameObject().CompareTag(BRICK_ANIMATION_CAMERA_TAG)) {
            cameras.push_back(camera);
        }
    }
    // Names are compared as text, which matches the index order while the numbers have one digit;
    // "BrickAnimation10" would sort before "BrickAnimation2" and shift the indices used by
    // SetPose.
    std::sort(cameras.begin(), cameras.end(),
              [](const Camera* a, const Camera* b) { return a->gameObject().name() < b->gameObject().name(); });
    for (Camera* camera : cameras) {
        m_cameras.push_back(camera->refAs<Camera>());
    }
    for (Transform* child : container->transform().children()) {
        if (child->gameObject().name() == TOP_CAMERA) {
            m_top = child->gameObject().ref();
        }
    }
}

void LevelCameras::AnimationCameras::MatchMainCamera(Camera& camera) const
{
    // Does nothing unless the main camera is orthographic and the given one is in perspective, as
    // the formula holds only for that pair.
    const Camera* main = Camera::main();
    if (!main || !main->orthographic || camera.orthographic) {
        return;
    }
    // The distance at rest is the camera's own depth before any fly-in moves it: the built one.
    const float distance = MAIN_CAMERA_DISTANCE * ANIMATION_DISTANCE_FACTOR;
    // Follows a main camera whose size is no longer the built one: at size 10 the angle becomes 2
    // x atan(10 / 40), about 28.1 degrees instead of 22.6.
    camera.fieldOfView = glm::degrees(2.0f * std::atan(main->orthographicSize / distance));
}

std::vector<LevelCameras::AnimationCameras::Rest> LevelCameras::AnimationCameras::Cameras()
{
    Find();
    std::vector<Rest> rests;
    for (const Ref<Camera>& camera : m_cameras) {
        if (const Camera* c = camera.get()) {
            rests.push_back({c->gameObject().name(), c->transform().localPosition()});
        }
    }
    return rests;
}

void LevelCameras::AnimationCameras::SetActive(bool active)
{
    Find();
    for (Ref<Camera>& camera : m_cameras) {
        if (Camera* c = camera.get()) {
            // Fitted before the object is switched on, so the camera does not start with an
            // outdated angle.
            if (active) {
                MatchMainCamera(*c);
            }
            c->gameObject().SetActive(active);
        }
    }
    if (GameObject* top = m_top.get()) {
        top->SetActive(active);
    }
}

void LevelCameras::AnimationCameras::SetPose(int index, const glm::vec3& position, const glm::vec3& eulerAngles)
{
    Find();
    // Also covers a scene without fly-in cameras, where the list is empty and no index is valid.
    if (index < 0 || index >= static_cast<int>(m_cameras.size())) {
        return;
    }
    if (Camera* camera = m_cameras[static_cast<std::size_t>(index)].get()) {
        MatchMainCamera(*camera);
        camera->transform().SetLocalPosition(position);
        camera->transform().SetLocalEulerAngles(eulerAngles);
    }
}

} // namespace kelvane
