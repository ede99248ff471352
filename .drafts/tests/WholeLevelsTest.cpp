/*
 * Plays whole levels headless through the real Game class and checks the result line each run
 * reports. Play sets up one run in a fresh data folder and returns its exit status and lines; the
 * tests then search those lines for the state and level they expect.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "app/CommandLine.h"
#include "app/Game.h"
#include "foundation/EventHandler.h"

namespace kelvane::test {
namespace {

struct Played {
    int status = -1;
    std::vector<std::string> results;
};

// One headless run of the game with the built-in player, as `kelvane --headless --level W-L
// --difficulty D --bot B --exit-on-gameover --max-seconds 600` would make it.
Played Play(int world, int level, const std::string& difficulty, const std::string& bot)
{
    const std::filesystem::path dataDir = std::filesystem::path(::testing::TempDir()) / "kelvane-whole-levels";
    // Saves and preferences of the previous run are removed. The folder is shared, so two runs
    // must not overlap.
    std::filesystem::remove_all(dataDir);
    CommandLine options;
    options.headless = true;
    options.level = std::make_pair(world, level);
    options.difficulty = difficulty;
    options.bot = bot;
    options.exitOnGameOver = true;
    // Reaching this limit also ends with status 0, so the status alone does not prove that the
    // level was finished; the number of result lines does.
    options.maxSeconds = 600.0;
    options.dataDir = dataDir.string();
    Played played;
    {
        // The writer holds a reference to played, which therefore has to outlive the game. The
        // inner block destroys the game before the event handlers are cleared.
        Game game(options, [&played](const std::string& line) { played.results.push_back(line); });
        played.status = game.Run();
    }
    EventHandler::ClearAll();
    return played;
}

TEST(WholeLevels, TheBotClearsEveryLevelOfTheFirstTwoWorldsAtEveryDifficulty)
{
    for (const char* difficulty : {"easy", "normal", "hard"}) {
        for (int world = 1; world <= 2; ++world) {
            for (int level = 1; level <= 10; ++level) {
                const Played played = Play(world, level, difficulty, "follow");
                const std::string name = std::to_string(world) + "-" + std::to_string(level) + " " + difficulty;
                EXPECT_EQ(played.status, 0) << name;
                // An assertion, since the next checks read results[0]. A failure here ends the
                // whole test, not just this level.
                ASSERT_EQ(played.results.size(), 1u) << name << ": no result within 10 minutes";
                EXPECT_NE(played.results[0].find("state=LevelCleared"), std::string::npos) << played.results[0];
                // Level and difficulty are matched as one piece: "level=1-1" alone would also be
                // found in "level=1-10".
                EXPECT_NE(played.results[0].find("level=" + std::to_string(world) + "-" + std::to_string(level) +
                                                 " difficulty=" + difficulty),
                          std::string::npos)
                    << played.results[0];
            }
        }
    }
}

TEST(WholeLevels, AnIdleBotLosesBothBalls)
{
    const Played played = Play(1, 1, "normal", "idle");
    ASSERT_EQ(played.results.size(), 1u);
    EXPECT_NE(played.results[0].find("state=LevelFailed"), std::string::npos) << played.results[0];
    EXPECT_NE(played.results[0].find("lives=0"), std::string::npos) << played.results[0];
}

} // namespace
} // namespace kelvane::test
