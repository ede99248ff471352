/*
 * Feeds touches, pointer positions and key axes to the paddle's movement logic and checks where
 * the paddle stops and whether a launch is requested. A small field keeps the paddle's x and the
 * balls resting on it, passes input on with the current x, and runs fixed steps that call back to
 * clamp and apply a move. Input by itself does not shift the paddle, so tests give input first and
 * step afterwards, while a launch request can be read straight after the touch.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "play/PaddleMotion.h"

namespace kelvane {
namespace {

using Phase = PaddleMotion::TouchPhase;

// A paddle on a field of [-4.5, 4.5], 2 units wide, moved the way the Paddle component moves it.
struct Field {
    static constexpr float STEP = 45.0f / 60.0f; // 45 units per second
    float x = 0.0f;
    std::vector<PaddleMotion::RestingBall> resting;
    PaddleMotion motion;

    // The limits are worked out anew for each move, since they depend on where the resting balls
    // lie. A result of false tells the motion that the paddle is held, which ends a pending touch.
    bool MoveTo(float destination)
    {
        const auto limits = PaddleMotion::ComputeLimits(-4.5f, 4.5f, 2.0f, 0.05f, x, resting);
        const float clamped = std::clamp(destination, limits.left, limits.right);
        if (std::abs(clamped - x) < PaddleMotion::MOVE_EPSILON) {
            return false;
        }
        // The balls must shift before x is overwritten, because the distance is taken from the old
        // x.
        for (auto& ball : resting) {
            ball.x += clamped - x;
        }
        x = clamped;
        motion.SetMovedLastFrame(true);
        return true;
    }
    void Steps(int count, bool mobile = true)
    {
        for (int i = 0; i < count; ++i) {
            motion.FixedStep(mobile, false, x, STEP, 0.5f, [this](float to) { return MoveTo(to); });
        }
    }
    // The default height of -5 lies inside the touch area; the tests use 0.5 and 2 for points
    // above it.
    void Touch(Phase phase, float touchX, float touchY = -5.0f, bool aiming = false, bool oneHanded = false,
               float sensitivity = 1.0f)
    {
        motion.OnTouch(phase, {touchX, touchY}, x, 0.0f, aiming, oneHanded, sensitivity);
    }
};

TEST(PaddleMotion, RestingBallNearTheRightEndStopsThePaddleEarlier)
{
    Field field;
    field.Touch(Phase::Began, 10.0f);
    field.Steps(60);
    EXPECT_FLOAT_EQ(field.x, 4.5f - 1.0f - 0.05f);

    Field holding;
    // The ball's edge at 0.8 + 0.25 = 1.05 reaches past the paddle's end at 1, so the paddle stops
    // at 4.5 - 0.05 - 1.05 = 3.4 instead of 3.45.
    holding.resting.push_back({0.8f, 0.25f}); // near the paddle's right end
    holding.Touch(Phase::Began, 10.0f);
    holding.Steps(60);
    EXPECT_FLOAT_EQ(holding.resting[0].x + 0.25f + 0.05f, 4.5f) << "the ball keeps the spacer from the wall";
    EXPECT_LT(holding.x, field.x);
    EXPECT_FALSE(holding.motion.touchPending()) << "held by the limit, the movement stops";
}

TEST(PaddleMotion, OneHandedAtSensitivityTwoMovesTwiceTheFingerTravel)
{
    Field field;
    field.x = -1.0f;
    field.Touch(Phase::Began, 2.0f, -5.0f, false, true, 2.0f);
    field.Steps(5);
    EXPECT_EQ(field.x, -1.0f) << "beginning a one-handed touch does not jump";
    // The finger travels 1 unit, doubled to 2, so the target is -1 + 2 = 1. The first step covers
    // 0.75 and the next two the remaining 1.25.
    field.Touch(Phase::Moved, 3.0f, -5.0f, false, true, 2.0f);
    field.Steps(1);
    EXPECT_FLOAT_EQ(field.x, -1.0f + Field::STEP) << "at most 45 units per second";
    field.Steps(10);
    EXPECT_FLOAT_EQ(field.x, 1.0f);
}

TEST(PaddleMotion, StationaryTouchDoesNothingLiftingLaunches)
{
    Field field;
    field.Touch(Phase::Began, 0.0f, -5.0f, true);
    field.Steps(1);
    // The point differs from the one where the touch began, so it is the phase that keeps the
    // paddle still.
    field.Touch(Phase::Stationary, 2.0f, -5.0f, true);
    field.Steps(10);
    EXPECT_EQ(field.x, 0.0f);
    EXPECT_FALSE(field.motion.launchRequested());
    field.Touch(Phase::Ended, 0.0f, -5.0f, true);
    EXPECT_TRUE(field.motion.TakeLaunchRequest());
    EXPECT_FALSE(field.motion.TakeLaunchRequest()) << "consumed once";
}

TEST(PaddleMotion, TouchFromAboveTheAreaMovesNothingEvenAfterAnEarlierGesture)
{
    for (bool oneHanded : {false, true}) {
        Field field;
        // An earlier gesture inside the area, finished.
        field.Touch(Phase::Began, 0.0f, -5.0f, false, oneHanded);
        field.Touch(Phase::Ended, 0.0f, -5.0f, false, oneHanded);
        field.Steps(5);
        // A new one begins above the area and slides in.
        field.Touch(Phase::Began, -3.0f, 2.0f, true, oneHanded);
        // These points lie inside the area, so only the place where the gesture began can rule
        // them out; state left over from the first gesture would let them through.
        field.Touch(Phase::Moved, 3.0f, -5.0f, true, oneHanded);
        field.Touch(Phase::Ended, 3.0f, -5.0f, true, oneHanded);
        field.Steps(20);
        EXPECT_EQ(field.x, 0.0f) << "one-handed " << oneHanded;
        EXPECT_FALSE(field.motion.launchRequested());
    }
}

TEST(PaddleMotion, CanceledGestureEndsWithoutLaunching)
{
    Field field;
    field.Touch(Phase::Began, 1.0f, -5.0f, true);
    field.Touch(Phase::Canceled, 1.0f, -5.0f, true);
    EXPECT_FALSE(field.motion.launchRequested());
    EXPECT_FALSE(field.motion.hasBegunTouch());
}

TEST(PaddleMotion, KeysSuppressThePointerOnTheDesktop)
{
    Field field;
    field.motion.OnPointer({-3.0f, -5.0f}, field.x, 0.0f, false, false);
    field.motion.AddAxis(1.0f);
    field.Steps(1, false);
    EXPECT_FLOAT_EQ(field.x, 0.5f) << "the keys moved, so the pointer waited";
    field.motion.AddAxis(0.0f);
    field.Steps(1, false);
    // The pointer's target at -3 outlasted the key step, and one full step towards it gives 0.5 -
    // 0.75 = -0.25.
    EXPECT_FLOAT_EQ(field.x, 0.5f - Field::STEP);
}

TEST(PaddleMotion, PointerAboveTheAreaIsIgnored)
{
    Field field;
    field.motion.OnPointer({3.0f, 0.5f}, field.x, 0.0f, true, true);
    EXPECT_FALSE(field.motion.touchPending());
    EXPECT_FALSE(field.motion.launchRequested());
}

} // namespace
} // namespace kelvane
