/*
 * Computes corrected velocities and positions for a ball and judges when it is immobile or stuck.
 * Apart from StillCounter nothing is remembered between calls, and random choices come from the
 * generator passed in. Directions are normalised before a speed is applied, so a ball without
 * direction stays at zero.
 */
#include "play/BallRules.h"

#include <cmath>

#include <glm/geometric.hpp>

#include "platform/objects/Random.h"

namespace kelvane {
namespace {

glm::vec3 Normalised(glm::vec3 v)
{
    const float length = glm::length(v);
    // The threshold avoids dividing by a length at or near zero.
    return length > 1e-5f ? v / length : glm::vec3(0.0f);
}

} // namespace

// Compares with the previous step, not with where the ball first stopped, so a drift of 0.005 per
// step still counts as standing still.
bool BallRules::StillCounter::Step(glm::vec2 position)
{
    const bool still = std::abs(position.x - lastPosition.x) <= PRECISION_TO_DETECT_POSITION_CHANGE &&
                       std::abs(position.y - lastPosition.y) <= PRECISION_TO_DETECT_POSITION_CHANGE;
    stepsStill = still ? stepsStill + 1 : 0;
    lastPosition = position;
    // The first test is needed as well as the remainder: at 50 still steps, (50 - 60) % 10 is also
    // 0. The result is true at 60, 70, 80 and so on.
    return stepsStill >= FIXED_FRAMES_WITH_NO_MOVEMENT_TO_DETECT_AS_IMMOBILE &&
           (stepsStill - FIXED_FRAMES_WITH_NO_MOVEMENT_TO_DETECT_AS_IMMOBILE) %
                   IMMOBILE_BALL_FIXED_FRAMES_COOLDOWN_TO_ATTEMPT_CHANGE_DIRECTION ==
               0;
}

glm::vec3 BallRules::WithSpeed(glm::vec3 velocity, float speed) { return Normalised(velocity) * speed; }

glm::vec3 BallRules::FixCrawl(glm::vec3 velocity, float now, float lastNormalActivityTime, Random& random)
{
    if (std::abs(velocity.y) < MINIMUM_VERTICAL_SPEED) {
        const float sign = velocity.y < 0.0f ? -1.0f : 1.0f;
        // A velocity of (7, 0.1) gets y = 0.1112 * 7 + 0.3 = 1.0784. Returning here means a ball
        // slow on both axes gets only this correction.
        velocity.y = (CROSS_AXIS_FACTOR * std::abs(velocity.x) + MINIMUM_VERTICAL_SPEED) * sign;
        return velocity;
    }
    if (std::abs(velocity.x) <= VERTICAL_CRAWL_MAX_HORIZONTAL_SPEED && lastNormalActivityTime > 0.0f &&
        now - lastNormalActivityTime > NORMAL_ACTIVITY_TIMEOUT_TO_BEGIN_BALL_STUCK_VERTICALLY_DETECTION) {
        const float push = random.Value();
        const float side = random.Range(0, 2) == 0 ? -1.0f : 1.0f;
        velocity.x = (CROSS_AXIS_FACTOR * std::abs(velocity.y) + push) * side;
    }
    return velocity;
}

glm::vec3 BallRules::ChangeDirection(glm::vec3 velocity, float maxChange, float speed, Random& random)
{
    // Normalising first makes maxChange turn a slow and a fast ball alike.
    glm::vec3 direction = Normalised(velocity);
    direction.x += random.Range(-maxChange, maxChange);
    direction.y += random.Range(-maxChange, maxChange);
    return WithSpeed(direction, speed);
}

// The limits are strict, so exactly 60 s is not yet stuck. After 40 s a ball is stuck only at
// maximum speed or through its still steps.
bool BallRules::IsStuck(float now, float lastNormalActivityTime, bool atMaximumSpeed, int stepsStill)
{
    if (lastNormalActivityTime <= 0.0f) {
        return false;
    }
    const float inactive = now - lastNormalActivityTime;
    if (inactive > NORMAL_ACTIVITY_TIMEOUT_TO_MARK_AS_STUCK) {
        return true;
    }
    if (inactive > NORMAL_ACTIVITY_TIMEOUT_TO_MARK_AS_STUCK_IF_MAX_SPEED && atMaximumSpeed) {
        return true;
    }
    return stepsStill >= FIXED_FRAMES_WITH_NO_MOVEMENT_TO_MARK_AS_STUCK;
}

glm::vec3 BallRules::PaddleBounce(glm::vec3 ballPosition, glm::vec3 paddlePosition, float speed)
{
    const glm::vec3 d = ballPosition - paddlePosition;
    // A ball 0.5 right of and 0.5 above the centre gives (0.5, 1.5), a steeper path than the plain
    // 45 degrees.
    return WithSpeed(glm::vec3(d.x, PADDLE_BOUNCE_VERTICAL_WEIGHT * d.y, 0.0f), speed);
}

// Changes the position only, not the velocity. A ball beyond both the top and a side needs two
// calls. The bottom is not checked, because falling below is a loss, judged by IsLost.
BallRules::OutOfArea BallRules::CorrectOutOfArea(glm::vec3& position, float radius, const PlayArea& area)
{
    const float inset = OUT_OF_AREA_PUSH_BACK_RADII * radius;
    if (position.y > area.yMax) {
        position.y = area.yMax - inset;
        return OutOfArea::Top;
    }
    if (position.x < area.xMin) {
        position.x = area.xMin + inset;
        return OutOfArea::Left;
    }
    if (position.x > area.xMax) {
        position.x = area.xMax - inset;
        return OutOfArea::Right;
    }
    return OutOfArea::None;
}

const char* BallRules::OutOfAreaWarning(OutOfArea side)
{
    switch (side) {
    case OutOfArea::Top:
        return "BallOutOfGameAreaDetection (Top)";
    case OutOfArea::Left:
        return "BallOutOfGameAreaDetection (Left)";
    case OutOfArea::Right:
        return "BallOutOfGameAreaDetection (Right)";
    case OutOfArea::None:
        break;
    }
    return "";
}

} // namespace kelvane
