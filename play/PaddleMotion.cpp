/*
 * Computes the paddle's limits and step length, and latches axis, mouse and touch input for
 * FixedStep in the header to use up. Axis values add up between physics steps, while mouse and
 * touch overwrite one shared target, the latest winning. That target is not clamped here; the
 * moveTo callback does it.
 */
#include "play/PaddleMotion.h"

#include <cmath>

namespace kelvane {

PaddleMotion::Limits PaddleMotion::ComputeLimits(float leftBoundary, float rightBoundary, float width,
                                                 float wallSpacer, float paddleX,
                                                 std::span<const RestingBall> restingBalls)
{
    Limits limits{leftBoundary + width / 2.0f + wallSpacer, rightBoundary - (width / 2.0f + wallSpacer)};
    for (const RestingBall& ball : restingBalls) {
        // The paddle's centre must stay this far from the wall on the ball's side. With a boundary
        // at 5, width 2 and spacer 0.1 the limit is 3.9; a ball of radius 0.3 resting 0.8 to the
        // right makes the reach 1.2 and the limit 3.8.
        const float reach = std::abs(ball.x - paddleX) + ball.radius + wallSpacer;
        if (ball.x > paddleX) {
            limits.right = std::min(limits.right, rightBoundary - reach);
        } else {
            limits.left = std::max(limits.left, leftBoundary + reach);
        }
    }
    return limits;
}

float PaddleMotion::StepTowards(float current, float target, float maxStep)
{
    if (target > current) {
        return std::min(current + maxStep, target);
    }
    return std::max(current - maxStep, target);
}

void PaddleMotion::AddAxis(float value)
{
    m_keyboardPending = true;
    m_keyboardInput += value;
}

void PaddleMotion::OnPointer(glm::vec2 world, float paddleX, float touchAreaTop, bool pressed, bool aiming)
{
    if (world.y > touchAreaTop) {
        return;
    }
    if (world.x != paddleX) {
        m_targetX = world.x;
        m_touchPending = true;
    }
    if (pressed && aiming) {
        m_launchRequested = true;
    }
}

void PaddleMotion::OnTouch(TouchPhase phase, glm::vec2 world, float paddleX, float touchAreaTop, bool aiming,
                           bool oneHanded, float sensitivity)
{
    const bool gestureEnds = phase == TouchPhase::Ended || phase == TouchPhase::Canceled;
    // Taken before the flag is cleared below, so the event that ends a gesture can still move the
    // paddle and launch.
    const bool begun = m_hasBegunTouch || (phase == TouchPhase::Began && world.y <= touchAreaTop);
    if (gestureEnds) {
        // Cleared before the area check, so a finger lifted above the area ends its gesture too.
        m_hasBegunTouch = false;
    }
    if (world.y > touchAreaTop) {
        return;
    }
    if (phase == TouchPhase::Began) {
        m_hasBegunTouch = true;
        if (oneHanded) {
            m_touchBeganWorld = world;
            m_touchBeganPaddleX = paddleX;
        }
    }
    if (!begun || phase == TouchPhase::Stationary || phase == TouchPhase::Canceled) {
        return;
    }
    if (!oneHanded) {
        m_targetX = world.x;
        m_touchPending = true;
    } else if (phase != TouchPhase::Began) {
        // Measured from the gesture's start, not from the last event: at sensitivity 1.5 a travel
        // of 2 puts the target 3 from where the paddle was.
        m_targetX = m_touchBeganPaddleX + (world.x - m_touchBeganWorld.x) * sensitivity;
        m_touchPending = true;
    }
    if (phase == TouchPhase::Ended && aiming) {
        m_launchRequested = true;
    }
}

} // namespace kelvane
