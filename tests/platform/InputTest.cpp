/*
 * Feeds hand-made SDL events to the SDL input back-end and reads the answers through its touch,
 * mouse, key, button and axis queries. Events change the state at once, and BeginInputFrame moves
 * it on: a Began touch becomes Stationary, an Ended one disappears, and smoothed axes advance by
 * the seconds given. A test therefore sends events, checks, and then calls NextFrame before the
 * events of the following frame. The screen is set to 100 by 200 pixels so that expected positions
 * are easy to work out.
 */
#include <gtest/gtest.h>

#include "RunFixture.h"
#include "platform/render/Screen.h"
#include "platform/input/sdl/SdlInput.h"

namespace kelvane::test {
namespace {

// Made-up SDL events fed to the SDL back-end, one frame at a time.
class SdlEvents : public RunFixture {
protected:
    // The base fixture is built first, so the run already exists when the input is made from it.
    // Width and height differ, so swapped axes would show in the results.
    SdlEvents() : input(*run, nullptr) { Screen::SetSize(*run, 100, 200); }

    // SDL gives finger positions as fractions of the window from its top left corner, not as
    // pixels.
    void Finger(Uint32 type, SDL_FingerID id, float x, float y)
    {
        SDL_Event e{};
        e.type = type;
        e.tfinger.fingerId = id;
        e.tfinger.x = x;
        e.tfinger.y = y;
        input.HandleEvent(e);
    }
    void Mouse(Uint32 type, int x, int y, Uint32 which = 0)
    {
        SDL_Event e{};
        e.type = type;
        // SDL_Event is a union, and motion and button events lay out their fields differently, so
        // only the member that belongs to the type may be filled.
        if (type == SDL_MOUSEMOTION) {
            e.motion.x = x;
            e.motion.y = y;
            e.motion.which = which;
        } else {
            e.button.x = x;
            e.button.y = y;
            e.button.button = SDL_BUTTON_LEFT;
            e.button.which = which;
        }
        input.HandleEvent(e);
    }
    void KeyEvent(Uint32 type, SDL_Keycode key)
    {
        SDL_Event e{};
        e.type = type;
        e.key.keysym.sym = key;
        input.HandleEvent(e);
    }
    void NextFrame(float seconds = 1.0f / 60.0f) { input.BeginInputFrame(seconds); }

    SdlInput input;
};

TEST_F(SdlEvents, TouchesGoThroughTheirPhasesFrameByFrame)
{
    struct Step {
        const char* events; // d = down, m = move, u = up, c = cancel (finger 7, then a frame passes)
        int count;
        TouchPhase phase;
    };
    // Each row is one frame. "mu" shows that an end outranks a move in the same frame. "du" shows
    // that a tap shorter than a frame is not lost: it reads as Began first and as Ended one frame
    // later. With a count of 0 the phase is not looked at.
    const Step steps[] = {
        {"d", 1, TouchPhase::Began},  {"", 1, TouchPhase::Stationary}, {"m", 1, TouchPhase::Moved},
        {"", 1, TouchPhase::Stationary}, {"mu", 1, TouchPhase::Ended},   {"", 0, TouchPhase::Began},
        {"du", 1, TouchPhase::Began}, {"", 1, TouchPhase::Ended},        {"", 0, TouchPhase::Began},
        {"d", 1, TouchPhase::Began},  {"c", 1, TouchPhase::Canceled},    {"", 0, TouchPhase::Began},
    };
    float x = 0.25f;
    int index = 0;
    for (const Step& s : steps) {
        SCOPED_TRACE("step " + std::to_string(index++));
        for (const char* c = s.events; *c; ++c) {
            // Every event gets a new position, so a motion event is a real movement. Eight events
            // take x from 0.25 to 0.65, still inside the window.
            x += 0.05f;
            if (*c == 'd') {
                Finger(SDL_FINGERDOWN, 7, x, 0.5f);
            } else if (*c == 'm') {
                Finger(SDL_FINGERMOTION, 7, x, 0.5f);
            } else if (*c == 'u') {
                Finger(SDL_FINGERUP, 7, x, 0.5f);
            } else {
                input.FingerCancel(7);
            }
        }
        ASSERT_EQ(input.touchCount(), s.count);
        if (s.count > 0) {
            EXPECT_EQ(input.GetTouch(0).phase, s.phase);
            // SDL's finger 7 is reported as 0: fingers are numbered by the lowest free place, and
            // the place is free again once the touch has gone.
            EXPECT_EQ(input.GetTouch(0).fingerId, 0);
        }
        NextFrame();
    }
}

TEST_F(SdlEvents, TouchPositionsArePixelsFromTheBottomLeftWithTheirMovement)
{
    Finger(SDL_FINGERDOWN, 1, 0.5f, 0.25f);
    // x is 0.5 * 100 = 50. SDL counts y from the top and the touch from the bottom, so y is (1 -
    // 0.25) * 200 = 150.
    EXPECT_EQ(input.GetTouch(0).position, glm::vec2(50.0f, 150.0f));
    NextFrame();
    Finger(SDL_FINGERMOTION, 1, 0.6f, 0.25f);
    EXPECT_NEAR(input.GetTouch(0).deltaPosition.x, 10.0f, 1e-3f);
    Finger(SDL_FINGERDOWN, 2, 0.1f, 0.9f); // a second finger takes the next free number
    ASSERT_EQ(input.touchCount(), 2);
    EXPECT_EQ(input.GetTouch(1).fingerId, 1);
}

TEST_F(SdlEvents, TheMouseIsTheFirstTouchWhileNoFingerIsDown)
{
    Mouse(SDL_MOUSEBUTTONDOWN, 10, 20);
    ASSERT_EQ(input.touchCount(), 1);
    EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::Began);
    EXPECT_TRUE(input.GetMouseButtonDown(0));
    NextFrame();
    Mouse(SDL_MOUSEMOTION, 30, 20);
    EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::Moved);
    // A mouse position is the middle of its pixel: 30 becomes 30.5, and row 20 from the top
    // becomes 200 - 20.5 = 179.5 from the bottom.
    EXPECT_NEAR(input.mousePosition().x, 30.5f, 1e-3f);
    EXPECT_NEAR(input.mousePosition().y, 200.0f - 20.5f, 1e-3f);
    Mouse(SDL_MOUSEBUTTONUP, 30, 20);
    EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::Ended);
    NextFrame();
    EXPECT_EQ(input.touchCount(), 0);
    // Mouse events SDL makes up from touches are not a second pointer.
    Mouse(SDL_MOUSEBUTTONDOWN, 50, 50, SDL_TOUCH_MOUSEID);
    EXPECT_EQ(input.touchCount(), 0);
    EXPECT_FALSE(input.GetMouseButton(0));
}

