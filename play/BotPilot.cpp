/*
 * Predicts where falling balls meet the paddle and which offset bounces them towards a target, and
 * tests whether a straight way is free of boxes. PaddleTarget takes the soonest contact from
 * NextMeeting, or WaitingX when no ball is coming down, weighs its targets with NeededOffset and
 * gets the final shift from AimOffset. Nothing is kept between calls.
 */
#include "play/BotPilot.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include <glm/common.hpp>

#include "play/BallRules.h"

namespace kelvane {
namespace {

// Folds x into [lo, hi] as a ball bouncing between two walls would.
float Fold(float x, float lo, float hi)
{
    const float span = hi - lo;
    // A field no wider than the ball leaves no room to bounce, and a zero span would make fmod's
    // divisor zero.
    if (span <= 0.0f) {
        return (lo + hi) / 2.0f;
    }
    // The bounces repeat every two spans, the second half running backwards: between 0 and 10, x =
    // 13 gives 7, while x = -3 wraps to 17 and gives 3.
    float t = std::fmod(x - lo, 2.0f * span);
    if (t < 0.0f) {
        t += 2.0f * span;
    }
    return lo + (t <= span ? t : 2.0f * span - t);
}

float ContactHeight(const BotPilot::PaddleView& paddle, float radius) { return paddle.y + paddle.height / 2.0f + radius; }

} // namespace

std::optional<float> BotPilot::SecondsToHeight(const BallView& ball, float y)
{
    // Refusing a level ball also keeps the division below from dividing by zero.
    if (ball.velocity.y >= 0.0f || ball.position.y < y) {
        return std::nullopt;
    }
    return (ball.position.y - y) / -ball.velocity.y;
}

std::optional<float> BotPilot::CrossingX(const BallView& ball, float y, const Field& field)
{
    const std::optional<float> seconds = SecondsToHeight(ball, y);
    if (!seconds) {
        return std::nullopt;
    }
    return Fold(ball.position.x + ball.velocity.x * *seconds, field.xMin + ball.radius, field.xMax - ball.radius);
}

float BotPilot::AimOffset(glm::vec2 contact, glm::vec2 target, const PaddleView& paddle, float radius)
{
    // The bounce leaves along (offset, 3 × height over the paddle centre): solve for the offset that
    // points at the target.
    const float rise = target.y - contact.y;
    const float reach = AIM_REACH * paddle.width / 2.0f;
    if (rise <= 0.0f) {
        return 0.0f;
    }
    const float above = paddle.height / 2.0f + radius;
    // With a weight of 3, above = 0.3 and a target 2 to the right and 6 up, the offset is 0.3; the
    // paddle then goes 0.3 left of the contact.
    const float offset = BallRules::PADDLE_BOUNCE_VERTICAL_WEIGHT * above * (target.x - contact.x) / rise;
    return std::clamp(offset, -reach, reach);
}

float BotPilot::NeededOffset(glm::vec2 contact, glm::vec2 target, const PaddleView& paddle, float radius)
{
    const float rise = target.y - contact.y;
    if (rise <= 0.0f) {
        // A real need is an absolute value, so callers can tell "not above" by the sign alone.
        return -1.0f;
    }
    return std::abs(BallRules::PADDLE_BOUNCE_VERTICAL_WEIGHT * (paddle.height / 2.0f + radius) *
                    (target.x - contact.x) / rise);
}

BotPilot::Way::Way(glm::vec2 start, glm::vec2 end, float ballRadius)
    : from(start), delta(end - start), low(glm::min(start, end)), high(glm::max(start, end)), radius(ballRadius)
{
}

bool BotPilot::Way::Meets(const Box& box) const
{
    // Slab test against the box grown by the ball's radius; first the cheap answer for the many boxes
    // wholly to one side of the segment, which the slab test would refuse as well.
    const glm::vec2 lo = box.min - glm::vec2(radius);
    const glm::vec2 hi = box.max + glm::vec2(radius);
    if (hi.x <= low.x || lo.x >= high.x || hi.y <= low.y || lo.y >= high.y) {
        return false;
    }
    float t0 = 0.0f;
    float t1 = 1.0f;
    bool hit = true;
    for (int axis = 0; axis < 2 && hit; ++axis) {
        // Along an axis without movement there is nothing to divide by: the start must already lie
        // between the two faces.
        if (std::abs(delta[axis]) < 1e-9f) {
            hit = from[axis] > lo[axis] && from[axis] < hi[axis];
            continue;
        }
        float a = (lo[axis] - from[axis]) / delta[axis];
        float b = (hi[axis] - from[axis]) / delta[axis];
        if (a > b) {
            std::swap(a, b);
        }
        // t0 to t1 is the share of the way inside the slabs so far. Starting from 0 to 1 leaves
        // out boxes behind the start or past the end, and the strict comparison lets a ball that
        // merely grazes an edge pass.
        t0 = std::max(t0, a);
        t1 = std::min(t1, b);
        hit = t0 < t1;
    }
    return hit;
}

bool BotPilot::PathClear(glm::vec2 from, glm::vec2 to, float radius, std::span<const Box> boxes, std::size_t except)
{
    const Way way(from, to, radius);
    for (std::size_t i = 0; i < boxes.size(); ++i) {
        if (i != except && way.Meets(boxes[i])) {
            return false;
        }
    }
    return true;
}

BotPilot::Meeting BotPilot::NextMeeting(std::span<const BallView> balls, const PaddleView& paddle, const Field& field)
{
    Meeting meeting;
    float soonest = std::numeric_limits<float>::max();
    for (const BallView& ball : balls) {
        const std::optional<float> seconds = SecondsToHeight(ball, ContactHeight(paddle, ball.radius));
        if (seconds && *seconds < soonest) {
            soonest = *seconds;
            // Points into the caller's span, so the meeting must not outlive it.
            meeting.ball = &ball;
        }
    }
    if (meeting.ball) {
        const float y = ContactHeight(paddle, meeting.ball->radius);
        // CrossingX has a value here, as the ball was picked by the same test at the same height.
        meeting.contact = {*CrossingX(*meeting.ball, y, field), y};
    }
    return meeting;
}

float BotPilot::WaitingX(std::span<const BallView> balls, const PaddleView& paddle)
{
    const BallView* lowest = nullptr;
    for (const BallView& ball : balls) {
        if (!lowest || ball.position.y < lowest->position.y) {
            lowest = &ball;
        }
    }
    return lowest ? lowest->position.x : paddle.x;
}

} // namespace kelvane
