/*
 * Checks how GamepadController recognises a pad from its name, announces changes and turns stick,
 * d-pad and button input into calls on a navigation grid. InputInjector plays the hardware: a test
 * changes its state, runs frames so the input sees it, and then reads the controller, the event
 * counters or a RecordingGrid. The controller holds a pointer to the current grid, and a message's
 * grid takes precedence over the menu's. Polling and navigation run on real time, so they go on
 * while the game's time scale is zero.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "foundation/EventHandler.h"
#include "foundation/GamepadButtonSprite.h"
#include "foundation/GamepadController.h"
#include "foundation/GamepadStateVisibilityToggle.h"
#include "platform/input/Input.h"
#include "platform/input/InputInjector.h"
#include "platform/objects/Time.h"
#include "platform/render/SpriteRenderer.h"
#include "support/RunFixture.h"

namespace kelvane::test {
namespace {

// A grid that records what the navigation asked of it.
struct RecordingGrid final : NavigationGrid {
    explicit RecordingGrid(Runtime& owner) : run(owner) {}
    // Refused moves are recorded too, before canMove is returned, so a test can count attempts as
    // well as successes. The stamp is real time because some tests stop the game time.
    bool ChangeSelection(NavigationDir dir) override
    {
        moves.push_back(run.time().realtimeSinceStartup());
        directions.push_back(dir);
        return canMove;
    }
    void HighlightSelection(bool highlight) override { highlighted = highlight; }
    void ClearSelection() override { highlighted = false; }
    void SetDefaultSelection(bool highlight) override { highlighted = highlight; }
    bool IsSelectionVisible() const override { return visible; }
    void ClickSelection() override { ++clicks; }
    bool IsSelected(const Component*) const override { return false; }

    Runtime& run;
    std::vector<float> moves; // real time of each move
    std::vector<NavigationDir> directions;
    bool canMove = true;
    bool visible = true;
    bool highlighted = false;
    int clicks = 0;
};

struct Events {
    int connection = 0;
    int profile = 0;
    void OnConnection() { ++connection; }
    void OnProfile() { ++profile; }
};

class GamepadTest : public RunFixture {
protected:
    // The input is added before the controller is looked up, since members are initialised in the
    // order they are declared below.
    GamepadTest() : pad(InputInjector::AddHeadlessInput(*run)), controller(*GamepadController::instance()) {}

    // The names are plugged in, seen by the input at the next frame and checked at once.
    void Plug(const std::vector<std::string>& names)
    {
        for (const std::string& name : names) {
            pad.PadConnect(name);
        }
        Frames(1);
        // Without this call the pad would be noticed at the controller's next periodic check,
        // which can be up to two seconds away.
        controller.CheckConnection();
    }
    // Down this frame, up the next.
    void Press(Input::ControllerButton button)
    {
        pad.PadButton(button, true);
        Frames(1);
        pad.PadButton(button, false);
        Frames(1);
    }

    InputInjector& pad;
    GamepadController& controller;
};

TEST_F(GamepadTest, JoystickNamesChooseThePadAndItsProfile)
{
    struct Case {
        std::vector<std::string> names;
        bool connected;
        const char* profile;
    };
    const Case cases[] = {
        {{"Keyboard Gamepad"}, false, "Xbox360"},                      // an invalid word wins over a valid one
        {{"USB Joystick"}, true, "Xbox360"},                           // a pad no profile knows: the default
        {{"Sony Computer Entertainment Wireless Controller"}, true, "PS4"},
        {{"sony computer entertainment wireless controller"}, true, "Xbox360"}, // ids match exactly
        {{"PS3 Controller"}, true, "PS3"},                              // SDL's own names
        {{""}, false, "Xbox360"},
        {{"HD Camera", "PS4 Controller"}, true, "PS4"},                 // the first real pad counts
    };
    for (const Case& c : cases) {
        Runtime::Options options;
        // Each case gets a new runtime, because a connected pad and the chosen profile would carry
        // over to the next one. From here on the fixture's `pad` and `controller` refer to the
        // runtime just torn down, so the loop uses `injector` and `fresh` instead.
        RunFixture::TearDown();
        run = std::make_unique<Runtime>(options);
        InputInjector& injector = InputInjector::AddHeadlessInput(*run);
        GamepadController& fresh = *GamepadController::instance();
        for (const std::string& name : c.names) {
            injector.PadConnect(name);
        }
        Frames(1);
        fresh.CheckConnection();
        const std::string what = c.names.back();
        EXPECT_EQ(fresh.isGamepadConnected(), c.connected) << what;
        EXPECT_STREQ(fresh.gamepadProfile().name(), c.profile) << what;
        // Both PlayStation profiles in the table, PS3 and PS4, must count as active, so everything
        // but the default is expected to be true.
        EXPECT_EQ(fresh.isPlaystationProfileActive(), std::string(c.profile) != "Xbox360") << what;
    }
}

TEST_F(GamepadTest, UnpluggingGivesOneConnectionChangeAndKeepsThePlayStationGlyphs)
{
    GameObject& glyph = Make("Glyph");
    // The object stays inactive until both sprites are set, so the component wakes with the
    // ordinary glyph on the renderer and the PlayStation one ready to swap in.
    glyph.SetActive(false);
    SpriteRenderer& sprite = glyph.AddComponent<SpriteRenderer>();
    sprite.sprite = Sprite::Shape("PadA");
    glyph.AddComponent<GamepadButtonSprite>().playstationSprite = Sprite::Shape("PadCross");
    glyph.SetActive(true);
    GameObject& shown = Make("WithPad");
    GameObject& hidden = Make("WithoutPad");
    GamepadStateVisibilityToggle& toggle = Make("Toggle").AddComponent<GamepadStateVisibilityToggle>();
    toggle.onGamepadConnected = shown.ref();
    toggle.onGamepadDisconnected = hidden.ref();
    // No connection event has been raised yet, so the handler is called directly to put both
    // objects into the state without a pad.
    toggle.OnGamepadConnectionChange();
    EXPECT_FALSE(shown.activeSelf());
    EXPECT_TRUE(hidden.activeSelf());

    Events events;
    EventHandler::OnGamepadConnectionChange.Subscribe(&events, &Events::OnConnection);
    EventHandler::OnGamepadProfileChange.Subscribe(&events, &Events::OnProfile);
    Plug({"Sony Computer Entertainment Wireless Controller"});
    EXPECT_EQ(events.connection, 1);
    EXPECT_EQ(events.profile, 1);
    EXPECT_EQ(sprite.sprite.texture, "shape:PadCross");
    EXPECT_TRUE(shown.activeSelf());
    EXPECT_FALSE(hidden.activeSelf());

    pad.PadDisconnect();
    Frames(1);
    controller.CheckConnection();
    // The second check finds nothing changed and must not raise the event again, which keeps the
    // connection count at 2: one for plugging in and one for unplugging.
    controller.CheckConnection();
    EXPECT_FALSE(controller.isGamepadConnected());
    EXPECT_EQ(events.connection, 2);
    EXPECT_EQ(events.profile, 1) << "the profile stays";
    EXPECT_TRUE(controller.isPlaystationProfileActive());
    EXPECT_EQ(sprite.sprite.texture, "shape:PadCross");
    EXPECT_FALSE(shown.activeSelf());
    EXPECT_TRUE(hidden.activeSelf());
    // The counters live on the stack, so they must leave both events before the test returns.
    EventHandler::OnGamepadConnectionChange.Unsubscribe(&events, &Events::OnConnection);
    EventHandler::OnGamepadProfileChange.Unsubscribe(&events, &Events::OnProfile);
}

TEST_F(GamepadTest, ThePadIsFoundWithinTwoSecondsOfRealTimeWhileTheGameTimeStandsStill)
{
    run->time().SetTimeScale(0.0f);
    pad.PadConnect("Xbox 360 Controller");
    Frames(60); // one second
    EXPECT_FALSE(controller.isGamepadConnected()) << "the next check is 2 s after the first";
    // That makes 122 frames, about 2.03 seconds, just past the check that comes two seconds after
    // the first.
    Frames(62);
    EXPECT_TRUE(controller.isGamepadConnected());
}

TEST_F(GamepadTest, AHeldStickMovesTheHighlightEveryFifthOfASecondOfRealTime)
{
    Plug({"Xbox 360 Controller"});
    RecordingGrid grid(*run);
    controller.SetNavigationData(&grid, true);
    EXPECT_TRUE(grid.highlighted);
    run->time().SetTimeScale(0.0f); // menus navigate while the game is paused
    Input::Of(*run).LeftStick({0.0f, -1.0f});
    Frames(120); // 2 s at 60 fps
    // At one move per 0.2 seconds, two seconds hold about ten. The lower limit leaves room for
    // waits that are rounded up to whole frames.
    ASSERT_GE(grid.moves.size(), 8u);
    EXPECT_LE(grid.moves.size(), 10u);
    for (std::size_t i = 1; i < grid.moves.size(); ++i) {
        // The small tolerance absorbs float rounding in the difference of two time stamps.
        EXPECT_GE(grid.moves[i] - grid.moves[i - 1], GamepadController::NAVIGATION_THRESHOLD - 1e-4f) << i;
    }
    EXPECT_EQ(grid.directions.front(), NavigationDir::Down);

    grid.moves.clear();
    controller.PauseInput(true);
    Frames(60);
    EXPECT_TRUE(grid.moves.empty()) << "paused input moves nothing";
    EXPECT_FALSE(controller.isGamepadActive());
    // The stick is still held from above, so moves start again without new input.
    controller.PauseInput(false);

    // Nothing moved: the next frame tries again instead of waiting.
    grid.canMove = false;
    Frames(20); // past the wait after the last move
    grid.moves.clear();
    Frames(5);
    // Five frames give five attempts, because a refused move does not start the 0.2-second wait.
    EXPECT_EQ(grid.moves.size(), 5u);
    // The controller holds a pointer to this local grid, so it has to be taken back before the
    // grid is destroyed.
    controller.DiscardNavigationData(&grid);
}

TEST_F(GamepadTest, TheDPadComesBeforeTheStickAndVerticalBeforeHorizontal)
{
    Plug({"Xbox 360 Controller"});
    RecordingGrid grid(*run);
    controller.SetNavigationData(&grid, true);
    // The stick points up and right at once while the d-pad says left, then also down. Releasing
    // the d-pad leaves the stick's vertical direction to win, and clearing that leaves right.
    Input::Of(*run).LeftStick({1.0f, 1.0f});
    pad.PadButton(Input::ControllerButton::DPadLeft, true);
    // Twenty frames are a third of a second, longer than the 0.2-second wait, so each phase
    // produces at least one move.
    Frames(20);
    pad.PadButton(Input::ControllerButton::DPadDown, true);
    Frames(20);
    pad.PadButton(Input::ControllerButton::DPadLeft, false);
    pad.PadButton(Input::ControllerButton::DPadDown, false);
    Frames(20);
    Input::Of(*run).LeftStick({1.0f, 0.0f});
    Frames(20);
    const std::vector<NavigationDir> expected = {NavigationDir::Left, NavigationDir::Down, NavigationDir::Up,
                                                 NavigationDir::Right};
    ASSERT_GE(grid.directions.size(), 4u);
    EXPECT_EQ(grid.directions.front(), NavigationDir::Left) << "the d-pad over the stick";
    // A phase may move more than once, so runs of equal directions are reduced to one entry: Left,
    // Left, Down becomes Left, Down.
    std::vector<NavigationDir> firsts;
    for (NavigationDir dir : grid.directions) {
        if (firsts.empty() || firsts.back() != dir) {
            firsts.push_back(dir);
        }
    }
    EXPECT_EQ(firsts, expected) << "d-pad vertical, d-pad horizontal, stick vertical, stick horizontal";
    controller.DiscardNavigationData(&grid);
}

TEST_F(GamepadTest, ConfirmClicksTheSelectionOnlyWhenItIsVisible)
{
    RecordingGrid grid(*run);
    controller.SetNavigationData(&grid, true);
    // The grid is already set and visible here, so the missing pad is what keeps the click away.
    Press(Input::ControllerButton::A);
    EXPECT_EQ(grid.clicks, 0) << "no pad connected";
    Plug({"Xbox 360 Controller"});
    EXPECT_TRUE(grid.highlighted) << "a pad plugged in lights the selection";
    Press(Input::ControllerButton::A);
    EXPECT_EQ(grid.clicks, 1);
    EXPECT_TRUE(grid.highlighted) << "the same grid lights again after the click";
    grid.visible = false;
    Press(Input::ControllerButton::A);
    EXPECT_EQ(grid.clicks, 1);

    // An open message's grid takes the pad; the menu's comes back when it closes.
    grid.visible = true;
    RecordingGrid message(*run);
    controller.PushMessageNavigationData(&message);
    EXPECT_FALSE(grid.highlighted);
    EXPECT_TRUE(message.highlighted);
    Press(Input::ControllerButton::A);
    EXPECT_EQ(message.clicks, 1);
    EXPECT_EQ(grid.clicks, 1) << "the menu under the message is never clicked";
    RecordingGrid later(*run);
    // This replaces the menu's grid underneath the message. Closing the message therefore lights
    // `later`, not `grid`, which is no longer known to the controller.
    controller.SetNavigationData(&later, true); // a menu fading in under the message waits
    EXPECT_FALSE(later.highlighted);
    controller.PopMessageNavigationData(&message);
    EXPECT_TRUE(later.highlighted);
    controller.DiscardNavigationData(&later);
    // `later` was the last grid left, so discarding it ends the navigation as well.
    EXPECT_EQ(controller.currentNavigationData(), nullptr);
    EXPECT_FALSE(controller.isNavigationRunning());
}

} // namespace
} // namespace kelvane::test
