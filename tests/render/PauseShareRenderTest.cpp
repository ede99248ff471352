/*
 * Plays one game in a 270 x 480 offscreen window and compares frames of it taken before the pause,
 * during it and after a share. Two helpers boil pictures down to numbers from 0 to 1, so that
 * small rendering differences pass. Recording services stand in for the share sheet and the
 * analytics and keep what the menu's buttons send. The unpaused frame has to be read first, since
 * the later checks measure against it.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <variant>
#include <vector>

#include "OffscreenShots.h"
#include "TempFolder.h"
#include "app/CommandLine.h"
#include "app/Game.h"
#include "foundation/EventHandler.h"
#include "platform/objects/Runtime.h"
#include "platform/objects/Time.h"
#include "platform/render/Graphics.h"
#include "platform/render/Image.h"
#include "platform/services/DeviceServices.h"
#include "platform/services/recording/RecordingAnalytics.h"
#include "platform/services/recording/RecordingShareSheet.h"
#include "ui/ButtonHandler.h"
#include "ui/PauseMenu.h"
#include "ui/UIController.h"
#include "ui/UIPauseMenuController.h"

namespace kelvane::test {
namespace {

// Sums red, green and blue and leaves out alpha, then divides by 3 * 255 per pixel, so all white
// gives 1. An image without pixels gives 0 instead of dividing by zero.
float MeanBrightness(const Image& image)
{
    double sum = 0.0;
    const std::size_t pixels = image.pixels.size() / 4;
    for (std::size_t i = 0; i < pixels; ++i) {
        sum += image.pixels[i * 4] + image.pixels[i * 4 + 1] + image.pixels[i * 4 + 2];
    }
    return pixels ? static_cast<float>(sum / (3.0 * 255.0 * static_cast<double>(pixels))) : 0.0f;
}

// Mean of |a - b| over the channels of two frames of one size (1 when they differ in size).
float MeanDifference(const Image& a, const Image& b)
{
    // An empty picture counts as wholly different, so two blank captures cannot pass for a match.
    if (a.width != b.width || a.height != b.height || a.pixels.empty()) {
        return 1.0f;
    }
    double sum = 0.0;
    for (std::size_t i = 0; i < a.pixels.size(); ++i) {
        if (i % 4 != 3) {
            sum += std::abs(static_cast<int>(a.pixels[i]) - static_cast<int>(b.pixels[i]));
        }
    }
    // Three of every four bytes were summed, hence the 0.75: a 270 x 480 frame has 518400 bytes,
    // of which 388800 are colour.
    return static_cast<float>(sum / (255.0 * static_cast<double>(a.pixels.size()) * 0.75));
}

// The pause menu's capture holds the field as it stood when the pause began, and its share hands that
// picture over: neither the menu nor the dimming over the field is in it.
TEST(PauseShare, TheSharedPictureIsTheFieldNotItsDimming)
{
    // Declared outside the inner block so that the folder outlives the game that keeps its data
    // there.
    TempFolder data;
    CommandLine options = OffscreenRun(data, 270, 480);
    options.level = std::make_pair(1, 1);
    options.bot = "idle";
    {
        Game game(options, [](const std::string&) {});
        Graphics& graphics = Graphics::Of(game.runtime());
        if (!game.window() || !graphics.available()) {
            GTEST_SKIP() << "no offscreen GL ES context here";
        }
        ASSERT_TRUE(game.Start());
        Runtime& run = game.runtime();
        // The services take ownership of both recorders; the references are for reading them back
        // while the game lives.
        auto& sheet = run.services().Install(std::make_unique<RecordingShareSheet>());
        auto& analytics = run.services().Install(std::make_unique<RecordingAnalytics>(run.services().results()));
        for (int i = 0; i < 60 * 4; ++i) { // the bricks' fly-in is over, the ball waits on the paddle
            run.Frame(run.time().fixedDeltaTime());
        }
        graphics.DrawFrame();
        Image field;
        ASSERT_TRUE(graphics.ReadFrame(field));

        UIPauseMenuController::instance()->OnPressBackKey(false, false);
        for (int i = 0; i < 60; ++i) {
            run.Frame(1.0 / 60.0);
        }
        graphics.DrawFrame();
        Image paused;
        ASSERT_TRUE(graphics.ReadFrame(paused));
        // Guards the checks below: if pausing hardly changed the frame, a picture matching the
        // field would prove nothing.
        ASSERT_GT(MeanDifference(field, paused), 0.1f) << "the pause dims the field and draws its menu";

        PauseMenu* menu = run.activeScene().FindObjectsOfType<PauseMenu>().front();
        ASSERT_NE(menu->captureScreenshotButton.get(), nullptr);
        menu->captureScreenshotButton->OnGamepadClick();
        for (int i = 0; i < 5; ++i) {
            run.Frame(1.0 / 60.0);
        }
        EXPECT_TRUE(sheet.shared.empty()) << "the capture only fills the preview";
        menu->shareButton->OnGamepadClick();
        for (int i = 0; i < 3; ++i) {
            run.Frame(1.0 / 60.0);
        }
        // Exactly one share, and only after the second button: the list was still empty after the
        // capture.
        ASSERT_EQ(sheet.shared.size(), 1u);
        const Image* picture = UIController::instance()->GetScreenshot();
        ASSERT_NE(picture, nullptr);
        // A picture of the paused screen would fail here, as that differs from the field by more
        // than 0.1.
        EXPECT_LT(MeanDifference(field, *picture), 0.02f) << "the field as it was, undimmed";
        // The tolerance is relative, which matters for a dark field: at a mean of 0.03, halving
        // the light shifts it by only 0.015, within the 0.02 above but far beyond the 0.003
        // allowed here.
        EXPECT_NEAR(MeanBrightness(*picture), MeanBrightness(field), MeanBrightness(field) * 0.1f);
        graphics.DrawFrame();
        Image after;
        ASSERT_TRUE(graphics.ReadFrame(after));
        EXPECT_LT(MeanDifference(after, paused), 0.02f) << "on screen the field is dimmed again";

        // Both of the menu's events name the level they came from.
        std::vector<std::string> names;
        for (const RecordingAnalytics::Event& event : analytics.events) {
            if (event.name.find("PauseMenu") == std::string::npos) {
                continue;
            }
            names.push_back(event.name);
            std::vector<std::string> fields;
            for (const Analytics::Parameter& parameter : event.parameters) {
                fields.push_back(parameter.name);
                if (parameter.name == "worldId" || parameter.name == "levelId") {
                    // std::get throws if the value is not held as a 64-bit integer, so this checks
                    // the type as well as the number.
                    EXPECT_EQ(std::get<std::int64_t>(parameter.value), 1) << event.name << " " << parameter.name;
                }
            }
            // Compares names and order, so an added, missing or moved parameter fails.
            EXPECT_EQ(fields, (std::vector<std::string>{"level_index", "worldId", "levelId", "difficulty", "stars", "perfect",
                                                         "maxCombo"}))
                << event.name;
        }
        EXPECT_EQ(names, (std::vector<std::string>{"CaptureScreenshotPauseMenu", "ShareScreenshotPauseMenu"}));
    }
    // Runs after the inner block has destroyed the game.
    EventHandler::ClearAll();
}

} // namespace
} // namespace kelvane::test
