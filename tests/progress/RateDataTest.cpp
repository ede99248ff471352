/*
 * Checks when a player may be asked for a rating. World 1 level 10 must be cleared at some
 * difficulty, a wait that grows with each decline must have passed, and a rating or too many
 * declines end the asking for good. The fixture prepares a record that meets the first condition;
 * the tests then move the clock with AdvanceHours and give answers or set the counters directly.
 * Analytics events are collected on the way and compared at the end.
 */
#include <gtest/gtest.h>

#include "RecordFixture.h"
#include "progress/SaveData.h"

namespace kelvane::test {
namespace {

using S = RateData::RateStatus;

class RateDataTest : public RecordFixture {
protected:
    RateDataTest()
    {
        bool isHighscore = false;
        int previous = 0;
        // World 1 level 10 cleared at Easy only.
        record.GetDataSlot(Difficulty::Easy).SetLevelCleared(1, 10, 1, 100, 1, false, isHighscore, previous);
        // Nothing is cleared in this slot, so the Easy result alone has to be enough.
        record.GetDataSlot(Difficulty::Hard);
    }
    RateData& rate() { return record.rateData; }
    // The prompt shows now and the player answers.
    void ShowAndAnswer(RateData::RateStatus answer)
    {
        // The time is stamped before the answer, because the wait is counted from the showing.
        rate().UpdateRateMessageLastShownTime();
        rate().UpdateStatus(answer);
    }

    SaveData record;
};

TEST_F(RateDataTest, AsksOnlyOnceWorldOneLevelTenIsClearedAtAnyDifficulty)
{
    EXPECT_TRUE(record.CanAskUserToRateUs());
    SaveData fresh;
    EXPECT_FALSE(fresh.CanAskUserToRateUs());
    bool isHighscore = false;
    int previous = 0;
    // Level 9 is one short of the level required.
    fresh.GetDataSlot(Difficulty::Normal).SetLevelCleared(1, 9, 1, 100, 1, false, isHighscore, previous);
    EXPECT_FALSE(fresh.IsRateRequiredLevelCleared());
}

TEST_F(RateDataTest, WaitsGrowWithEachDeclineByTheKindOfTheLastAnswer)
{
    struct Case {
        int closed;
        int later;
        RateData::RateStatus last;
        double hours;
    };
    // After "ask later" the rows fit 12 hours times declines plus one, after a close 24 hours
    // times declines. Two of each therefore give 60 or 96 hours, depending on the last answer.
    for (const Case& c : {Case{0, 1, S::AskLater, 24}, Case{0, 2, S::AskLater, 36}, Case{1, 2, S::AskLater, 48},
                          Case{2, 2, S::AskLater, 60}, Case{1, 0, S::ClosedWindow, 24}, Case{2, 0, S::ClosedWindow, 48},
                          Case{3, 0, S::ClosedWindow, 72}, Case{2, 2, S::ClosedWindow, 96}}) {
        rate().timesClosed = c.closed;
        rate().timesAskLater = c.later;
        rate().status = c.last;
        // Restarts the wait at the current time, so hours from earlier rows do not count.
        rate().lastShownTimeTicks = ticks;
        EXPECT_DOUBLE_EQ(rate().GetMinimumWaitHours(), c.hours) << c.closed << "/" << c.later;
        // 36 seconds before the end the answer is still no; at exactly the full wait it is yes.
        AdvanceHours(c.hours - 0.01);
        EXPECT_FALSE(rate().CanAskUserToRateUs(record.dataSlots)) << c.closed << "/" << c.later;
        AdvanceHours(0.01);
        EXPECT_TRUE(rate().CanAskUserToRateUs(record.dataSlots)) << c.closed << "/" << c.later;
    }
}

TEST_F(RateDataTest, AfterTheFourthCloseOrTheFifthDeclineItNeverAsksAgain)
{
    for (int i = 0; i < 4; ++i) {
        ShowAndAnswer(RateData::RateStatus::ClosedWindow);
    }
    // Far beyond any wait in the table above, so a refusal can only come from the limit.
    AdvanceHours(10'000);
    EXPECT_FALSE(record.CanAskUserToRateUs());

    rate() = RateData{};
    // Four declines with only two closes stay under both limits; the fifth reaches the total.
    for (S answer : {S::AskLater, S::ClosedWindow, S::AskLater, S::ClosedWindow}) {
        ShowAndAnswer(answer);
    }
    AdvanceHours(10'000);
    EXPECT_TRUE(record.CanAskUserToRateUs());
    ShowAndAnswer(S::AskLater);
    AdvanceHours(10'000);
    EXPECT_FALSE(record.CanAskUserToRateUs());
}

TEST_F(RateDataTest, RatedNeverAsksAgain)
{
    rate().SetRatedByExternalEvent();
    EXPECT_FALSE(record.CanAskUserToRateUs());
    // A rating made elsewhere changes the status without sending an event.
    EXPECT_TRUE(events.empty());
}

TEST_F(RateDataTest, EachAnswerSendsItsEventWithTheCountersAfterIt)
{
    rate().UpdateRateMessageLastShownTime();
    EXPECT_EQ(rate().GetRateMessageLastShownTime(), ticks);
    rate().UpdateStatus(S::AskLater);
    rate().UpdateStatus(S::ClosedWindow);
    rate().UpdateStatus(S::Rated);
    rate().UpdateStatus(S::None);
    // The showing and three answers send one event each; None sends nothing.
    ASSERT_EQ(events.size(), 4u);
    using P = ProgressLinks::AnalyticsParameters;
    EXPECT_EQ(events[0].name, "RateUsMessageDisplay");
    EXPECT_EQ(events[0].parameters, (P{{"timesDisplayed", 1}, {"timesDeclined", 0}, {"timesClosed", 0}, {"timesAskLater", 0}}));
    EXPECT_EQ(events[1].name, "RateUsMessageAskLater");
    EXPECT_EQ(events[1].parameters, (P{{"timesDisplayed", 1}, {"timesDeclined", 1}, {"timesClosed", 0}, {"timesAskLater", 1}}));
    EXPECT_EQ(events[2].name, "RateUsMessageClose");
    EXPECT_EQ(events[2].parameters, (P{{"timesDisplayed", 2}, {"timesDeclined", 2}, {"timesClosed", 1}, {"timesAskLater", 1}}));
    EXPECT_EQ(events[3].name, "RateUsMessageAccept");
    // timesDisplayed follows the declines, not the showings: the prompt was shown once, yet two
    // declines and the acceptance make 3.
    EXPECT_EQ(events[3].parameters, (P{{"timesDisplayed", 3}, {"timesDeclined", 2}, {"timesClosed", 1}, {"timesAskLater", 1}}));
    // One "ask later" and one close; accepting adds nothing.
    EXPECT_EQ(rate().GetTimesPostponed(), 2);
}

} // namespace
} // namespace kelvane::test
