/*
 * Steps an aimer frame by frame and checks its growth, its swing between the angle limits, copying
 * and the scrolling offset. Reset picks a start angle from the given Random and a swing direction
 * from the side of the middle; Update first grows the line and starts swinging once canRotate is
 * true. Seeds are fixed, so each run draws the same start values.
 */
#include <gtest/gtest.h>

#include "platform/objects/Random.h"
#include "play/AimerSwing.h"

namespace kelvane {
namespace {

constexpr float FRAME = 1.0f / 60.0f;

TEST(AimerSwing, SixtyDegreesPointsUpLeftAndTurnsBack)
{
    // Angles count from straight up, positive to the left: 60 degrees gives (-sin 60, cos 60) =
    // (-0.866, 0.5).
    const glm::vec3 d = AimerSwing::Direction(60.0f);
    EXPECT_NEAR(d.x, -0.866f, 1e-3f);
    EXPECT_NEAR(d.y, 0.5f, 1e-6f);
    EXPECT_EQ(d.z, 0.0f);

    Random random(1);
    AimerSwing aimer;
    aimer.Reset(1.0f, true, random); // right of the middle: swings left first
    // Growth takes about a second, during which the angle stands still; 61 updates get past it so
    // that the limit can be tested.
    for (int i = 0; i < 61; ++i) {
        aimer.Update(FRAME);
    }
    ASSERT_TRUE(aimer.canRotate());
    // The limit is checked before the step: at 59.9 the aimer still moves on past 60, and the
    // following update turns it round.
    aimer.SetAngle(59.9f);
    aimer.Update(FRAME);
    EXPECT_GT(aimer.angle(), 60.0f) << "the limit is passed by one step";
    EXPECT_GT(aimer.swingSpeed(), 0.0f);
    aimer.Update(FRAME);
    EXPECT_LT(aimer.swingSpeed(), 0.0f) << "and reversed at the next frame";
    EXPECT_LT(aimer.angle(), 60.1f);

    // The swing is now moving towards negative angles. A reading of 300 has to be treated as -60,
    // or the aimer would turn at the wrong limit.
    aimer.SetAngle(-60.0f); // read back as 300
    aimer.Update(FRAME);
    EXPECT_GT(aimer.swingSpeed(), 0.0f);
}

TEST(AimerSwing, FreshAimerGrowsForASecondBeforeSwinging)
{
    Random random(2);
    AimerSwing aimer;
    aimer.Reset(-1.0f, true, random);
    EXPECT_EQ(aimer.length(), 0.0f);
    EXPECT_LT(aimer.swingSpeed(), 0.0f) << "left of the middle it swings right first";
    EXPECT_LE(std::abs(aimer.angle()), AimerSwing::INITIAL_ROTATION_RANDOM_RANGE_MAX);
    EXPECT_GE(std::abs(aimer.angle()), AimerSwing::INITIAL_ROTATION_RANDOM_RANGE_MIN);
    const float start = aimer.angle();
    int frames = 0;
    // The cap of 200 frames ends the loop if the aimer never gets ready; the time check below then
    // fails.
    while (!aimer.canRotate() && frames < 200) {
        aimer.Update(FRAME);
        ++frames;
        EXPECT_EQ(aimer.angle(), start);
    }
    EXPECT_NEAR(frames * FRAME, 1.0f, 2 * FRAME);
    EXPECT_EQ(aimer.length(), 3.0f);
}

TEST(AimerSwing, CopiedAimerAimsExactlyLikeTheOther)
{
    Random random(3);
    AimerSwing first;
    first.Reset(0.5f, true, random);
    // Half a second in, the line is still growing, so the copy must take over the growth as well
    // as angle and direction. The 120 further updates carry both aimers into the swing.
    for (int i = 0; i < 30; ++i) {
        first.Update(FRAME);
    }
    AimerSwing second;
    second.Reset(-0.5f, true, random);
    second.CopyFrom(first);
    EXPECT_EQ(second.angle(), first.angle());
    EXPECT_EQ(second.swingSpeed(), first.swingSpeed());
    EXPECT_EQ(second.length(), first.length());
    for (int i = 0; i < 120; ++i) {
        first.Update(FRAME);
        second.Update(FRAME);
    }
    EXPECT_EQ(second.angle(), first.angle());
}

TEST(AimerSwing, ScrollOffsetWrapsIntoUnitRangeBothWays)
{
    Random random(4);
    for (float speed : {2.0f, -2.0f, 0.7f, -13.0f}) {
        AimerSwing::Settings settings;
        settings.scrollSpeed = speed;
        AimerSwing aimer(settings);
        aimer.Reset(0.0f, false, random);
        // Over 100 s of updates the offset passes its ends in both directions; negative speeds
        // need wrapping upwards, since a plain remainder would keep the minus sign.
        for (int i = 0; i < 6000; ++i) {
            aimer.Update(FRAME);
            ASSERT_GE(aimer.scrollOffset(), 0.0f) << "speed " << speed;
            ASSERT_LT(aimer.scrollOffset(), 1.0f) << "speed " << speed;
        }
    }
}

} // namespace
} // namespace kelvane
