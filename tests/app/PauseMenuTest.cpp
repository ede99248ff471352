#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "ScriptedLevel.h"
#include "TempFolder.h"
#include "app/CommandLine.h"
#include "app/Game.h"
#include "core/GameManager.h"
#include "foundation/AudioController.h"
#include "foundation/EventHandler.h"
#include "platform/audio/AudioSource.h"
#include "platform/objects/Runtime.h"
#include "platform/objects/Time.h"
#include "ui/PauseMenu.h"
#include "ui/UIPauseMenuController.h"
#include "platform/objects/Scene.h"
#include "platform/objects/Transform.h"
#include "platform/text/TextRenderer.h"

namespace kelvane::test {
namespace {

// 1-1 with a player who never moves, and a script of keys, pad buttons and taps.
class PauseMenuRun : public ::testing::Test {
protected:
    struct Seen {
        int pauseOpened = 0;
        bool paused = false;
        float timeScale = -1.0f;
        std::vector<std::string> screens; // the "screen ..." lines, in order
    };

    // Runs until `seconds` of real frames have passed.
    Seen Run(const std::string& script, double seconds, const std::function<void(Runtime&)>& check = {})
    {
        const CommandLine options = ScriptedLevel(data, "idle", script);
        Seen seen;
        {
            Game game(options, [](const std::string&) {});
            EXPECT_TRUE(game.Start());
            Runtime& run = game.runtime();
            PlayFor(run, seconds);
            seen.paused = GameManager::instance()->isGamePaused();
            seen.timeScale = run.time().timeScale();
            if (check) {
                check(run);
            }
        }
        EventHandler::ClearAll();
        std::istringstream lines(data.ReadFile("ui.log"));
        for (std::string line; std::getline(lines, line);) {
            seen.pauseOpened += line == "screen Pause open" ? 1 : 0;
            if (line.rfind("screen ", 0) == 0) {
                seen.screens.push_back(line);
            }
        }
        return seen;
    }

    TempFolder data;
};

TEST_F(PauseMenuRun, TwoQuickBacksOpenThePauseOnceAndStopTimeAtOnce)
{
    const Seen seen = Run("2.0 key escape\n2.02 key escape\n", 2.3);
    EXPECT_EQ(seen.pauseOpened, 1);
    EXPECT_TRUE(seen.paused);
    EXPECT_EQ(seen.timeScale, 0.0f);
}

TEST_F(PauseMenuRun, ThePadsBNeverOpensThePauseButStartDoes)
{
    // The pad counts from the controller's next check, at most 2 s after it is plugged in.
    EXPECT_EQ(Run("0.5 pad-connect \"Xbox 360 Controller\"\n2.5 pad b\n", 3.0).pauseOpened, 0);
    EXPECT_EQ(Run("0.5 pad-connect \"Xbox 360 Controller\"\n2.5 pad start\n", 3.0).pauseOpened, 1);
}

TEST_F(PauseMenuRun, ThePadsBClosesTheSettingsThenThePause)
{
    // Each change of menu is a fade out and a fade in of 0.7 s; a press during one is ignored.
    const Seen seen = Run("0.5 pad-connect \"Xbox 360 Controller\"\n2.5 key escape\n3.5 tap-button Settings\n"
                          "5.5 pad b\n7.5 pad b\n",
                          9.0);
    EXPECT_EQ(seen.screens,
              (std::vector<std::string>{"screen Pause open", "screen Pause closed", "screen Settings open", "screen Settings closed",
                                        "screen Pause open", "screen Pause closed"}));
    EXPECT_FALSE(seen.paused) << "the second B closed the pause menu and the game runs";
}

// The title's turn about the vertical axis, in degrees.
float TitleTurn(Runtime& run)
{
    const std::vector<PauseMenu*> menus = run.activeScene().FindObjectsOfType<PauseMenu>(true);
    if (menus.empty() || !menus.front()->title.get()) {
        return -999.0f;
    }
    return menus.front()->title->transform().localEulerAngles().y;
}

TEST_F(PauseMenuRun, TheTitleSwaysWhileTheMenuShowsAndStandsUprightAfter)
{
    // Paused at 2 s: the title stands upright for a quarter of a second, then sways, 20 degrees at most.
    constexpr int PAUSE_FRAME = 120;
    constexpr int SWAY_FRAME = PAUSE_FRAME + 15;
    std::vector<float> turns; // one a frame, from the start
    Run("2.0 key escape\n", 0.0, [&turns](Runtime& run) {
        for (int frame = 0; frame < PAUSE_FRAME + 90; ++frame) {
            run.Frame(run.time().fixedDeltaTime());
            turns.push_back(TitleTurn(run));
        }
    });
    ASSERT_EQ(turns.size(), static_cast<std::size_t>(PAUSE_FRAME + 90));
    for (int frame = PAUSE_FRAME; frame < SWAY_FRAME - 2; ++frame) {
        EXPECT_NEAR(turns[frame], 0.0f, 1e-3f) << "frame " << frame << ", still waiting";
    }
    for (int frame = SWAY_FRAME + 2; frame < PAUSE_FRAME + 90; ++frame) {
        EXPECT_GT(std::abs(turns[frame]), 1e-2f) << "frame " << frame << ", swaying";
        EXPECT_LE(std::abs(turns[frame]), 20.0f + 1e-3f) << "frame " << frame;
    }
    float turn = 0.0f;
    Run("2.0 key escape\n3.5 tap-button Resume\n", 5.0, [&turn](Runtime& run) { turn = TitleTurn(run); });
    EXPECT_NEAR(turn, 0.0f, 1e-3f) << "upright once the menu has closed";
}

TEST_F(PauseMenuRun, ResumeLetsTimeRunAgainAfterTheCloseFade)
{
    const Seen seen = Run("2.0 key escape\n3.0 tap-button Resume\n", 5.0);
    EXPECT_FALSE(seen.paused);
    EXPECT_GT(seen.timeScale, 0.0f);
}

TEST_F(PauseMenuRun, RestartingWhilePausedLeavesNoPausedSoundBehind)
{
    std::size_t poolBefore = 0;
    Run("2.0 key escape\n3.0 tap-button Restart\n", 4.0, [&poolBefore](Runtime&) {
        const AudioController* audio = AudioController::instance();
        ASSERT_NE(audio, nullptr);
        poolBefore = audio->poolSize();
        for (std::size_t i = 0; i < audio->poolSize(); ++i) {
            EXPECT_FALSE(audio->pooledSource(i)->isPaused()) << "source " << i;
        }
        EXPECT_FALSE(GameManager::instance()->isGamePaused()); // the level started again
    });
    EXPECT_GT(poolBefore, 0u);
}

} // namespace
} // namespace kelvane::test
