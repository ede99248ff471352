#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <utility>
#include <sstream>
#include <string>
#include <vector>

#include "TempFolder.h"
#include "app/CommandLine.h"
#include "app/Game.h"
#include "foundation/EventHandler.h"
#include "platform/objects/Log.h"
#include "platform/objects/Runtime.h"
#include "platform/storage/Preferences.h"
#include "progress/SettingsManager.h"

namespace kelvane::test {
namespace {

// The whole game from its intro, headless, driven by a script of pad lines only.
struct PadSession {
    std::vector<std::string> uiLog;
    std::vector<std::string> results;

    // Where `line` is in the ui log after position `from`, or -1.
    int Find(const std::string& line, int from = 0) const
    {
        const auto it = std::find(uiLog.begin() + std::min<int>(from, static_cast<int>(uiLog.size())), uiLog.end(), line);
        return it == uiLog.end() ? -1 : static_cast<int>(it - uiLog.begin());
    }
};

PadSession Play(const TempFolder& data, const std::string& script, const std::string& bot = "idle",
                std::optional<std::pair<int, int>> level = std::nullopt)
{
    TempFolder folder;
    folder.WriteFile("script.txt", script);
    CommandLine options;
    options.headless = true;
    options.dataDir = data.path();
    options.maxSeconds = 300.0;
    options.bot = bot;
    options.level = level;
    options.inputScript = folder / "script.txt";
    options.uiLog = folder / "ui.log";
    PadSession session;
    {
        LogCapture log;
        Game game(options, [&session](const std::string& line) { session.results.push_back(line); });
        EXPECT_EQ(game.Run(), 0);
    }
    EventHandler::ClearAll();
    std::istringstream lines(folder.ReadFile("ui.log"));
    for (std::string line; std::getline(lines, line);) {
        session.uiLog.push_back(line);
    }
    return session;
}

// The pad is plugged in at once and counts from the controller's check at 2 s; the main menu has faded in
// by 5.5 s.
constexpr const char* PLUG_IN = "0.1 pad-connect \"Xbox 360 Controller\"\n";

TEST(GamepadRun, APadAlonePlaysFromTheIntroToAClearedLevelAndBackToTheMainMenu)
{
    std::string script = PLUG_IN;
    script += "6.0 pad start\n" // level selection; the difficulty button is lit
              "8.0 pad down\n"  // the first row of levels: 1-1
              "9.0 pad a\n";
    // Until the level-cleared buttons come: down from next to the menu button, and confirm.
    for (int i = 0; i < 30; ++i) {
        const double t = 80.0 + 1.5 * i;
        script += std::to_string(t) + " pad down\n" + std::to_string(t + 0.5) + " pad a\n";
    }
    script += "130 quit\n";
    TempFolder data;
    const PadSession session = Play(data, script, "follow");
    ASSERT_EQ(session.results.size(), 1u);
    EXPECT_NE(session.results.front().find("level=1-1 difficulty=easy state=LevelCleared"), std::string::npos)
        << session.results.front();
    const int selection = session.Find("screen LevelSelection open");
    const int cleared = session.Find("screen LevelCleared open", selection);
    const int closed = session.Find("screen LevelCleared closed", cleared);
    ASSERT_GE(selection, 0);
    ASSERT_GT(cleared, selection);
    ASSERT_GT(closed, cleared);
    EXPECT_GT(session.Find("screen Main open", closed), closed) << "the menu button led back to the main menu";
}

TEST(GamepadRun, APadWorksThePauseTheContinueOfferAndBothWaysOutOfAFailedLevel)
{
    // 1-1 started directly, with a player who never moves: each try loses its last ball after about nine
    // seconds of play, and the continue offer opens (no coins: its close button is lit, the first row).
    TempFolder data;
    const PadSession session = Play(data,
                                    "0.5 pad-connect \"Xbox 360 Controller\"\n"
                                    "2.5 pad start\n" // the pause; resume is lit
                                    "4.0 pad a\n"
                                    "12.5 pad a\n" // the offer closed: the level failed, retry lit
                                    "16.0 pad a\n" // a second try
                                    "28.0 pad a\n"
                                    "31.5 pad down\n" // the menu button
                                    "32.0 pad a\n"
                                    "38 quit\n",
                                    "idle", std::make_pair(1, 1));
    std::vector<std::string> screens;
    for (const std::string& line : session.uiLog) {
        if (line.rfind("screen ", 0) == 0 && line != "screen Main closed") {
            screens.push_back(line);
        }
    }
    const std::vector<std::string> expected = {
        "screen Pause open",      "screen Pause closed",      "screen Continue open",   "screen Continue closed",
        "screen LevelFailed open", "screen LevelFailed closed", "screen Continue open",   "screen Continue closed",
        "screen LevelFailed open", "screen LevelFailed closed", "screen Main open"};
    EXPECT_EQ(screens, expected);
    ASSERT_EQ(session.results.size(), 2u) << "retry played the level again";
    for (const std::string& result : session.results) {
        EXPECT_NE(result.find("level=1-1 difficulty=easy state=LevelFailed"), std::string::npos) << result;
    }
}

TEST(GamepadRun, APadOpensTheSettingsAndSwitchesTheMusicOff)
{
    TempFolder data;
    const PadSession session = Play(data, std::string(PLUG_IN) +
                                              "6.0 pad a\n"    // settings: the main menu's first button
                                              "8.0 pad down\n" // sound
                                              "8.5 pad down\n" // voices
                                              "9.0 pad down\n" // music
                                              "9.5 pad a\n"
                                              "10.5 quit\n");
    EXPECT_GE(session.Find("screen Settings open"), 0);
    Runtime::Options options;
    options.resourceDir = KELVANE_DATA_DIR;
    options.persistentDataDir = data.path();
    Runtime run(options);
    EXPECT_EQ(run.preferences().GetInt(SettingsManager::PrefsKey_EnableMusic, -1), 0);
    EXPECT_EQ(run.preferences().GetInt(SettingsManager::PrefsKey_EnableSoundFX, -1), -1) << "sound untouched";
}

} // namespace
} // namespace kelvane::test
