/*
 * Keeps the shared ball speed, which grows a little each physics step or moves towards a target
 * during an animated change, never both at once. Speed 0 means no ball has been launched, and a
 * change cannot start from it.
 */
#include "play/BallSpeed.h"

#include <algorithm>
#include <cmath>

namespace kelvane {

void BallSpeed::ApplyDifficulty(int difficulty, float fixedStepSeconds)
{
    m_difficulty = std::clamp(difficulty, 0, 2);
    m_startSpeed = START_SPEEDS[m_difficulty];
    m_maxSpeed = MAX_SPEEDS[m_difficulty];
    m_secondsToMaxSpeed = SECONDS_TO_MAX_SPEED[m_difficulty] * m_accelerationMultiplier;
    m_difficultyMultiplier = DIFFICULTY_MULTIPLIERS[m_difficulty];
    RecomputeIncrement(fixedStepSeconds);
}

void BallSpeed::SetAccelerationMultiplier(float multiplier, float fixedStepSeconds)
{
    m_accelerationMultiplier = multiplier > 0.0f ? multiplier : 1.0f;
    // Recomputes from the table, so repeated multipliers replace each other instead of
    // compounding.
    ApplyDifficulty(m_difficulty, fixedStepSeconds);
}

void BallSpeed::RecomputeIncrement(float fixedStepSeconds)
{
    // On Normal with 0.02 s steps this is (17.5 - 7) * 0.02 / 75 = 0.0028 per step.
    m_fixedStepIncrement =
        m_secondsToMaxSpeed > 0.0f ? (m_maxSpeed - m_startSpeed) * fixedStepSeconds / m_secondsToMaxSpeed : 0.0f;
}

int BallSpeed::Rate() const
{
    if (m_speed == 0.0f) {
        return SPEED_RATE_MIN;
    }
    const float range = m_maxSpeed - m_startSpeed;
    const float t = range > 0.0f ? std::clamp((m_speed - m_startSpeed) / range, 0.0f, 1.0f) : 1.0f;
    // Halfway on Normal, at 12.25, t is 0.5 and the rate is 5.
    return static_cast<int>(std::floor(1.0f + 8.0f * t));
}

void BallSpeed::FixedStep(bool anyBallActive)
{
    if (!anyBallActive || m_changing) {
        return;
    }
    m_speed = std::min(m_speed + m_fixedStepIncrement, m_maxSpeed);
}

void BallSpeed::OnLaunch(bool caughtByMagnet)
{
    if (!caughtByMagnet) {
        m_changing = false;
        m_speed = m_startSpeed;
    }
}

void BallSpeed::OnLastActiveBallRemoved(bool ballLost, bool paddleHoldsBall)
{
    if (ballLost && !paddleHoldsBall) {
        m_changing = false;
        m_speed = 0.0f;
    }
}

bool BallSpeed::StartChange(float target)
{
    if (m_speed == target || m_speed == 0.0f) {
        return false;
    }
    const float range = m_maxSpeed - m_startSpeed;
    m_changing = true;
    m_changeFrom = m_speed;
    m_changeTarget = target;
    // The time is proportional to the distance: on Normal, 12.25 to 17.5 takes 5.25 * 1.5 / 10.5 =
    // 0.75 s.
    m_changeDuration = range > 0.0f ? std::abs(target - m_speed) * SPEED_CHANGE_DURATION_MAX / range : 0.0f;
    m_changeElapsed = 0.0f;
    m_changeRefreshTimer = 0.0f;
    return true;
}

bool BallSpeed::AdvanceChange(float frameSeconds)
{
    if (!m_changing) {
        return false;
    }
    // A little slack so that frame times summing to the duration end it on time.
    if (m_changeElapsed >= m_changeDuration - 1e-4f) {
        m_speed = m_changeTarget;
        m_changing = false;
        return true;
    }
    // The duration is above zero here, since a zero one ended in the branch above. Elapsed time is
    // added afterwards, so the first frame keeps the starting speed.
    m_speed = m_changeFrom + (m_changeTarget - m_changeFrom) * m_changeElapsed / m_changeDuration;
    m_changeElapsed += frameSeconds;
    m_changeRefreshTimer += frameSeconds;
    if (m_changeRefreshTimer >= SPEED_CHANGE_CHECK_UI_REFRESH_NEEDED_INTERVAL) {
        m_changeRefreshTimer = 0.0f;
        return true;
    }
    return false;
}

void BallSpeed::SetSpeed(float value)
{
    m_changing = false;
    m_speed = value;
}

} // namespace kelvane
