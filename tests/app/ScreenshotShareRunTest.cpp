/*
 * Plays level 1-1 from an input script and checks what happens to a screenshot between the capture
 * button, the preview and the share button, first in the pause menu and then in the level-cleared
 * menu. Start builds the game and puts the recording services in place, and each test then plays
 * in stretches that end between two script steps, so that the menu's state can be checked after
 * each step. The game is destroyed before the ui log is read back, because the log is the record
 * of the whole run.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "ScriptedLevel.h"
#include "TempFolder.h"
#include "app/CommandLine.h"
#include "app/Game.h"
#include "foundation/EventHandler.h"
#include "platform/objects/GameObject.h"
#include "platform/objects/Runtime.h"
#include "platform/objects/Scene.h"
#include "platform/objects/Transform.h"
#include "platform/render/Graphics.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/services/DeviceServices.h"
#include "platform/services/recording/RecordingAnalytics.h"
#include "platform/services/recording/RecordingShareSheet.h"
#include "progress/DataManager.h"
#include "progress/RateData.h"
#include "progress/SettingsManager.h"
#include "ui/ButtonHandler.h"
#include "ui/LevelClearedMenu.h"
#include "ui/PauseMenu.h"
#include "ui/ScreenshotPreview.h"
#include "ui/UIController.h"

namespace kelvane::test {
namespace {

// A scripted 1-1 drawn offscreen (a capture needs a frame to read), with a share sheet and analytics
// that record what they are handed.
class ScreenshotShareRun : public ::testing::Test {
protected:
    // The game owns the runtime whose services hold both recorders, so sheet and analytics must
    // not be used once game has been reset. They stay null when Start returns false.
    struct Run {
        std::unique_ptr<Game> game;
        RecordingShareSheet* sheet = nullptr;
        RecordingAnalytics* analytics = nullptr;
        Runtime& run() { return game->runtime(); }
    };

    // False (the test skips) where no offscreen GL ES context can be made.
    bool Start(Run& run, const std::string& bot, const std::string& script)
    {
        CommandLine options = ScriptedLevel(data, bot, script);
        options.screenshot = data / "last.png";
        // 270 by 480 is a ratio of 0.5625, which ExpectPreview compares with the quad's scale;
        // change the numbers in both places together.
        options.width = 270;
        options.height = 480;
        run.game = std::make_unique<Game>(options, [](const std::string&) {});
        // Asked before the game starts, so a machine that cannot draw leaves here with no level
        // begun and no recorder installed.
        if (!run.game->window() || !Graphics::Of(run.run()).available()) {
            return false;
        }
        // EXPECT rather than ASSERT, because a fatal assertion needs a function that returns void.
        EXPECT_TRUE(run.game->Start());
        // The recorders go in before the caller plays its frames, so the capture and share steps
        // of the script reach them.
        DeviceServices& services = run.run().services();
        run.sheet = &services.Install(std::make_unique<RecordingShareSheet>());
        run.analytics = &services.Install(std::make_unique<RecordingAnalytics>(services.results()));
        return true;
    }

    // The ui log's "button ID" and "screen ..." lines, each cut to its first two words.
    std::vector<std::string> Log() const
    {
        std::vector<std::string> log;
        std::istringstream lines(data.ReadFile("ui.log"));
        for (std::string line; std::getline(lines, line);) {
            // The inner find gives the first space and the outer one the second: "button Share 10
            // 20" becomes "button Share". A line with fewer than two spaces is kept whole, since
            // substr then runs to its end. Open and closed lines of one screen come out equal.
            log.push_back(line.substr(0, line.find(' ', line.find(' ') + 1)));
        }
        return log;
    }

    // Keeps the order in which the events were recorded; part may stand anywhere in the name.
    static std::vector<std::string> EventNames(const RecordingAnalytics& analytics, const std::string& part)
    {
        std::vector<std::string> names;
        for (const RecordingAnalytics::Event& event : analytics.events) {
            if (event.name.find(part) != std::string::npos) {
                names.push_back(event.name);
            }
        }
        return names;
    }

    // The quad shows the held picture and keeps the screen's aspect.
    static void ExpectPreview(const SpriteRenderer* quad)
    {
        // A failure here returns from this helper only, and the calling test goes on.
        ASSERT_NE(quad, nullptr);
        EXPECT_TRUE(quad->gameObject().activeInHierarchy());
        EXPECT_EQ(quad->material().texture, ScreenshotPreview::TEXTURE);
        const glm::vec3 scale = quad->transform().localScale();
        EXPECT_NEAR(scale.x / scale.y, 270.0f / 480.0f, 1e-4f);
    }

    // Runs after the test body has returned, skipped or failed, so its local Run and the game in
    // it are already gone when the handlers are cleared.
    void TearDown() override { EventHandler::ClearAll(); }

    TempFolder data;
};

// The stretches of 4.2, 1.0 and 4.5 s stop at 4.2, 5.2 and 9.7 s: after the capture at 3.5, after
// the share at 4.5 and after the second pause at 8.5.
TEST_F(ScreenshotShareRun, PauseCapturesIntoAPreviewSharesItAndAReopeningOffersTheCaptureAgain)
{
    Run run;
    // On the desktop the share tells where the file went, in a message the back key closes.
    if (!Start(run, "idle", "2 key escape\n3.5 tap-button Capture\n4.5 tap-button Share\n5.5 key escape\n"
                            "6.5 tap-button Resume\n8.5 key escape\n")) {
        GTEST_SKIP() << "no offscreen GL ES context here";
    }
    PlayFor(run.run(), 4.2);
    const std::vector<PauseMenu*> menus = run.run().activeScene().FindObjectsOfType<PauseMenu>(true);
    ASSERT_EQ(menus.size(), 1u);
    PauseMenu* menu = menus.front();
    EXPECT_TRUE(menu->screenshotContainer->activeSelf()) << "the preview and its share button";
    EXPECT_FALSE(menu->captureScreenshotContainer->activeSelf());
    ExpectPreview(menu->screenshotRenderer.get());
    EXPECT_TRUE(run.sheet->shared.empty()) << "a capture alone shares nothing";
    const Image* captured = UIController::instance()->GetScreenshot();
    ASSERT_NE(captured, nullptr);
    // The size is copied now, so the later comparison does not read through a pointer kept across
    // frames.
    const std::size_t capturedBytes = captured->pixels.size();

    PlayFor(run.run(), 1.0);
    ASSERT_EQ(run.sheet->shared.size(), 1u);
    EXPECT_EQ(run.sheet->shared[0].fileName, "Kelvane.png");
    EXPECT_NE(run.sheet->shared[0].text.find("#Kelvane"), std::string::npos) << run.sheet->shared[0].text;
    EXPECT_EQ(UIController::instance()->GetScreenshot()->pixels.size(), capturedBytes) << "the held picture, not a new one";

    PlayFor(run.run(), 4.5); // resumed, then paused again
    EXPECT_FALSE(menu->screenshotContainer->activeSelf()) << "no old preview";
    EXPECT_TRUE(menu->captureScreenshotContainer->activeSelf());
    EXPECT_EQ(EventNames(*run.analytics, "PauseMenu"),
              (std::vector<std::string>{"CaptureScreenshotPauseMenu", "ShareScreenshotPauseMenu"}));
    // No script step closes the second pause, so the last "screen Pause closed" expected below
    // comes from ending the game here. The recorders were read before this for the same reason.
    run.game.reset();

    // Each listing of the menu's buttons: the capture, then share beside the preview, then the capture again.
    std::vector<std::string> seen;
    std::istringstream lines(data.ReadFile("ui.log"));
    for (std::string line; std::getline(lines, line);) {
        if (line.rfind("button Capture ", 0) == 0 || line.rfind("button Share ", 0) == 0) {
            // "button " is seven characters long, so the search starts at the id and the cut drops
            // what follows it. Screen lines are kept whole, because here open and closed must
            // differ.
            seen.push_back(line.substr(0, line.find(' ', 7)));
        } else if (line.rfind("screen Pause", 0) == 0) {
            seen.push_back(line);
        }
    }
    EXPECT_EQ(seen, (std::vector<std::string>{"screen Pause open", "button Capture", "button Share", "screen Pause closed",
                                              "screen Pause open", "button Capture", "screen Pause closed"}))
        << data.ReadFile("ui.log");
}

// The follow bot has to clear the level within the first 95 s. The next stops, at 96.5 and 97.5 s,
// fall after the capture at 96 and after the share at 97.
TEST_F(ScreenshotShareRun, LevelClearedCapturesIntoAPreviewInPlaceOfTheRateButtonThenShares)
{
    Run run;
    if (!Start(run, "follow", "96 tap-button Capture\n97 tap-button Share\n")) {
        GTEST_SKIP() << "no offscreen GL ES context here";
    }
    // The level that earns the rate button is cleared, so the button is offered until a capture shows.
    DataManager& progress = *DataManager::instance();
    bool highscore = false;
    int previous = 0;
    // Written into the slot of the difficulty in use, and before the first frames are played, so
    // it is in place when the level-cleared menu comes up.
    progress.saveData()
        .GetDataSlot(SettingsManager::instance()->difficulty())
        .SetLevelCleared(RateData::MINIMUM_WORLD_ID_CLEARED, RateData::MINIMUM_LEVEL_ID_CLEARED, 3, 1000, 5, false, highscore, previous);
    progress.saveData().rateData.UpdateStatus(RateData::RateStatus::Rated); // no prompt over the menu
    PlayFor(run.run(), 95.0);
    LevelClearedMenu* menu = UIController::instance()->levelClearedMenu.get();
    ASSERT_NE(menu, nullptr);
    ASSERT_TRUE(menu->mainAnimationFinished());
    EXPECT_FALSE(menu->shareScreenshotContainer->activeSelf()) << "nothing captured yet";
    EXPECT_TRUE(menu->rateAppButton->gameObject().activeSelf());

    PlayFor(run.run(), 1.5);
    EXPECT_TRUE(menu->shareScreenshotContainer->activeSelf());
    ExpectPreview(menu->screenshotRenderer.get());
    EXPECT_FALSE(menu->rateAppButton->gameObject().activeSelf()) << "the rate button stands aside for the preview";
    EXPECT_TRUE(menu->captureScreenshotButton->gameObject().activeInHierarchy()) << "a new capture stays possible";
    EXPECT_TRUE(run.sheet->shared.empty());

    PlayFor(run.run(), 1.0);
    ASSERT_EQ(run.sheet->shared.size(), 1u);
    EXPECT_EQ(run.sheet->shared[0].fileName, "Kelvane.png");
    EXPECT_NE(run.sheet->shared[0].text.find("level 1-1"), std::string::npos) << run.sheet->shared[0].text;
    EXPECT_EQ(EventNames(*run.analytics, "LevelCleared"),
              (std::vector<std::string>{"CaptureScreenshotLevelCleared", "ShareScreenshotLevelCleared"}));
    run.game.reset();

    const std::vector<std::string> log = Log();
    const auto capture = std::find(log.begin(), log.end(), "button Capture");
    const auto share = std::find(log.begin(), log.end(), "button Share");
    EXPECT_NE(capture, log.end());
    // Fatal, because a missing share would be log.end(), and a found capture would compare as
    // earlier than that.
    ASSERT_NE(share, log.end()) << "share is listed once the preview shows";
    EXPECT_LT(capture, share);
}

} // namespace
} // namespace kelvane::test
