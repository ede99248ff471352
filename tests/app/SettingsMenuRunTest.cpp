/*
 * Runs the headless game with scripted taps and checks that the settings menu opens, changes a
 * setting and closes again, both from the main menu and from the pause. Run plays the game for a
 * given time, then gathers the screen lines of its ui log, which Count searches for the tests.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "TempFolder.h"
#include "app/CommandLine.h"
#include "app/Game.h"
#include "foundation/EventHandler.h"
#include "platform/objects/Runtime.h"
#include "platform/objects/Time.h"
#include "progress/SettingsManager.h"

namespace kelvane::test {
namespace {

// The game as started from the command line, with a script of taps; the ui log read back afterwards.
class SettingsMenuRun : public ::testing::Test {
protected:
    // Returns whether music was enabled at the end of the run. Without a level the game starts at
    // its intro and gets no bot. The screen lines are added to those already held, so a second
    // call in one test would count both runs.
    bool Run(const std::string& script, double seconds, std::optional<std::pair<int, int>> level)
    {
        data.WriteFile("script.txt", script);
        CommandLine options;
        options.headless = true;
        options.level = level;
        if (level) {
            options.bot = "idle";
        }
        options.dataDir = data.path();
        options.inputScript = data / "script.txt";
        options.uiLog = data / "ui.log";
        bool music = true;
        {
            Game game(options, [](const std::string&) {});
            EXPECT_TRUE(game.Start());
            Runtime& run = game.runtime();
            for (int frame = 0; frame < static_cast<int>(seconds * 60.0); ++frame) {
                run.Frame(run.time().fixedDeltaTime());
            }
            // Read while the game still exists, as the settings are reached through its running
            // instance.
            music = SettingsManager::instance()->enableMusic();
        }
        EventHandler::ClearAll();
        std::istringstream lines(data.ReadFile("ui.log"));
        for (std::string line; std::getline(lines, line);) {
            if (line.rfind("screen ", 0) == 0) {
                screens.push_back(line);
            }
        }
        return music;
    }
    // Compares whole lines, so open and closed are counted apart.
    int Count(const std::string& line) const { return static_cast<int>(std::count(screens.begin(), screens.end(), line)); }

    TempFolder data;
    std::vector<std::string> screens;
};

// Taps land where the buttons are drawn: after one-handed mode grows the panel (and it settles again in
// the middle of the screen), back still closes it.
TEST_F(SettingsMenuRun, TheMainMenusSettingsButtonOpensItMusicSwitchesOffAndBackCloses)
{
    const bool music = Run("6 tap-button Settings\n9 tap-button Music\n9.5 tap-button OneHandedMode\n10 tap-button Back\n",
                           12.0, std::nullopt);
    EXPECT_EQ(Count("screen Settings open"), 1);
    EXPECT_FALSE(music);
    EXPECT_EQ(Count("screen Settings closed"), 1);
}

TEST_F(SettingsMenuRun, FromThePauseItOpensAndBackReturnsToThePause)
{
    // The first pause opens at 2 s and the second follows Back at 5 s, which leaves 2 s for the
    // change of menu.
    Run("2 key escape\n3 tap-button Settings\n5 tap-button Back\n", 7.0, std::make_pair(1, 1));
    EXPECT_EQ(Count("screen Settings open"), 1);
    EXPECT_EQ(Count("screen Settings closed"), 1);
    EXPECT_EQ(Count("screen Pause open"), 2) << "the pause comes back after the settings";
}

} // namespace
} // namespace kelvane::test
