#include "play/BotPilot.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "play/BallRules.h"

namespace kelvane {
namespace {

// Folds x into [lo, hi] as a ball bouncing between two walls would.
float Fold(float x, float lo, float hi)
{
    const float span = hi - lo;
    if (span <= 0.0f) {
        return (lo + hi) / 2.0f;
    }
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
    const float offset = BallRules::PADDLE_BOUNCE_VERTICAL_WEIGHT * above * (target.x - contact.x) / rise;
    return std::clamp(offset, -reach, reach);
}

float BotPilot::PaddleTarget(std::span<const BallView> balls, const PaddleView& paddle, const Field& field,
                             std::span<const glm::vec2> targets, std::uint32_t turn)
{
    const BallView* next = nullptr;
    float soonest = std::numeric_limits<float>::max();
    for (const BallView& ball : balls) {
        const std::optional<float> seconds = SecondsToHeight(ball, ContactHeight(paddle, ball.radius));
        if (seconds && *seconds < soonest) {
            soonest = *seconds;
            next = &ball;
        }
    }
    if (!next) {
        const BallView* lowest = nullptr;
        for (const BallView& ball : balls) {
            if (!lowest || ball.position.y < lowest->position.y) {
                lowest = &ball;
            }
        }
        return lowest ? lowest->position.x : paddle.x;
    }
    const float contactY = ContactHeight(paddle, next->radius);
    const glm::vec2 contact{*CrossingX(*next, contactY, field), contactY};
    if (targets.empty()) {
        return contact.x;
    }
    // Among the bricks the paddle can send the ball to straight, take one by turn; with none in reach,
    // the one needing the least offset.
    const float reach = AIM_REACH * paddle.width / 2.0f;
    std::size_t reachable = 0;
    std::size_t easiest = 0;
    float easiestNeed = std::numeric_limits<float>::max();
    for (std::size_t i = 0; i < targets.size(); ++i) {
        const float rise = targets[i].y - contactY;
        if (rise <= 0.0f) {
            continue;
        }
        const float need = std::abs(BallRules::PADDLE_BOUNCE_VERTICAL_WEIGHT * (paddle.height / 2.0f + next->radius) *
                                    (targets[i].x - contact.x) / rise);
        if (need <= reach) {
            ++reachable;
        }
        if (need < easiestNeed) {
            easiestNeed = need;
            easiest = i;
        }
    }
    std::size_t chosen = easiest;
    if (reachable > 0) {
        std::size_t wanted = turn % reachable;
        for (std::size_t i = 0; i < targets.size(); ++i) {
            const float rise = targets[i].y - contactY;
            if (rise <= 0.0f) {
                continue;
            }
            const float need = std::abs(BallRules::PADDLE_BOUNCE_VERTICAL_WEIGHT *
                                        (paddle.height / 2.0f + next->radius) * (targets[i].x - contact.x) / rise);
            if (need <= reach && wanted-- == 0) {
                chosen = i;
                break;
            }
        }
    }
    return contact.x - AimOffset(contact, targets[chosen], paddle, next->radius);
}

} // namespace kelvane