TEST_F(SdlEvents, KeysFeedTheBackKeyTheNamedButtonsAndTheAxes)
{
    KeyEvent(SDL_KEYDOWN, SDLK_AC_BACK);
    EXPECT_TRUE(input.GetKeyDown(KeyCode::Escape));
    KeyEvent(SDL_KEYDOWN, SDLK_SPACE);
    EXPECT_TRUE(input.GetButtonDown("Fire1"));
    NextFrame();
    EXPECT_FALSE(input.GetKeyDown(KeyCode::Escape));
    // The down answer lasts one frame, while the held answer stays until the key goes up.
    EXPECT_TRUE(input.GetButton("Fire1"));
    KeyEvent(SDL_KEYUP, SDLK_SPACE);
    EXPECT_TRUE(input.GetButtonUp("Fire1"));

    KeyEvent(SDL_KEYDOWN, SDLK_d);
    EXPECT_EQ(input.GetAxisRaw("Horizontal"), 1.0f);
    NextFrame(0.1f);
    EXPECT_NEAR(input.GetAxis("Horizontal"), 0.3f, 1e-5f); // 3 units per second
    NextFrame(0.5f);
    // 0.3 + 3 * 0.5 would be 1.8; the axis stops at 1.
    EXPECT_EQ(input.GetAxis("Horizontal"), 1.0f);
    KeyEvent(SDL_KEYUP, SDLK_d);
    KeyEvent(SDL_KEYDOWN, SDLK_LEFT);
    NextFrame(0.1f);
    // The axis stood at 1. Moving from there it would read 0.7 after a tenth of a second; it
    // starts again from 0 and reads -0.3.
    EXPECT_NEAR(input.GetAxis("Horizontal"), -0.3f, 1e-5f); // reversing passes through rest at once

    EXPECT_EQ(input.GetAxis("Sideways"), 0.0f);
    // Asked twice on purpose: the log must hold a single line, so a query made every frame does
    // not flood it.
    EXPECT_EQ(input.GetAxis("Sideways"), 0.0f);
    EXPECT_EQ(log.Texts(LogLevel::Error), std::vector<std::string>{"[Input] Unknown axis 'Sideways'"});
}

TEST_F(SdlEvents, ControllerButtonsAndTheStickFollowOneLayout)
{
    SDL_Event e{};
    e.type = SDL_CONTROLLERBUTTONDOWN;
    e.cbutton.button = SDL_CONTROLLER_BUTTON_A;
    input.HandleEvent(e);
    EXPECT_TRUE(input.GetJoystickButtonDown(0));
    EXPECT_TRUE(input.GetButtonDown("Fire1"));
    e.cbutton.button = SDL_CONTROLLER_BUTTON_START;
    input.HandleEvent(e);
    EXPECT_TRUE(input.GetJoystickButton(10));
    e.cbutton.button = SDL_CONTROLLER_BUTTON_DPAD_UP;
    input.HandleEvent(e);
    EXPECT_EQ(input.GetAxisRaw("Vertical"), 1.0f);
    EXPECT_EQ(input.GetAxisRaw("Android_DPad_Vertical"), 1.0f);

    SDL_Event axis{};
    axis.type = SDL_CONTROLLERAXISMOTION;
    axis.caxis.axis = SDL_CONTROLLER_AXIS_LEFTX;
    // About half of the 16-bit range, hence -0.5; the tolerance absorbs the rounding of the scale.
    axis.caxis.value = -16384;
    input.HandleEvent(axis);
    EXPECT_NEAR(input.GetAxis("Horizontal"), -0.5f, 1e-3f);
    // 3000 is about 0.09 of the full range, and it must read as exactly 0 so that a stick at rest
    // causes no drift.
    axis.caxis.value = 3000; // inside the dead zone
    input.HandleEvent(axis);
    EXPECT_EQ(input.GetAxis("Horizontal"), 0.0f);
    // The events alone set the buttons and axes above; no controller was opened, so there is no
    // name to list.
    EXPECT_TRUE(input.GetJoystickNames().empty());
}

} // namespace
} // namespace kelvane::test
