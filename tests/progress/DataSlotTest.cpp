/*
 * Checks what a DataSlot keeps of level results and what it derives from them: highscores, locks,
 * star totals and the next level to play. The tests share one slot, awakened in the fixture's
 * constructor, and mostly fill it through Clear; two of them add raw entries instead, to reach
 * states such as five stars or a duplicate level. Derived answers also depend on the current
 * catalogue, so a test that swaps the catalogue calls OnAwake again before asking. Refused or
 * ignored data is checked by its log text as well as by the result.
 */
#include <gtest/gtest.h>

#include "RecordFixture.h"
#include "progress/DataSlot.h"

namespace kelvane::test {
namespace {

class DataSlotTest : public RecordFixture {
protected:
    DataSlotTest() { slot.OnAwake(); }

    struct Outcome {
        bool isHighscore = false;
        int previousHighscore = 0;
    };
    // Perfect comes before combo here, while SetLevelCleared takes combo first, so the two are
    // swapped in the call below.
    Outcome Clear(int world, int level, int stars, int score, bool perfect = false, int combo = 1)
    {
        Outcome outcome;
        slot.SetLevelCleared(world, level, stars, score, combo, perfect, outcome.isHighscore, outcome.previousHighscore);
        return outcome;
    }

    DataSlot slot;
};

TEST_F(DataSlotTest, OnlyAHigherScoreIsANewHighscoreAndThePreviousIsAlwaysReported)
{
    // A first result has nothing to beat, so it is no highscore even with 1000 points, and the
    // previous score reads 0.
    const Outcome first = Clear(1, 1, 2, 1000);
    EXPECT_FALSE(first.isHighscore);
    EXPECT_EQ(first.previousHighscore, 0);

    const Outcome equal = Clear(1, 1, 1, 1000);
    EXPECT_FALSE(equal.isHighscore);
    EXPECT_EQ(equal.previousHighscore, 1000);

    const Outcome lower = Clear(1, 1, 3, 600, false, 9);
    EXPECT_FALSE(lower.isHighscore);
    EXPECT_EQ(lower.previousHighscore, 1000);
    const DataSlot::Level* level = slot.GetWorldLevel(1, 1);
    EXPECT_EQ(level->highscore, 1000);
    EXPECT_EQ(level->stars, 3);   // the best of each value is kept on its own
    EXPECT_EQ(level->maxCombo, 9);

    const Outcome higher = Clear(1, 1, 1, 1001);
    EXPECT_TRUE(higher.isHighscore);
    EXPECT_EQ(higher.previousHighscore, 1000);
    EXPECT_EQ(slot.GetWorldLevel(1, 1)->highscore, 1001);
    // Four clears of the same level update one entry and do not append new ones.
    EXPECT_EQ(slot.worlds.size(), 1u);
    EXPECT_EQ(slot.worlds[0].levels.size(), 1u);
}

TEST_F(DataSlotTest, APerfectMarkIsKeptOnceEarned)
{
    Clear(1, 4, 3, 500, true);
    Clear(1, 4, 1, 200, false);
    EXPECT_TRUE(slot.GetWorldLevel(1, 4)->isPerfect);
    Clear(1, 5, 2, 200, false);
    Clear(1, 5, 3, 300, true);
    EXPECT_TRUE(slot.GetWorldLevel(1, 5)->isPerfect);
}

TEST_F(DataSlotTest, LocksOpenThroughTheLastLevelOfThePreviousWorld)
{
    EXPECT_FALSE(slot.IsLevelLocked(1, 1)); // the first level of the catalogue
    EXPECT_TRUE(slot.IsLevelLocked(1, 2));
    Clear(1, 1, 1, 10);
    EXPECT_FALSE(slot.IsLevelLocked(1, 2));
    EXPECT_TRUE(slot.IsLevelLocked(1, 3));
    EXPECT_TRUE(slot.IsLevelLocked(2, 1));
    Clear(1, 10, 1, 10); // world 1's last level opens world 2's first, even out of order
    EXPECT_FALSE(slot.IsLevelLocked(2, 1));
    EXPECT_TRUE(slot.IsLevelLocked(2, 2));
    EXPECT_TRUE(log.Lines().empty());
}

TEST_F(DataSlotTest, ALevelWithNoPredecessorThatIsNotTheFirstIsLocked)
{
    // World 7 has no predecessor in the catalogue, so the answer falls back to locked and an error
    // is logged.
    EXPECT_TRUE(slot.IsLevelLocked(7, 1));
    EXPECT_EQ(log.Texts(), (std::vector<std::string>{
                               "Error! Previous level not found, but this is not the first level of the first world "
                               "(there must be a previous level). worldId:7 levelId:1"}));
}

TEST_F(DataSlotTest, NewestUnplayedLevelIsTheFirstWithoutAResult)
{
    UseCatalogue({2, 1});
    slot.OnAwake();
    EXPECT_EQ(slot.GetNewestUnplayedLevel(), (DataSlot::LevelID{1, 1}));
    Clear(1, 2, 1, 10);
    EXPECT_EQ(slot.GetNewestUnplayedLevel(), (DataSlot::LevelID{1, 1}));
    Clear(1, 1, 1, 10);
    EXPECT_EQ(slot.GetNewestUnplayedLevel(), (DataSlot::LevelID{2, 1}));
    Clear(2, 1, 1, 10);
    // With every level played, the answer names the last world with -1 as its level.
    EXPECT_EQ(slot.GetNewestUnplayedLevel(), (DataSlot::LevelID{2, -1}));
}

TEST_F(DataSlotTest, StarTotalsCapAtThreeAndIgnoreLevelsTheCatalogueLacks)
{
    slot.worlds.push_back({1, {{1, 5, 100, 0, true}, {2, 2, 50, 0, false}}});
    slot.worlds.push_back({9, {{1, 3, 999, 0, true}}});
    // Five stars count as three, so 3 + 2 gives 5; the perfect total takes the first level alone
    // and gives 3.
    EXPECT_EQ(slot.GetStarsAcquired(false), 5);
    EXPECT_EQ(slot.GetStarsAcquired(true), 3);
    EXPECT_EQ(slot.GetTotalHighscore(), 150);
    const std::string ignored =
        "[GetStarsAcquired] Warning: Savedata found for level 9-1, but this level doesn't exist. Ignoring data.";
    // Each of the three totals meets world 9 once and logs the same text, the highscore total
    // included.
    EXPECT_EQ(log.Texts(), (std::vector<std::string>{ignored, ignored, ignored}));
}

TEST_F(DataSlotTest, ADuplicateLevelEntryIsRefused)
{
    DataSlot::World world{2, {}};
    world.AddLevel({4, 1, 10, 0, false});
    world.AddLevel({4, 3, 90, 0, true});
    ASSERT_EQ(world.levels.size(), 1u);
    // The refused entry had more stars, yet the first one stays unchanged: AddLevel does not
    // merge.
    EXPECT_EQ(world.levels[0].stars, 1);
    EXPECT_EQ(log.Texts(), (std::vector<std::string>{"[AddLevel] ERROR! World:2 Level:4 already exists."}));
}

TEST_F(DataSlotTest, AnEmptyCatalogueGivesSafeAnswers)
{
    ProgressLinks::Current().catalogue = std::make_shared<ProgressCatalogue>();
    slot.OnAwake();
    EXPECT_EQ(slot.GetNewestUnplayedLevel(), (DataSlot::LevelID{0, 0}));
    // Zero stars out of zero does not count as having them all.
    EXPECT_FALSE(slot.AreAllStarsAcquired(false));
    EXPECT_EQ(slot.GetStarsAcquired(false), 0);
    Clear(1, 1, 3, 100);
    EXPECT_EQ(slot.GetNewestUnplayedLevel(), (DataSlot::LevelID{0, 0}));
    EXPECT_FALSE(slot.IsLevelLocked(1, 1)); // it has a result
}

} // namespace
} // namespace kelvane::test
