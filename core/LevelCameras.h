#pragma once
#include <string>
#include <vector>

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "platform/objects/Ref.h"

namespace kelvane {

class Camera;
class GameObject;
class Light;
class Scene;

// The cameras a level is seen through, and its light. Below the object "Cameras" (which the screen
// controller adapts on narrow screens):
// - "Main Camera" (tag "MainCamera"): orthographic, looking at the play plane from z = -10, 16 units tall
//   at the 9:16 reference; it draws every layer but the fly-in layers.
// - "BrickAnimation1".."BrickAnimation4" (tag "BrickAnimationCamera"): each draws only the layer of its
//   own name, over the main camera, in perspective from MAIN_CAMERA_DISTANCE x ANIMATION_DISTANCE_FACTOR
//   away; at rest they frame the play plane exactly as the main camera does, so a row that lands is where
//   the main camera then draws it.
// - "TopCamera": draws the UI and the coins above the fly-in while it runs.
// Plus a directional "Light" from the upper left, in front.
//
// Measures() reads the screen controller's measures for the level layout, the bricks' movements and the
// coins; the layout moves the fly-in cameras itself (AnimationCameras).
class LevelCameras {
public:
    static constexpr const char* CONTAINER = "Cameras";
    static constexpr const char* MAIN_CAMERA = "Main Camera";
    static constexpr const char* TOP_CAMERA = "TopCamera";
    static constexpr const char* LIGHT = "Light";
    static constexpr const char* BRICK_ANIMATION_CAMERA_TAG = "BrickAnimationCamera";
    static constexpr const char* BRICK_ANIMATION_CAMERA_PREFIX = "BrickAnimation";
    static constexpr int BRICK_ANIMATION_CAMERAS = 4;
    static constexpr float MAIN_CAMERA_DISTANCE = 10.0f;   // world units in front of the play plane
    static constexpr float ORTHOGRAPHIC_SIZE = 8.0f;       // half the view height at 9:16, world units
    // The fly-in cameras rest this many times farther than the main camera: far enough that the
    // perspective barely shows the bricks' sides when a row lands.
    static constexpr float ANIMATION_DISTANCE_FACTOR = 4.0f;
    // Until the level backgrounds draw: a deep night blue.
    static constexpr glm::vec4 BACKGROUND{0.05f, 0.07f, 0.16f, 1.0f};
    static constexpr glm::vec3 LIGHT_ANGLES{38.0f, -28.0f, 0.0f}; // degrees

    struct Built {
        Camera* main = nullptr;
        std::vector<Camera*> brickAnimation;
        Camera* top = nullptr;
        Light* light = nullptr;
    };

    LevelCameras() = delete;

    // Builds the cameras and the light into `scene` (before its screen controller wakes, so it adapts
    // them). Layers missing from the project are logged and leave that camera drawing nothing.
    static Built BuildLevelCameras(Scene& scene);

    // The visible play plane in world units (the screen controller's measures).
    struct ScreenMeasures {
        float width = 9.0f;
        float height = 16.0f;
        float xMin = -4.5f;
        float xMax = 4.5f;
        float yMin = -8.0f;
        float yMax = 8.0f;
        float cameraAspect = 9.0f / 16.0f; // main camera, width over height
        float designAspect = 9.0f / 16.0f; // the reference aspect levels are made for
    };

    // The measures of the scene's screen controller; the 9:16 reference plane (9 x 16 world units) when
    // the scene has none or it found no main camera to measure.
    static ScreenMeasures Measures();

    // The fly-in cameras of the active scene, in name order below "Cameras", and the top camera: the
    // level layout keeps each camera's pose, and the cameras follow it through this. With no "Cameras"
    // in the scene there are none, and nothing moves.
    class AnimationCameras {
    public:
        // A camera of the fly-in as the scene has it: its object's name (also the name of the layer it
        // draws) and where it rests (local position, world units).
        struct Rest {
            std::string name;
            glm::vec3 position{0.0f};
        };

        // The scene's fly-in cameras in index order (none without "Cameras").
        std::vector<Rest> Cameras();
        // Animation cameras and the top camera on or off.
        void SetActive(bool active);
        // Camera `index` (0-based) is at `position`, turned by `eulerAngles` (degrees).
        void SetPose(int index, const glm::vec3& position, const glm::vec3& eulerAngles);

    private:
        // Found again whenever one of them is gone (a new scene).
        void Find();
        // Keeps each camera's view of the play plane at rest equal to the main camera's.
        void MatchMainCamera(Camera& camera) const;

        std::vector<Ref<Camera>> m_cameras;
        Ref<GameObject> m_top;
    };
};

} // namespace kelvane
