/*
 * Checks how the view and the interface adapt to the screen: camera widening, measured boundaries,
 * camera shake, edge-based placement and scaling, sorting layers, and which camera receives
 * pointer input. Build sets the screen size, makes the cameras and then creates the controller,
 * which adjusts the cameras as it comes into being. Positioners and scalers work from the size it
 * measures, so they are made after Build. The camera cases turn objects on and off, since that is
 * when input is handed over and given back.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "RunFixture.h"
#include "platform/render/Camera.h"
#include "platform/input/PointerRaycaster2D.h"
#include "platform/render/Screen.h"
#include "foundation/GUIPositioner.h"
#include "foundation/GUIScaler.h"
#include "foundation/GUISortingLayer.h"
#include "foundation/MenuCamera.h"
#include "foundation/ScreenController.h"
#include "foundation/TopCamera.h"
#include "platform/render/SpriteRenderer.h"

namespace kelvane::test {
namespace {

// A scene with the usual cameras: a main orthographic camera (8 units half height) at z = -10 and a
// perspective brick-animation camera, both below "Cameras".
class Screens : public RunFixture {
protected:
    void Build(int width, int height, bool withContainer = true)
    {
        // The size has to be set before the controller is created at the end, because the tests
        // read its measurements and the widened cameras straight after Build, without running a
        // frame.
        Screen::SetSize(*run, width, height);
        GameObject* parent = nullptr;
        if (withContainer) {
            parent = &Make("Cameras");
        }
        GameObject& mainObject = scene().CreateObject("Main Camera", parent ? &parent->transform() : nullptr);
        mainObject.SetTag("MainCamera");
        mainObject.transform().SetPosition({0.0f, 0.0f, -10.0f});
        main = &mainObject.AddComponent<Camera>();
        main->orthographic = true;
        main->orthographicSize = 8.0f;
        GameObject& animObject = scene().CreateObject("BrickAnimation1", parent ? &parent->transform() : nullptr);
        animation = &animObject.AddComponent<Camera>();
        animation->fieldOfView = 50.0f;
        // Comes last so that the cameras it has to widen already exist.
        controller = ScreenController::instance();
    }

    Camera* main = nullptr;
    Camera* animation = nullptr;
    ScreenController* controller = nullptr;
};

struct AspectCase {
    const char* name;
    int width;
    int height;
    float multiplier;
    float orthographicSize;
    float fieldOfView;
    float screenWidth;
    float screenHeight;
};

// The multiplier is 9/16 divided by the screen's own ratio. For 720 by 1560 that is 0.5625 /
// 0.461538 = 1.21875, so the half height grows from 8 to 9.75 and the view stays 9 units wide
// while becoming 19.5 high. For 3:4 it is 0.75; below 1 nothing shrinks, and the screen simply
// shows 16 * 0.75 = 12 units of width.
TEST_F(Screens, WidensCamerasOnlyOnScreensNarrowerThanNineBySixteen)
{
    // A perspective camera cannot be widened by multiplying its angle. The vertical half angle
    // comes from a fixed horizontal tangent divided by the aspect ratio: 0.57735 / 0.461538 is
    // about 1.251, which gives a full angle of about 102.7 degrees.
    const float tallFov = glm::degrees(2.0f * std::atan(0.57735026f / (720.0f / 1560.0f)));
    const AspectCase cases[] = {
        {"9:16", 540, 960, 1.0f, 8.0f, 50.0f, 9.0f, 16.0f},
        {"9:19.5", 720, 1560, 1.21875f, 8.0f * 1.21875f, tallFov, 9.0f, 19.5f},
        {"3:4", 1536, 2048, 0.75f, 8.0f, 50.0f, 12.0f, 16.0f},
    };
    for (const AspectCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The old runtime is destroyed before the next is built; assignment alone would construct
        // the new one while the old still lived.
        run.reset();
        run = std::make_unique<Runtime>(Runtime::Options{});
        Build(c.width, c.height);
        EXPECT_NEAR(controller->aspectRatio(), 0.5625f, 1e-6f);
        EXPECT_NEAR(controller->aspectRatioMultiplier(), c.multiplier, 1e-5f);
        EXPECT_NEAR(main->orthographicSize, c.orthographicSize, 1e-4f);
        EXPECT_NEAR(animation->fieldOfView, c.fieldOfView, 1e-3f);
        EXPECT_NEAR(controller->GetScreenWidth(), c.screenWidth, 1e-3f);
        EXPECT_NEAR(controller->GetScreenHeight(), c.screenHeight, 1e-3f);
    }
}

// The camera stands at z = -10 looking at the plane z = 0. Its half height of 8 gives the vertical
// limits, and 8 * 9/16 = 4.5 the horizontal ones.
TEST_F(Screens, MeasuresThePlayPlaneAtTheCameraDistance)
{
    Build(540, 960);
    EXPECT_NEAR(controller->GetScreenBoundaryXMin(), -4.5f, 1e-4f);
    EXPECT_NEAR(controller->GetScreenBoundaryXMax(), 4.5f, 1e-4f);
    EXPECT_NEAR(controller->GetScreenBoundaryYMin(), -8.0f, 1e-4f);
    EXPECT_NEAR(controller->GetScreenBoundaryYMax(), 8.0f, 1e-4f);
    EXPECT_NEAR(controller->bottomLeft().z, 0.0f, 1e-4f); // the plane of play
    EXPECT_EQ(controller->GetMainCameraLocalPosition(), glm::vec3(0.0f, 0.0f, -10.0f));
}

TEST_F(Screens, WithoutACamerasContainerWidensEveryActiveCameraAndSaysSo)
{
    Build(720, 1560, false);
    EXPECT_EQ(log.Texts(LogLevel::Error), std::vector<std::string>{"[ScreenController] Cameras container not found!"});
    EXPECT_NEAR(main->orthographicSize, 8.0f * 1.21875f, 1e-4f);
}

TEST_F(Screens, ShakesEndAtRestEvenWhenRestartedMidway)
{
    Build(540, 960);
    const glm::vec3 rest = main->transform().localPosition();
    controller->ShakeCamera();
    Frames(2);
    EXPECT_NE(main->transform().localPosition(), rest);
    Frames(5);
    // Seven frames in, the camera may be away from rest. If the new shake took the current
    // position as its base, the camera would end displaced; it must use the original one.
    controller->ShakeCamera(); // a second shake starts again from rest
    EXPECT_TRUE(controller->isShaking());
    float largest = 0.0f;
    for (int i = 0; i < 40; ++i) {
        Frames(1);
        const glm::vec3 d = main->transform().localPosition() - rest;
        largest = std::max({largest, std::abs(d.x), std::abs(d.y)});
        EXPECT_EQ(d.z, 0.0f);
    }
    EXPECT_FALSE(controller->isShaking());
    // Compared exactly, not within a tolerance: the camera has to be put back on its resting
    // position, or small errors would add up over many shakes.
    EXPECT_EQ(main->transform().localPosition(), rest);
    EXPECT_LE(largest, ScreenController::CAMERA_SHAKE_DISTANCE_MAX + 1e-5f);
    EXPECT_GT(largest, 0.0f);
}

TEST_F(Screens, PositionersMeasureFromTheEdgesAndRemoveThemselves)
{
    Build(540, 960);
    struct Case {
        glm::vec2 offset;
        bool percent;
        glm::vec2 expected;
    };
    // The sign picks the edge: positive measures from the left or the top, negative from the right
    // or the bottom, and zero leaves that axis alone. Percentages are taken of the whole 9 by 16
    // screen, so 10 % of the width is 0.9 and 25 % of the height is 4.
    const Case cases[] = {
        {{10.0f, 0.0f}, true, {-4.5f + 0.9f, 3.0f}},  // 10 % of the width from the left, y kept
        {{-1.0f, 0.0f}, false, {4.5f - 1.0f, 3.0f}},  // one unit in from the right
        {{0.0f, 2.0f}, false, {2.0f, 8.0f - 2.0f}},   // two units down from the top, x kept
        {{0.0f, -25.0f}, true, {2.0f, -8.0f + 4.0f}}, // a quarter of the height up from the bottom
    };
    for (const Case& c : cases) {
        GameObject& object = Make("Label");
        object.SetActive(false);
        object.transform().SetPosition({2.0f, 3.0f, 1.5f});
        auto& positioner = object.AddComponent<GUIPositioner>();
        positioner.screenOffset = c.offset;
        positioner.usePercentValues = c.percent;
        object.SetActive(true);
        Frames(1);
        const glm::vec3 p = object.transform().position();
        EXPECT_NEAR(p.x, c.expected.x, 1e-4f);
        EXPECT_NEAR(p.y, c.expected.y, 1e-4f);
        EXPECT_EQ(p.z, 1.5f);
        // The positioner has done its work after one frame and is gone from the object, so later
        // moves are not overridden.
        EXPECT_EQ(object.GetComponent<GUIPositioner>(), nullptr);
    }
}

// Half of the 9-unit width gives 4.5. A fraction of zero keeps the existing scale on that axis
// instead of flattening it, and depth is left alone.
TEST_F(Screens, ScalersTakeFractionsOfTheScreen)
{
    Build(540, 960);
    GameObject& bar = Make("Bar");
    bar.SetActive(false);
    bar.transform().SetLocalScale({3.0f, 2.0f, 7.0f});
    bar.AddComponent<GUIScaler>().screenScale = {0.5f, 0.0f};
    bar.SetActive(true);
    Frames(1);
    EXPECT_EQ(bar.transform().localScale(), glm::vec3(4.5f, 2.0f, 7.0f));
}

// The sprite starts on an arbitrary layer 3, so a failed lookup that fell back to layer 0 would be
// noticed. The known name then shows that the same call does work.
TEST_F(Screens, AnUnknownSortingLayerChangesNothing)
{
    Build(540, 960);
    GameObject& object = Make("Icon");
    auto& sprite = object.AddComponent<SpriteRenderer>();
    sprite.sortingLayerID = 3;
    GUISortingLayer::SetSortingLayers({&sprite}, "Nowhere");
    EXPECT_EQ(sprite.sortingLayerID, 3);
    EXPECT_EQ(log.Texts(LogLevel::Error),
              std::vector<std::string>{"[GUISortingLayer] Unable to find id for sorting layer 'Nowhere'"});
    GUISortingLayer::SetSortingLayers({&sprite}, "Default");
    EXPECT_EQ(sprite.sortingLayerID, 0);
}

// Follows pointer input through a stack of cameras. Switching the top camera on takes the UI layer
// out of the main camera's mask and disables its raycaster; switching it off gives both back. The
// menu camera disables the raycaster of the camera beneath it, remembers which one that was, and
// enables it again when it is switched off.
TEST_F(Screens, TopAndMenuCamerasTakePointerInputFromTheCameraUnderneath)
{
    run->tagsAndLayers().SetLayerName(5, "UI");
    Build(540, 960);
    auto& mainRaycaster = main->gameObject().AddComponent<PointerRaycaster2D>();
    GameObject& topObject = Make("TopCamera");
    topObject.SetActive(false);
    topObject.AddComponent<Camera>();
    auto& topRaycaster = topObject.AddComponent<PointerRaycaster2D>();
    topObject.AddComponent<TopCamera>();

    topObject.SetActive(true);
    // The mask has one bit per layer, so layer 5, named "UI" above, is bit 1 << 5.
    EXPECT_EQ(main->cullingMask & (1u << 5), 0u);
    EXPECT_FALSE(mainRaycaster.enabled());

    GameObject& menuObject = Make("MenuCamera");
    menuObject.SetActive(false);
    menuObject.AddComponent<Camera>();
    auto& menu = menuObject.AddComponent<MenuCamera>();
    menu.topCamera = topObject.GetComponent<Camera>()->refAs<Camera>();
    menuObject.SetActive(true);
    EXPECT_EQ(menu.disabledRaycaster(), &topRaycaster);
    EXPECT_FALSE(topRaycaster.enabled());
    menuObject.SetActive(false);
    EXPECT_TRUE(topRaycaster.enabled());
    EXPECT_EQ(menu.disabledRaycaster(), nullptr);

    // The menu camera is already off here, so the top camera's own restoring of the main camera is
    // seen by itself.
    topObject.SetActive(false);
    EXPECT_NE(main->cullingMask & (1u << 5), 0u);
    EXPECT_TRUE(mainRaycaster.enabled());
    menuObject.SetActive(true); // the top camera is off: the main camera's raycaster goes
    EXPECT_EQ(menu.disabledRaycaster(), &mainRaycaster);
}

// Clearing the name leaves no layer called "UI" to look up. The component reports this as a single
// error line and the frame still completes.
TEST_F(Screens, TopCameraWithoutAUiLayerSaysSo)
{
    run->tagsAndLayers().SetLayerName(5, "");
    Build(540, 960);
    Make("TopCamera").AddComponent<TopCamera>();
    Frames(1);
    EXPECT_EQ(log.Texts(LogLevel::Error), std::vector<std::string>{"Error: Layer 'UI' not found."});
}

} // namespace
} // namespace kelvane::test
