/*
 * Plays the real game headless with a built-in bot until it ends, and checks the one result line
 * each run reports. EveryLevel expands the level catalogue into one case per level and difficulty;
 * each case passes through Play, which runs a Game over its own data folder and collects what the
 * game's callback is given. The "follow" bot has to clear each of them, while an idle one has to
 * lose the first level.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "TempFolder.h"
#include "app/CommandLine.h"
#include "app/Game.h"
#include "foundation/EventHandler.h"
#include "platform/storage/FileStorage.h"
#include "progress/LevelData.h"

namespace kelvane::test {
namespace {

struct Played {
    int status = -1;
    std::vector<std::string> results;
};

// One headless run of the game with the built-in player, as `kelvane --headless --level W-L
// --difficulty D --bot B --exit-on-gameover --max-seconds 600 --seed 1` makes it.
Played Play(int world, int level, const std::string& difficulty, const std::string& bot)
{
    TempFolder data;
    CommandLine options;
    options.headless = true;
    options.level = std::make_pair(world, level);
    options.difficulty = difficulty;
    options.bot = bot;
    options.exitOnGameOver = true;
    options.maxSeconds = 600.0;
    options.dataDir = data.path();
    Played played;
    {
        // The callback writes into played, so played is declared outside the block and outlives
        // the game.
        Game game(options, [&played](const std::string& line) { played.results.push_back(line); });
        played.status = game.Run();
    }
    // Handlers are held statically, so they outlast the game; without this the next run in the
    // same process would start with the ones left by this run. It comes after the block so that
    // the game is already gone.
    EventHandler::ClearAll();
    return played;
}

struct LevelCase {
    int world;
    int level;
    const char* difficulty;
};

// Every level of the shipped catalogue, at every difficulty.
std::vector<LevelCase> EveryLevel()
{
    std::string error;
    // A file that cannot be read is handed on as empty text, so reading and parsing share the one
    // check below.
    const auto catalogue = LevelData::Parse(FileStorage::ReadPath(KELVANE_SOURCE_DIR "/data/levels.json").value_or(""), &error);
    std::vector<LevelCase> cases;
    if (!catalogue) {
        ADD_FAILURE() << "the shipped catalogue does not parse: " << error;
        return cases;
    }
    for (const char* difficulty : {"easy", "normal", "hard"}) {
        for (const LevelData::LevelID& id : catalogue->GetAllLevels()) {
            cases.push_back({id.worldId, id.levelId, difficulty});
        }
    }
    return cases;
}

class WholeLevel : public ::testing::TestWithParam<LevelCase> {};

TEST_P(WholeLevel, TheBotClearsItWithinTenMinutes)
{
    const LevelCase c = GetParam();
    const Played played = Play(c.world, c.level, c.difficulty, "follow");
    EXPECT_EQ(played.status, 0);
    // An assertion that stops the test, because results[0] is read next; the list is empty when
    // the time limit ends the run first.
    ASSERT_EQ(played.results.size(), 1u) << "no result within 10 simulated minutes";
    const std::string& line = played.results[0];
    // rfind from position 0 tests for a prefix, so the figures after the state are free to vary.
    // For level 2 of world 1 on hard the line must begin "result level=1-2 difficulty=hard
    // state=LevelCleared ".
    EXPECT_EQ(line.rfind("result level=" + std::to_string(c.world) + "-" + std::to_string(c.level) +
                             " difficulty=" + c.difficulty + " state=LevelCleared ",
                         0),
              0u)
        << line;
}

INSTANTIATE_TEST_SUITE_P(EveryWorld, WholeLevel, ::testing::ValuesIn(EveryLevel()),
                         [](const ::testing::TestParamInfo<LevelCase>& test) {
                             // Test names must be unique and hold only letters, digits and
                             // underscores, so level 2 of world 1 on hard becomes W1L2_hard.
                             return "W" + std::to_string(test.param.world) + "L" + std::to_string(test.param.level) +
                                    "_" + test.param.difficulty;
                         });

TEST(WholeLevelIdle, AnIdleBotFailsAfterTheSecondBallIsLost)
{
    const Played played = Play(1, 1, "normal", "idle");
    EXPECT_EQ(played.status, 0);
    ASSERT_EQ(played.results.size(), 1u);
    EXPECT_EQ(played.results[0].rfind("result level=1-1 difficulty=normal state=LevelFailed ", 0), 0u)
        << played.results[0];
    EXPECT_NE(played.results[0].find(" lives=0 "), std::string::npos) << played.results[0];
}

} // namespace
} // namespace kelvane::test
