/*
 * Checks the speed that all balls share: its limits per difficulty, its growth with each fixed
 * step, and the animated change to either limit. ApplyDifficulty comes first and needs the step
 * length, OnLaunch then sets the start speed or keeps the current one, and FixedStep raises it
 * while a ball moves. A running change takes the place of this growth and is advanced separately
 * through AdvanceChange.
 */
#include <gtest/gtest.h>

#include "play/BallSpeed.h"

namespace kelvane {
namespace {

constexpr float STEP = 1.0f / 60.0f;

// One row of expected values per difficulty; the multiplier scales the two speeds up and the time
// to the maximum down.
struct DifficultyCase {
    int difficulty;
    float multiplier;
    float start;
    float max;
    float secondsToMax;
};

class BallSpeedByDifficulty : public ::testing::TestWithParam<DifficultyCase> {};

TEST_P(BallSpeedByDifficulty, TablesAndTimeToMaximum)
{
    const DifficultyCase c = GetParam();
    BallSpeed speed;
    speed.ApplyDifficulty(c.difficulty, STEP);
    EXPECT_NEAR(speed.difficultyMultiplier(), c.multiplier, 1e-5f);
    EXPECT_NEAR(speed.startSpeed(), c.start, 1e-4f);
    EXPECT_NEAR(speed.maxSpeed(), c.max, 1e-4f);
    EXPECT_NEAR(speed.secondsToMaxSpeed(), c.secondsToMax, 1e-3f);

    speed.OnLaunch(false);
    EXPECT_EQ(speed.speed(), speed.startSpeed());
    int steps = 0;
    // At most about 6000 steps are needed, 100 s * 60; the limit only ends a speed that doesn't
    // reach the maximum.
    while (!speed.IsHighSpeed() && steps < 100000) {
        speed.FixedStep(true);
        ++steps;
    }
    EXPECT_NEAR(steps * STEP, c.secondsToMax, 0.05f);
    // Exact equality: the last step must stop at the maximum and not overshoot it.
    EXPECT_EQ(speed.speed(), speed.maxSpeed());
    EXPECT_EQ(speed.Rate(), BallSpeed::SPEED_RATE_MAX);
}

INSTANTIATE_TEST_SUITE_P(All, BallSpeedByDifficulty,
                         ::testing::Values(DifficultyCase{0, 0.7500018f, 5.2500129f, 13.125032f, 99.999756f},
                                           DifficultyCase{1, 1.0f, 7.0f, 17.5f, 75.0f},
                                           DifficultyCase{2, 1.33333f, 9.33331f, 23.333275f, 56.250137f}));

TEST(BallSpeed, GrowsOnlyWhileABallMoves)
{
    BallSpeed speed;
    speed.ApplyDifficulty(1, STEP);
    speed.OnLaunch(false);
    for (int i = 0; i < 600; ++i) {
        speed.FixedStep(false);
    }
    EXPECT_EQ(speed.speed(), 7.0f);
    speed.FixedStep(true);
    // The range of 10.5 is spread over 75 s * 60 = 4500 steps, about 0.0023 each.
    EXPECT_NEAR(speed.speed(), 7.0f + 10.5f / 4500.0f, 1e-6f);
}

TEST(BallSpeed, MagnetRelaunchKeepsSpeedFreshBallResetsIt)
{
    BallSpeed speed;
    speed.ApplyDifficulty(1, STEP);
    speed.OnLaunch(false);
    // 1200 steps add 1200 * 10.5 / 4500 = 2.8, which takes the speed to about 9.8.
    for (int i = 0; i < 1200; ++i) {
        speed.FixedStep(true);
    }
    const float reached = speed.speed();
    ASSERT_GT(reached, 9.0f);
    // True marks the relaunch of a caught ball, which keeps the speed; false goes back to the
    // start value.
    speed.OnLaunch(true);
    EXPECT_EQ(speed.speed(), reached);
    speed.OnLaunch(false);
    EXPECT_EQ(speed.speed(), 7.0f);
}

TEST(BallSpeed, LosingTheLastBallStopsOnlyWithNoneResting)
{
    BallSpeed speed;
    speed.ApplyDifficulty(1, STEP);
    speed.OnLaunch(false);
    speed.FixedStep(true);
    // The first argument tells a loss from a catch, the second whether another ball still rests on
    // the paddle. Only a loss with none resting sets the speed to 0.
    speed.OnLastActiveBallRemoved(true, true);
    EXPECT_GT(speed.speed(), 7.0f);
    speed.OnLastActiveBallRemoved(false, false); // caught by the magnet
    EXPECT_GT(speed.speed(), 7.0f);
    speed.OnLastActiveBallRemoved(true, false);
    EXPECT_EQ(speed.speed(), 0.0f);
    EXPECT_EQ(speed.Rate(), 1);
}

TEST(BallSpeed, RateSteps)
{
    BallSpeed speed;
    speed.ApplyDifficulty(1, STEP);
    const struct {
        float value;
        int rate;
    } cases[] = {{0.0f, 1}, {7.0f, 1}, {5.0f, 1}, {7.0f + 10.5f / 8.0f, 2}, {12.25f, 5}, {17.49f, 8}, {17.5f, 9}, {30.0f, 9}};
    for (const auto& c : cases) {
        speed.SetSpeed(c.value);
        EXPECT_EQ(speed.Rate(), c.rate) << "speed " << c.value;
    }
}

// Frames of 1/60 s until the animated change ends; counts display refreshes on the way.
float RunChange(BallSpeed& speed, int& refreshes)
{
    refreshes = 0;
    int frames = 0;
    while (speed.IsChanging() && frames < 10000) {
        // AdvanceChange returns true in the frames where the display is due for a refresh, not in
        // each one.
        refreshes += speed.AdvanceChange(STEP) ? 1 : 0;
        ++frames;
    }
    return frames * STEP;
}

TEST(BallSpeed, ChangeAcrossTheWholeRangeTakesOneAndAHalfSeconds)
{
    BallSpeed speed;
    speed.ApplyDifficulty(1, STEP);
    EXPECT_FALSE(speed.StartChangeToMaximum()) << "no ball launched yet";
    speed.OnLaunch(false);
    ASSERT_TRUE(speed.StartChangeToMaximum());
    speed.FixedStep(true);
    EXPECT_EQ(speed.speed(), 7.0f) << "growth waits while a change runs";
    int refreshes = 0;
    EXPECT_NEAR(RunChange(speed, refreshes), 1.5f, 2 * STEP);
    EXPECT_EQ(speed.speed(), 17.5f);
    // 15 refreshes in 1.5 s means about one every 0.1 s, or every sixth frame.
    EXPECT_NEAR(refreshes, 15, 2);
    EXPECT_FALSE(speed.StartChangeToMaximum()) << "already at the maximum";

    speed.SetSpeed(12.25f);
    ASSERT_TRUE(speed.StartChangeToMinimum());
    // The change runs at a fixed pace, 10.5 / 1.5 s = 7 units a second, so half the range takes
    // half the time.
    EXPECT_NEAR(RunChange(speed, refreshes), 0.75f, 2 * STEP);
    EXPECT_EQ(speed.speed(), 7.0f);
}

TEST(BallSpeed, AccelerationMultiplierStretchesGrowth)
{
    BallSpeed speed;
    speed.ApplyDifficulty(1, STEP);
    speed.SetAccelerationMultiplier(1.5f, STEP);
    EXPECT_NEAR(speed.secondsToMaxSpeed(), 112.5f, 1e-3f);
    speed.ApplyDifficulty(2, STEP);
    // The multiplier set earlier survives a change of difficulty: 56.25 s * 1.5 is about 84.4 s.
    EXPECT_NEAR(speed.secondsToMaxSpeed(), 56.250137f * 1.5f, 1e-3f);
}

} // namespace
} // namespace kelvane
