/*
 * Checks the ball's rules as plain functions of positions, velocities and times, without a running
 * game. They decide when a ball is lost, still, crawling, stuck or outside the area, and what
 * velocity or position it gets in return. Most tests probe both sides of a threshold. Rules that
 * draw random numbers get a seeded Random and are checked against ranges or properties, not exact
 * results.
 */
#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include "platform/objects/Random.h"
#include "play/BallRules.h"

namespace kelvane {
namespace {

TEST(BallRules, LostOnlyStrictlyBelowTheLostLine)
{
    EXPECT_FALSE(BallRules::IsLost(-8.0f, -8.0f));
    EXPECT_TRUE(BallRules::IsLost(-8.0001f, -8.0f));
    EXPECT_FALSE(BallRules::IsLost(-7.9f, -8.0f));
}

TEST(BallRules, DirectionChangesAtSixtySeventyEightyStillSteps)
{
    BallRules::StillCounter counter;
    std::vector<int> due;
    glm::vec2 p{1.0f, 1.0f};
    // The first call only records the position; counting starts with the next one.
    counter.Step(p); // arrives
    for (int step = 1; step <= 85; ++step) {
        // Odd steps move by +0.01 and even ones back, so x stays between 1.0 and 1.01 and the ball
        // still counts as still. The step of 0.02 further down is too large for that.
        p.x += 0.01f * ((step % 2) ? 1.0f : -1.0f); // jitter within the tolerance
        if (counter.Step(p)) {
            due.push_back(step);
        }
    }
    EXPECT_EQ(due, (std::vector<int>{60, 70, 80}));
    EXPECT_FALSE(counter.Step(p + glm::vec2(0.0f, 0.02f)));
    EXPECT_EQ(counter.stepsStill, 0) << "any movement resets the count";
}

TEST(BallRules, HorizontalCrawlGetsVerticalSpeed)
{
    Random random(1);
    const struct {
        glm::vec3 in;
        float vy;
    } cases[] = {
        {{5.0f, 0.0f, 0.0f}, 0.3f + 0.1112f * 5.0f},   // zero counts as upwards
        {{-4.0f, 0.1f, 0.0f}, 0.3f + 0.1112f * 4.0f},
        {{3.0f, -0.2f, 0.0f}, -(0.3f + 0.1112f * 3.0f)},
    };
    for (const auto& c : cases) {
        // The last activity is only one second old, so the rescue for vertical crawl, which needs
        // more than ten, stays out of this test.
        const glm::vec3 out = BallRules::FixCrawl(c.in, 100.0f, 99.0f, random);
        EXPECT_FLOAT_EQ(out.y, c.vy);
        EXPECT_EQ(out.x, c.in.x);
    }
}

TEST(BallRules, VerticalCrawlRescueWaitsForTenSecondsOfInactivity)
{
    Random random(3);
    const glm::vec3 straightUp{0.05f, 7.0f, 0.0f};
    // An activity time of 0 means that none was recorded, not that 20 s have passed, so the ball
    // is left alone.
    EXPECT_EQ(BallRules::FixCrawl(straightUp, 20.0f, 0.0f, random), straightUp) << "no activity recorded";
    EXPECT_EQ(BallRules::FixCrawl(straightUp, 20.0f, 10.0f, random), straightUp) << "exactly 10 s is not more";
    const glm::vec3 pushed = BallRules::FixCrawl(straightUp, 20.1f, 10.0f, random);
    // The sideways speed is at least 0.1112 * 7 = 0.778, plus a random part of up to 1; the side
    // is left open, hence the absolute value.
    EXPECT_GE(std::abs(pushed.x), 0.1112f * 7.0f);
    EXPECT_LE(std::abs(pushed.x), 0.1112f * 7.0f + 1.0f);
    EXPECT_EQ(pushed.y, 7.0f);
}

TEST(BallRules, IsStuck)
{
    const struct {
        float now;
        float activity;
        bool atMax;
        int still;
        bool stuck;
    } cases[] = {
        {100.0f, 0.0f, true, 400, false}, // no activity recorded
        {100.0f, 39.0f, false, 0, true},  // over 60 s
        {100.0f, 41.0f, false, 0, false},
        {100.0f, 69.0f, true, 0, true},   // over 30 s at the maximum speed
        {100.0f, 69.0f, false, 0, false},
        {100.0f, 99.0f, false, 300, true},
        {100.0f, 99.0f, false, 299, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(BallRules::IsStuck(c.now, c.activity, c.atMax, c.still), c.stuck)
            << "activity " << c.activity << " still " << c.still;
    }
}

TEST(BallRules, OutOfAreaCorrectsOneSideAtATimeTopFirst)
{
    const BallRules::PlayArea area{-4.5f, 4.5f, 6.0f};
    // Outside at the top and on the left at once. Each call corrects one side, so the ball needs
    // two calls to get back in.
    glm::vec3 p{-5.0f, 6.5f, 0.0f};
    EXPECT_EQ(BallRules::CorrectOutOfArea(p, 0.2f, area), BallRules::OutOfArea::Top);
    // A ball of radius 0.2 is put 0.3 inside the edge it crossed: 5.7 at the top, -4.2 on the left
    // and 4.2 on the right.
    EXPECT_FLOAT_EQ(p.y, 6.0f - 0.3f);
    EXPECT_EQ(p.x, -5.0f) << "left is corrected at the next step";
    EXPECT_EQ(BallRules::CorrectOutOfArea(p, 0.2f, area), BallRules::OutOfArea::Left);
    EXPECT_FLOAT_EQ(p.x, -4.5f + 0.3f);
    p = {4.6f, 0.0f, 0.0f};
    EXPECT_EQ(BallRules::CorrectOutOfArea(p, 0.2f, area), BallRules::OutOfArea::Right);
    EXPECT_FLOAT_EQ(p.x, 4.5f - 0.3f);
    EXPECT_EQ(BallRules::CorrectOutOfArea(p, 0.2f, area), BallRules::OutOfArea::None);
    EXPECT_STREQ(BallRules::OutOfAreaWarning(BallRules::OutOfArea::Top), "BallOutOfGameAreaDetection (Top)");
}

TEST(BallRules, PaddleBounceDependsOnlyOnWhereTheBallSits)
{
    const glm::vec3 paddle{1.0f, -6.0f, 0.0f};
    const glm::vec3 centre = BallRules::PaddleBounce({1.0f, -5.5f, 0.0f}, paddle, 9.0f);
    EXPECT_NEAR(centre.x, 0.0f, 1e-6f);
    EXPECT_NEAR(centre.y, 9.0f, 1e-5f);
    // The incoming velocity isn't even an argument. An offset of (0.5, 0.5) gives the direction
    // (0.5, 1.5), which at speed 9 is about (2.85, 8.54).
    const glm::vec3 right = BallRules::PaddleBounce({1.5f, -5.5f, 0.0f}, paddle, 9.0f);
    EXPECT_NEAR(glm::length(right), 9.0f, 1e-4f);
    EXPECT_NEAR(right.x / right.y, 0.5f / 1.5f, 1e-5f);
}

TEST(BallRules, ChangeDirectionKeepsSpeedAndNeverGivesNaN)
{
    Random random(7);
    const glm::vec3 turned = BallRules::ChangeDirection({0.0f, 8.0f, 0.0f}, 1.0f, 8.0f, random);
    EXPECT_NEAR(glm::length(turned), 8.0f, 1e-4f);
    // A zero vector has no direction, and scaling it by its length would divide by zero; it comes
    // back as zero.
    EXPECT_EQ(BallRules::WithSpeed(glm::vec3(0.0f), 8.0f), glm::vec3(0.0f));
    const glm::vec3 fromRest = BallRules::ChangeDirection(glm::vec3(0.0f), 1.0f, 8.0f, random);
    EXPECT_FALSE(std::isnan(fromRest.x));
}

} // namespace
} // namespace kelvane
