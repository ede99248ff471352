/*
 * Feeds pointer, key and pad input into the SDL back-end of an offscreen window and reads it back
 * through the queries a game uses. Each injection needs a poll before its effect is checked; a
 * pad's arrival and departure are given up to five.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "OffscreenSurface.h"
#include "RunFixture.h"
#include "platform/input/sdl/SdlInput.h"
#include "platform/render/Screen.h"

namespace kelvane::test {
namespace {

// Injected input on the window's back-end goes through SDL's own queue and comes back in the next poll.
class SdlInjection : public RunFixture {
protected:
    // A skip here still leads to TearDown, possibly with no input made; resetting the empty
    // pointer is harmless.
    void SetUp() override
    {
        if (const auto reason = surface.Open(*run, 360, 640)) {
            GTEST_SKIP() << *reason;
        }
        input = std::make_unique<SdlInput>(*run, surface.window.get());
        if (!input->Start()) {
            GTEST_SKIP() << "SDL's events cannot start here";
        }
    }
    void TearDown() override
    {
        // The input was given the window's raw pointer and the run, so it goes before both.
        input.reset();
        surface.Close();
        RunFixture::TearDown();
    }
    void Poll()
    {
        run->Frame(1.0 / 60.0);
        // Polling comes after the run's frame, so the checks that follow see exactly what this
        // poll gathered.
        input->BeginFrame();
    }

    OffscreenSurface surface;
    std::unique_ptr<SdlInput> input;
};

TEST_F(SdlInjection, APointerKeyAndPadReachTheGameThroughSdlsQueue)
{
    const glm::ivec2 size = surface.window->drawableSize();
    input->PointerMove({90.0f, 160.0f});
    input->PointerDown({90.0f, 160.0f});
    input->KeyEvent(KeyCode::Escape, true);
    Poll();
    EXPECT_TRUE(input->GetMouseButtonDown(0));
    EXPECT_TRUE(input->GetKeyDown(KeyCode::Escape));
    // Pixels from the top-left in, pixels from the bottom-left out (the pixel's centre).
    const float scale = static_cast<float>(size.x) / 360.0f;
    // The tolerance is one window unit in drawable pixels, which leaves room for the half-pixel
    // shift to the centre. With a screen 640 high, y = 160 from the top comes back near 480.
    EXPECT_NEAR(input->mousePosition().x, 90.0f, scale);
    EXPECT_NEAR(input->mousePosition().y, static_cast<float>(Screen::height()) - 160.0f, scale);
    input->PointerUp({90.0f, 160.0f});
    // The release gets a poll of its own, apart from the press.
    Poll();
    EXPECT_TRUE(input->GetMouseButtonUp(0));

    input->PadConnect("Test Pad");
    for (int i = 0; i < 5 && input->GetJoystickNames().empty(); ++i) {
        Poll();
    }
    if (input->GetJoystickNames().empty()) {
        GTEST_SKIP() << "this SDL makes no virtual game controllers";
    }
    // The whole list is compared, so a second pad would fail this too.
    EXPECT_EQ(input->GetJoystickNames(), std::vector<std::string>{"Test Pad"});
    input->PadButton(Input::ControllerButton::A, true);
    Poll();
    EXPECT_TRUE(input->GetJoystickButtonDown(static_cast<int>(Input::ControllerButton::A)));
    input->PadDisconnect();
    for (int i = 0; i < 5 && !input->GetJoystickNames().empty(); ++i) {
        Poll();
    }
    EXPECT_TRUE(input->GetJoystickNames().empty());
}

} // namespace
} // namespace kelvane::test
