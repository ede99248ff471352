/*
 * Checks the save record on its own: what its methods do to coins, clears, upgrades and the slots
 * per difficulty, and how it turns into JSON text and back. A test builds a fresh record or parses
 * one with FromJson, changes it, then reads its fields or the written text. Except in the device
 * clock test, time is the fixture's ticks, which stand still until AdvanceHours moves them, so
 * play time can be compared exactly.
 */
#include <gtest/gtest.h>

#include <limits>

#include "RecordFixture.h"
#include "platform/objects/Clock.h"
#include "progress/SaveData.h"

namespace kelvane::test {
namespace {

class SaveDataTest : public RecordFixture {};

TEST_F(SaveDataTest, CoinsRefuseBadAmountsAndPricesAndCountWhatComesIn)
{
    SaveData record;
    record.AddCoins(0, SaveData::CoinsSource::LevelCleared);
    record.AddCoins(-5, SaveData::CoinsSource::LevelCleared);
    EXPECT_EQ(record.GetCoins(), 0);
    record.AddCoins(120, SaveData::CoinsSource::LevelCleared);
    record.AddCoins(30, static_cast<SaveData::CoinsSource>(7)); // balance grows, the total does not
    EXPECT_EQ(record.GetCoins(), 150);
    EXPECT_EQ(record.GetTotalCoinsGained(SaveData::CoinsSource::LevelCleared), 120);

    EXPECT_FALSE(record.SpendCoins(0));
    EXPECT_FALSE(record.SpendCoins(151));
    EXPECT_TRUE(record.SpendCoins(150));
    EXPECT_EQ(record.GetCoins(), 0);
    EXPECT_EQ(record.totalCoinsSpent, 150);
    // The whole log is compared in order, so this also shows which refusals are silent: adding 0
    // coins and spending 151 out of 150 leave no line, while -5 and a price of 0 do.
    EXPECT_EQ(log.Texts(), (std::vector<std::string>{"[AddCoins] Invalid amount: -5", "[AddCoins] Unknown coin source",
                                                     "[SpendCoins] Invalid price: 0"}));
}

TEST_F(SaveDataTest, WritesEveryFieldInOrderAsCompactJson)
{
    SaveData record;
    record.saveTimeTicks = 639'090'977'660'000'000;
    record.totalBricksDestroyed = 5'000'000'000; // beyond 32 bits
    record.AddCoins(7, SaveData::CoinsSource::LevelCleared);
    record.GetPurchasedUpgrade(UpgradeTypes::ExtraLife, true)->level = 1;
    bool isHighscore = false;
    int previous = 0;
    // World 1, level 3, with 2 stars, score 900 and combo 4. The slot leaves the record's own
    // totals alone: totalLevelsCleared and maxCombo are still 0 in the text below.
    record.GetDataSlot(Difficulty::Hard).SetLevelCleared(1, 3, 2, 900, 4, true, isHighscore, previous);
    record.rateData.UpdateStatus(RateData::RateStatus::AskLater);
    // Compared as exact text: the key order, the missing spaces and the enums written as numbers
    // are part of the format. Renumbering Difficulty, UpgradeTypes or RateStatus would change what
    // existing saves mean.
    EXPECT_EQ(record.ToJson(),
              "{\"saveTimeTicks\":639090977660000000,\"totalPlayingTimeTicks\":0,\"coins\":7,"
              "\"totalCoinsGainedPlaying\":7,\"totalCoinsSpent\":0,\"totalLevelsCleared\":0,"
              "\"totalBricksDestroyed\":5000000000,\"maxCombo\":0,\"purchasedUpgrades\":[{\"type\":9,\"level\":1}],"
              "\"dataSlots\":[{\"difficulty\":2,\"worlds\":[{\"id\":1,\"levels\":[{\"id\":3,\"stars\":2,"
              "\"highscore\":900,\"maxCombo\":4,\"isPerfect\":true}]}]}],\"rateData\":{\"lastShownTimeTicks\":0,"
              "\"timesClosed\":0,\"timesAskLater\":1,\"status\":2}}");

    const auto back = SaveData::FromJson(record.ToJson());
    ASSERT_TRUE(back.record);
    // Comparing the texts covers the fields without naming them: a non-zero value that the reader
    // dropped would come back as its default and change the text.
    EXPECT_EQ(back.record->ToJson(), record.ToJson());
}

TEST_F(SaveDataTest, ReadingIgnoresUnknownKeysAndDefaultsMissingOnes)
{
    const auto parsed = SaveData::FromJson(
        R"({"coins":12,"futureFeature":{"x":[1,2]},"dataSlots":[{"difficulty":1,"worlds":[{"id":1,"levels":[{"id":1,"stars":3}]}]}]})");
    ASSERT_TRUE(parsed.record);
    const SaveData& record = *parsed.record;
    EXPECT_EQ(record.coins, 12);
    EXPECT_EQ(record.totalLevelsCleared, 0);
    EXPECT_EQ(record.rateData.status, RateData::RateStatus::None);
    EXPECT_EQ(record.rateData.timesClosed, 0);
    ASSERT_EQ(record.dataSlots.size(), 1u);
    EXPECT_EQ(record.dataSlots[0].GetWorldLevel(1, 1)->stars, 3);
    EXPECT_EQ(record.dataSlots[0].GetWorldLevel(1, 1)->highscore, 0);
}

TEST_F(SaveDataTest, RefusesTextThatIsNotARecordAndSaysWhy)
{
    struct Case {
        const char* json;
        SaveData::ParseError error;
    };
    // The first two are not JSON. The rest parse as JSON but have the wrong shape or type, or a
    // number out of range: 3000000000 is above the 32-bit maximum of 2147483647, so the text is
    // refused instead of the amount being cut down.
    for (const Case& c : {Case{"{\"coins\":", SaveData::ParseError::JsonFormat},
                          Case{"not json", SaveData::ParseError::JsonFormat},
                          Case{"[1,2]", SaveData::ParseError::Other},
                          Case{"{\"coins\":\"many\"}", SaveData::ParseError::Other},
                          Case{"{\"coins\":3000000000}", SaveData::ParseError::Other},
                          Case{"{\"dataSlots\":{}}", SaveData::ParseError::Other},
                          Case{"{\"rateData\":[]}", SaveData::ParseError::Other}}) {
        const auto parsed = SaveData::FromJson(c.json);
        EXPECT_FALSE(parsed.record) << c.json;
        EXPECT_EQ(parsed.error, c.error) << c.json;
        EXPECT_FALSE(parsed.message.empty()) << c.json;
    }
}

TEST_F(SaveDataTest, PlayTimeCountsFromCreationAndFoldsInAtEachSave)
{
    SaveData record; // made at `ticks`
    AdvanceHours(1.5);
    EXPECT_EQ(record.GetTotalPlayingTime(), static_cast<std::int64_t>(1.5 * Clock::TICKS_PER_HOUR));
    record.PreSave();
    EXPECT_EQ(record.saveTimeTicks, ticks);
    EXPECT_EQ(record.totalPlayingTimeTicks, static_cast<std::int64_t>(1.5 * Clock::TICKS_PER_HOUR));
    // Saving also restarts the count: 1.5 hours are already folded in, so the next save adds 0.5
    // and gives 2. Counting from creation again would give 1.5 + 2 = 3.5.
    AdvanceHours(0.5);
    record.PreSave();
    EXPECT_EQ(record.totalPlayingTimeTicks, 2 * Clock::TICKS_PER_HOUR);
    EXPECT_EQ(record.GetSaveTime(), ticks);
}

TEST_F(SaveDataTest, TheDeviceClockIsTheDefault)
{
    // With no clock linked, Now falls back to the device's own.
    ProgressLinks::Current().now = nullptr;
    const std::int64_t now = ProgressLinks::Now();
    // Some time after 2020 and before 2100, whatever the time zone.
    EXPECT_GT(now, Clock::UNIX_EPOCH_TICKS + 50LL * 365 * 24 * Clock::TICKS_PER_HOUR);
    // 130 * 365 days leave out the leap days, so this bound lies about a month before 2100.
    EXPECT_LT(now, Clock::UNIX_EPOCH_TICKS + 130LL * 365 * 24 * Clock::TICKS_PER_HOUR);
    EXPECT_EQ(Clock::FormatTicksCompact(639'090'977'660'000'000), "20260314-150926");
}

TEST_F(SaveDataTest, LevelClearsAddUpAndKeepTheBestCombo)
{
    SaveData record;
    record.OnLevelCleared(40, 12);
    record.OnLevelCleared(25, 7);
    EXPECT_EQ(record.totalLevelsCleared, 2);
    EXPECT_EQ(record.totalBricksDestroyed, 65);
    EXPECT_EQ(record.maxCombo, 12);
}

TEST_F(SaveDataTest, CountersNearTheirMaximumStopThereInsteadOfWrapping)
{
    constexpr std::int64_t MAX64 = std::numeric_limits<std::int64_t>::max();
    constexpr int MAX32 = std::numeric_limits<int>::max();
    auto parsed = SaveData::FromJson("{\"totalBricksDestroyed\":" + std::to_string(MAX64 - 10) +
                                     ",\"totalPlayingTimeTicks\":" + std::to_string(MAX64 - 5) +
                                     ",\"totalLevelsCleared\":" + std::to_string(MAX32) +
                                     ",\"rateData\":{\"timesClosed\":" + std::to_string(MAX32) +
                                     ",\"timesAskLater\":" + std::to_string(MAX32) + ",\"lastShownTimeTicks\":" +
                                     std::to_string(std::numeric_limits<std::int64_t>::min()) + "}}");
    ASSERT_TRUE(parsed.record);
    SaveData& record = *parsed.record;
    // The bricks are 10 below the maximum, so adding 40 would wrap to a negative number; the sum
    // is held at MAX64 instead. The level count is already full and stays as it is.
    record.OnLevelCleared(40, 3);
    EXPECT_EQ(record.totalBricksDestroyed, MAX64);
    EXPECT_EQ(record.totalLevelsCleared, MAX32);
    // Two hours are far more than the 5 ticks left, so both the running total and the saved one
    // must stop at MAX64.
    AdvanceHours(2.0);
    EXPECT_EQ(record.GetTotalPlayingTime(), MAX64);
    record.PreSave();
    EXPECT_EQ(record.totalPlayingTimeTicks, MAX64);

    // The rate prompt's sums and counts.
    EXPECT_EQ(record.rateData.GetTimesPostponed(), MAX32);
    EXPECT_GT(record.rateData.GetMinimumWaitHours(), 24.0);
    record.rateData.UpdateStatus(RateData::RateStatus::ClosedWindow);
    EXPECT_EQ(record.rateData.timesClosed, MAX32);
    ASSERT_FALSE(events.empty());
    EXPECT_EQ(events.back().parameters[0].second, MAX32); // timesDisplayed
    EXPECT_FALSE(record.CanAskUserToRateUs());
    // The stopped values must still be in the range the reader accepts, or the record could not be
    // loaded again.
    ASSERT_TRUE(SaveData::FromJson(record.ToJson()).record);

    // Shown at the earliest time a record can hold: ages ago, so the prompt may come again.
    auto asked = SaveData::FromJson(
        R"({"dataSlots":[{"difficulty":0,"worlds":[{"id":1,"levels":[{"id":10,"stars":1}]}]}],)"
        R"("rateData":{"lastShownTimeTicks":-9223372036854775808,"timesAskLater":1,"status":2}})");
    ASSERT_TRUE(asked.record);
    // Now minus the smallest 64-bit value does not fit in 64 bits. If it wrapped, the elapsed time
    // would be negative and the last prompt would seem to lie in the future.
    EXPECT_TRUE(asked.record->CanAskUserToRateUs());
}

TEST_F(SaveDataTest, UpgradesAreFoundOrMadeOnRequest)
{
    SaveData record;
    EXPECT_EQ(record.GetPurchasedUpgrade(UpgradeTypes::LaserAmmo, false), nullptr);
    EXPECT_FALSE(record.IsUpgradePurchased(UpgradeTypes::LaserAmmo));
    record.GetPurchasedUpgrade(UpgradeTypes::LaserAmmo, true);
    EXPECT_FALSE(record.IsUpgradePurchased(UpgradeTypes::LaserAmmo)); // level 0 is not bought
    // Finds the entry made above, at level 0, rather than adding a second one, hence the size of
    // 1.
    record.GetPurchasedUpgrade(UpgradeTypes::LaserAmmo, true)->level = 3;
    EXPECT_EQ(record.purchasedUpgrades.size(), 1u);
    EXPECT_EQ(record.GetPurchasedUpgradeLevel(UpgradeTypes::LaserAmmo), 3);
    EXPECT_TRUE(record.IsUpgradePurchased(UpgradeTypes::LaserAmmo));
}

TEST_F(SaveDataTest, SlotsFollowTheDifficultyAndAreMadeOnFirstUse)
{
    SaveData record;
    SetDifficulty(Difficulty::Normal);
    // Without an argument the slot is that of the settings' current difficulty, so SetDifficulty
    // has to come first; the fixture starts on Easy.
    DataSlot& normal = record.GetDataSlot();
    EXPECT_EQ(normal.difficulty, Difficulty::Normal);
    EXPECT_EQ(normal.GetNewestUnplayedLevel(), (DataSlot::LevelID{1, 1}));
    EXPECT_EQ(&record.GetDataSlot(Difficulty::Normal), &normal);
    EXPECT_EQ(record.dataSlots.size(), 1u);
}

TEST_F(SaveDataTest, AllStarsNeedsEveryDifficultyAndMakesTheMissingSlots)
{
    // One world with one level, so 3 stars are the full set on one difficulty, and 9 over the
    // three.
    UseCatalogue({1});
    SaveData record;
    bool isHighscore = false;
    int previous = 0;
    for (Difficulty d : {Difficulty::Easy, Difficulty::Normal}) {
        record.GetDataSlot(d).SetLevelCleared(1, 1, 3, 100, 1, false, isHighscore, previous);
    }
    // A question with a side effect: asking makes the empty Hard slot, which the next lines look
    // for.
    EXPECT_FALSE(record.AreAllStarsAcquired(false));
    ASSERT_EQ(record.dataSlots.size(), 3u);
    EXPECT_EQ(record.dataSlots[2].difficulty, Difficulty::Hard);
    EXPECT_TRUE(record.dataSlots[2].worlds.empty());
    record.GetDataSlot(Difficulty::Hard).SetLevelCleared(1, 1, 3, 100, 1, false, isHighscore, previous);
    EXPECT_TRUE(record.AreAllStarsAcquired(false));
    // Passing true asks for more than stars: the clears were stored with isPerfect false, and the
    // same record now fails.
    EXPECT_FALSE(record.AreAllStarsAcquired(true));
    EXPECT_EQ(record.GetStarsAcquiredAll(false), 9);
    EXPECT_EQ(record.GetTotalHighscoreAll(), 300);
}

} // namespace
} // namespace kelvane::test
