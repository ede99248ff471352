#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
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
#include "progress/DataManager.h"
#include "progress/SettingsManager.h"
#include "progress/SaveData.h"
#include "progress/RateData.h"

namespace kelvane::test {
namespace {

struct Session {
    int status = -1;
    std::vector<std::string> uiLog;
    std::vector<std::string> results;
    std::vector<std::string> errors;

    bool Logged(const std::string& line) const { return std::find(uiLog.begin(), uiLog.end(), line) != uiLog.end(); }
    // The "button ID ..." line of a button, or empty.
    std::string Button(const std::string& id) const
    {
        for (const std::string& line : uiLog) {
            if (line.rfind("button " + id + " ", 0) == 0) {
                return line;
            }
        }
        return {};
    }
};

// The whole game from its intro, headless at 1080x1920, through the real input path of a script.
Session Play(const TempFolder& data, const std::string& script, const std::string& bot)
{
    TempFolder folder;
    folder.WriteFile("script.txt", script);
    CommandLine options;
    options.headless = true;
    options.width = 1080;
    options.height = 1920;
    options.dataDir = data.path();
    options.maxSeconds = 600.0;
    options.bot = bot;
    options.inputScript = folder / "script.txt";
    options.uiLog = folder / "ui.log";
    Session session;
    {
        LogCapture log;
        Game game(options, [&session](const std::string& line) { session.results.push_back(line); });
        session.status = game.Run();
        session.errors = log.Texts(LogLevel::Error);
    }
    EventHandler::ClearAll();
    std::istringstream lines(folder.ReadFile("ui.log"));
    for (std::string line; std::getline(lines, line);) {
        session.uiLog.push_back(line);
    }
    return session;
}

int TimesRun(const TempFolder& data)
{
    Runtime::Options options;
    options.resourceDir = KELVANE_DATA_DIR;
    options.persistentDataDir = data.path();
    Runtime run(options);
    return run.preferences().GetInt(SettingsManager::PrefsKey_TimesRun, -1);
}

// The intro and the main menu's first fade-in are over by 5.5 s; level selection has opened by 7.5 s.
constexpr const char* OPEN_LEVEL_SELECTION = "5.5 tap 540 960\n";

TEST(Session, FromTheIntroThroughTheMainMenuAndLevelSelectionIntoALevelAndBack)
{
    TempFolder data;
    std::string script = std::string("# the start area covers the middle of the screen\n") + OPEN_LEVEL_SELECTION +
                         "7.5 tap-button Level-1-2\n"
                         "7.8 tap-button Level-1-1\n"
                         "# the bot clears 1-1; the level-cleared menu's Menu button, once it is there\n";
    for (int t = 60; t <= 240; t += 5) {
        script += std::to_string(t) + " tap-button Menu\n";
    }
    script += "250 quit\n";
    const Session first = Play(data, script, "follow");
    EXPECT_EQ(first.status, 0);
    EXPECT_TRUE(first.Logged("screen LevelSelection open"));
    EXPECT_NE(first.Button("Level-1-1"), "");
    for (int level = 2; level <= 10; ++level) {
        EXPECT_EQ(first.Button("Level-1-" + std::to_string(level)), "") << "1-" << level << " is locked on a fresh save";
    }
    ASSERT_FALSE(first.errors.empty());
    EXPECT_EQ(first.errors.front(), "[InputScript] tap-button Level-1-2 (line 3): no visible button with that id");
    ASSERT_EQ(first.results.size(), 1u);
    EXPECT_EQ(first.results[0].rfind("result level=1-1 difficulty=easy state=LevelCleared", 0), 0u) << first.results[0];
    // The screens in order: the main menu, level selection, the level cleared, and the main menu again.
    std::vector<std::string> screens;
    for (const std::string& line : first.uiLog) {
        if (line.rfind("screen ", 0) == 0 && line.find(" open") != std::string::npos) {
            screens.push_back(line);
        }
    }
    EXPECT_EQ(screens, (std::vector<std::string>{"screen Main open", "screen LevelSelection open", "screen LevelCleared open",
                                                 "screen Main open"}));
    EXPECT_EQ(TimesRun(data), 1);

    // The next start counts again, and the cleared level opened the next one.
    const Session second = Play(data, std::string(OPEN_LEVEL_SELECTION) + "8 quit\n", "");
    EXPECT_EQ(second.status, 0);
    EXPECT_NE(second.Button("Level-1-2"), "");
    EXPECT_EQ(second.Button("Level-1-3"), "");
    EXPECT_EQ(TimesRun(data), 2);
}

std::vector<std::string> OpenedScreens(const Session& session)
{
    std::vector<std::string> screens;
    for (const std::string& line : session.uiLog) {
        if (line.rfind("screen ", 0) == 0 && line.find(" open") != std::string::npos) {
            screens.push_back(line.substr(7, line.size() - 12));
        }
    }
    return screens;
}

// The "level_start" events of a run's analytics, as "W-L".
std::vector<std::string> StartedLevels(const TempFolder& data)
{
    std::vector<std::string> levels;
    if (!data.Exists("analytics.jsonl")) {
        return levels;
    }
    std::istringstream lines(data.ReadFile("analytics.jsonl"));
    for (std::string line; std::getline(lines, line);) {
        if (line.find("\"event\":\"level_start\"") == std::string::npos) {
            continue;
        }
        const auto number = [&line](const std::string& key) {
            const std::size_t at = line.find("\"" + key + "\":");
            return at == std::string::npos ? std::string("?") : std::to_string(std::stoi(line.substr(at + key.size() + 3)));
        };
        levels.push_back(number("worldId") + "-" + number("levelId"));
    }
    return levels;
}

TEST(Session, AClearedLevelGoesOnToTheNextAndThePausesQuitLeadsBackToTheMainMenu)
{
    // The bot clears 1-1 a little over a minute after it starts; Next is tapped until it is there, and
    // in 1-2 the back key pauses and Quit leaves for the main menu.
    TempFolder data;
    std::string script = std::string(OPEN_LEVEL_SELECTION) + "7.8 tap-button Level-1-1\n";
    for (int t = 80; t <= 140; ++t) {
        script += std::to_string(t) + " tap-button Next\n";
    }
    script += "141 key escape\n"
              "142.5 tap-button Quit\n"
              "150 quit\n";
    const Session session = Play(data, script, "follow");
    EXPECT_EQ(session.status, 0);
    EXPECT_EQ(OpenedScreens(session),
              (std::vector<std::string>{"Main", "LevelSelection", "LevelCleared", "Pause", "Main"}));
    EXPECT_NE(session.Button("Quit"), "") << "the pause menu lists its buttons";
    ASSERT_EQ(session.results.size(), 1u) << "1-2 was left, not ended";
    EXPECT_EQ(session.results[0].rfind("result level=1-1 difficulty=easy state=LevelCleared", 0), 0u) << session.results[0];
    EXPECT_EQ(StartedLevels(data), (std::vector<std::string>{"1-1", "1-2"}));
}

TEST(Session, ReturnThePadsXAndItsStartEachOpenLevelSelectionOnce)
{
    // Each change between the main menu and level selection is a fade out and a fade in of 0.7 s.
    TempFolder data;
    const Session session = Play(data,
                                 "0.5 pad-connect \"Xbox 360 Controller\"\n"
                                 "5.5 key return\n5.52 key return\n" // a double press opens it once
                                 "8 key escape\n"
                                 "10 pad x\n"
                                 "12.5 key escape\n"
                                 "14.5 pad start\n"
                                 "17 quit\n",
                                 "");
    EXPECT_EQ(session.status, 0);
    EXPECT_EQ(OpenedScreens(session), (std::vector<std::string>{"Main", "LevelSelection", "Main", "LevelSelection", "Main",
                                                                "LevelSelection"}));
}

TEST(Session, ReleasingOnTheWorldBarTravelsToThatWorld)
{
    // The bar of the five worlds, one unit each, lies 6.4 units below the middle: 120 pixels a unit at
    // 1080x1920, world 1 from 2.5 to 1.5 units left of the middle.
    TempFolder data;
    const Session session = Play(data, std::string(OPEN_LEVEL_SELECTION) +
                                           "7.5 tap 300 1730\n"  // the shown world's segment: nothing changes
                                           "8.5 tap 420 1730\n"  // world 2's segment
                                           "10 quit\n",
                                 "");
    EXPECT_EQ(session.status, 0);
    int worldTwoLists = 0;
    for (const std::string& line : session.uiLog) {
        worldTwoLists += line.rfind("button PreviousWorld ", 0) == 0 ? 1 : 0;
    }
    EXPECT_EQ(worldTwoLists, 1) << "one change, to world 2, after the second release only";
}

// A save on which every level of the first two worlds is cleared at Easy: the newest playable level is 3-1.
void SaveFirstTwoWorldsCleared(const TempFolder& data)
{
    {
        Runtime::Options options;
        options.resourceDir = KELVANE_DATA_DIR;
        options.persistentDataDir = data.path();
        Runtime run(options);
        DataManager& manager = *DataManager::instance();
        for (int world = 1; world <= 2; ++world) {
            for (int level = 1; level <= 10; ++level) {
                bool highscore = false;
                int previous = 0;
                manager.saveData().GetDataSlot(SettingsManager::Difficulty::Easy)
                    .SetLevelCleared(world, level, 3, 1000, 5, level == 1, highscore, previous);
            }
        }
        manager.saveData().rateData.UpdateStatus(RateData::RateStatus::Rated); // no prompt over the menus
        ASSERT_TRUE(manager.Save());
    }
    EventHandler::ClearAll();
}

int HideWorldSelectorTutorial(const TempFolder& data)
{
    Runtime::Options options;
    options.resourceDir = KELVANE_DATA_DIR;
    options.persistentDataDir = data.path();
    Runtime run(options);
    return run.preferences().GetInt(SettingsManager::PrefsKey_HideWorldSelectorTutorial, -1);
}

TEST(Session, TheHandsLessonEndsOnceThePlayerHasTravelledByTheBar)
{
    TempFolder data;
    SaveFirstTwoWorldsCleared(data);
    // Level selection opens on world 3, where the hand shows the bar after the menu has come in (about
    // 3.5 s in all); a release on world 1's segment (2.5 to 1.5 units left of the middle) travels there.
    const Session session = Play(data, std::string(OPEN_LEVEL_SELECTION) +
                                           "12 tap 300 1730\n"
                                           "14 quit\n",
                                 "");
    EXPECT_EQ(session.status, 0);
    EXPECT_NE(session.Button("Level-3-1"), "") << "it opens on the newest playable world";
    EXPECT_NE(session.Button("Level-1-10"), "") << "the release travelled to world 1";
    EXPECT_EQ(HideWorldSelectorTutorial(data), 1) << "the lesson is learnt: the hand stays away from now on";
}

} // namespace
} // namespace kelvane::test
