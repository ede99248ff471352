/*
 * Runs the bot's input frame by frame at 60 frames a second and checks the finger it puts on the
 * field. Each test builds a view of the field, hands it to Think and only then reads FirstTouch,
 * because the touch is the result of that frame's thinking. One test times the aim before the
 * launch, the other compares how the two styles answer a falling ball.
 */
#include <gtest/gtest.h>

#include <vector>

#include "play/BotInput.h"

namespace kelvane {
namespace {

using Phase = PaddleMotion::TouchPhase;
constexpr float FRAME = 1.0f / 60.0f;

BotInput::View ViewOf(std::span<const BotPilot::BallView> balls, bool aimerReady)
{
    BotInput::View view;
    view.movingBalls = balls;
    view.paddle = {1.0f, -6.0f, 2.0f, 0.4f};
    view.field = {-4.5f, 4.5f};
    view.aimerReady = aimerReady;
    return view;
}

TEST(BotInput, AimsBrieflyThenLiftsToLaunch)
{
    for (auto style : {BotInput::Style::Follow, BotInput::Style::Idle}) {
        BotInput bot(style);
        std::vector<Phase> phases;
        for (int i = 0; i < 40; ++i) {
            bot.Think(ViewOf({}, true), FRAME);
            phases.push_back(bot.FirstTouch()->phase);
            EXPECT_EQ(bot.FirstTouch()->world.x, 1.0f) << "stays under the paddle while it waits";
            EXPECT_LT(bot.FirstTouch()->world.y, -6.0f) << "inside the touch area";
        }
        EXPECT_EQ(phases.front(), Phase::Began);
        const auto lift = std::find(phases.begin(), phases.end(), Phase::Ended);
        ASSERT_NE(lift, phases.end());
        // The index of the first lift times FRAME is the time spent aiming; two frames of slack,
        // about 0.033 s, absorb the rounding to whole frames.
        EXPECT_NEAR((lift - phases.begin()) * FRAME, BotInput::AIM_SECONDS, 2 * FRAME);
        EXPECT_EQ(*(lift + 1), Phase::Began) << "the finger comes back for the next ball";
    }
}

TEST(BotInput, FollowMovesTheFingerUnderTheComingBallIdleNever)
{
    const BotPilot::BallView balls[] = {{{-3.0f, 2.0f}, {0.0f, -8.0f}, 0.25f}};
    BotInput follow(BotInput::Style::Follow);
    BotInput idle(BotInput::Style::Idle);
    // The ball falls straight down at x -3, so its landing point is the same in each of the
    // frames.
    for (int i = 0; i < 3; ++i) {
        follow.Think(ViewOf(balls, false), FRAME);
        idle.Think(ViewOf(balls, false), FRAME);
    }
    EXPECT_NEAR(follow.FirstTouch()->world.x, -3.0f, 1e-4f);
    EXPECT_EQ(idle.FirstTouch()->world.x, 1.0f);
    EXPECT_EQ(idle.FirstTouch()->phase, Phase::Stationary);
}

} // namespace
} // namespace kelvane
