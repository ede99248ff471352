#pragma once
#include <array>

namespace kelvane {

// The one speed that every ball in play moves at (world units per second), with its growth from the
// difficulty's start speed to its maximum and the animated changes of the fast and slow power-ups.
// Plain state with no engine calls: the ball controller owns one and drives it from its physics step
// (growth) and its frame (animated change).
class BallSpeed {
public:
    static constexpr int SPEED_RATE_MIN = 1;
    static constexpr int SPEED_RATE_MAX = 9;
    // Seconds an animated change takes across the whole start-to-maximum range.
    static constexpr float SPEED_CHANGE_DURATION_MAX = 1.5f;
    // Seconds between speed-display refreshes during an animated change.
    static constexpr float SPEED_CHANGE_CHECK_UI_REFRESH_NEEDED_INTERVAL = 0.1f;
    static constexpr float START_SPEED_NORMAL = 7.0f;
    static constexpr float HARD_SPEED_MULTIPLIER = 1.33333f;
    static constexpr float MAX_SPEED_MULTIPLIER = 2.5f;
    static constexpr float SECONDS_FROM_INITIAL_TO_MAX_SPEED_NORMAL = 75.0f;

    // Indexed by difficulty: Easy 0, Normal 1, Hard 2. Easy uses the inverse of Hard's factor.
    static constexpr std::array<float, 3> DIFFICULTY_MULTIPLIERS = {1.0f / HARD_SPEED_MULTIPLIER, 1.0f,
                                                                    HARD_SPEED_MULTIPLIER};
    static constexpr std::array<float, 3> START_SPEEDS = {START_SPEED_NORMAL * DIFFICULTY_MULTIPLIERS[0],
                                                          START_SPEED_NORMAL * DIFFICULTY_MULTIPLIERS[1],
                                                          START_SPEED_NORMAL * DIFFICULTY_MULTIPLIERS[2]};
    static constexpr std::array<float, 3> MAX_SPEEDS = {START_SPEEDS[0] * MAX_SPEED_MULTIPLIER,
                                                        START_SPEEDS[1] * MAX_SPEED_MULTIPLIER,
                                                        START_SPEEDS[2] * MAX_SPEED_MULTIPLIER};
    static constexpr std::array<float, 3> SECONDS_TO_MAX_SPEED = {
        SECONDS_FROM_INITIAL_TO_MAX_SPEED_NORMAL / DIFFICULTY_MULTIPLIERS[0],
        SECONDS_FROM_INITIAL_TO_MAX_SPEED_NORMAL / DIFFICULTY_MULTIPLIERS[1],
        SECONDS_FROM_INITIAL_TO_MAX_SPEED_NORMAL / DIFFICULTY_MULTIPLIERS[2]};

    // Takes the tables of `difficulty` (clamped to 0..2) and the growth per physics step of
    // `fixedStepSeconds`. The current speed is kept.
    void ApplyDifficulty(int difficulty, float fixedStepSeconds);
    // Stretches the time to the maximum speed (the level layout sets it above 1 on wide screens).
    void SetAccelerationMultiplier(float multiplier, float fixedStepSeconds);

    float speed() const { return m_speed; }
    float startSpeed() const { return m_startSpeed; }
    float maxSpeed() const { return m_maxSpeed; }
    float secondsToMaxSpeed() const { return m_secondsToMaxSpeed; }
    float difficultyMultiplier() const { return m_difficultyMultiplier; }
    float accelerationMultiplier() const { return m_accelerationMultiplier; }
    float fixedStepIncrement() const { return m_fixedStepIncrement; }
    bool IsHighSpeed() const { return m_speed >= m_maxSpeed; }
    // The 1..9 rate shown to the player; 1 while no ball has been launched, 9 only at the maximum.
    int Rate() const;
    float SpeedChange() const { return m_startSpeed > 0.0f ? m_speed / m_startSpeed : 0.0f; }
    float InverseSpeedChange() const { return m_speed > 0.0f ? m_startSpeed / m_speed : 0.0f; }
    // Normal's start speed over the current speed: how much shorter-lived a trail gets as balls speed up.
    float InverseSpeedChangeForNormalDifficulty() const { return m_speed > 0.0f ? START_SPEED_NORMAL / m_speed : 1.0f; }

    // One physics step: grows towards the maximum while a ball moves and no animated change runs.
    void FixedStep(bool anyBallActive);
    // A ball was launched; a ball not held by the magnet starts a life and so restarts at the start speed.
    void OnLaunch(bool caughtByMagnet);
    // The last moving ball is gone; lost with none resting on the paddle, the balls stop (speed 0).
    void OnLastActiveBallRemoved(bool ballLost, bool paddleHoldsBall);

    // Starts an animated change to the maximum or to the start speed; false when there is nothing to do
    // (already there, or no ball launched yet).
    bool StartChangeToMaximum() { return StartChange(m_maxSpeed); }
    bool StartChangeToMinimum() { return StartChange(m_startSpeed); }
    bool IsChanging() const { return m_changing; }
    // One frame of an animated change (`frameSeconds` of game time). Returns true when the speed display
    // should be refreshed: about every 0.1 s, and once at the end.
    bool AdvanceChange(float frameSeconds);
    void StopChange() { m_changing = false; }
    // Stops an animated change and sets the speed.
    void SetSpeed(float value);

private:
    bool StartChange(float target);
    void RecomputeIncrement(float fixedStepSeconds);

    int m_difficulty = 1;
    float m_startSpeed = START_SPEEDS[1];
    float m_maxSpeed = MAX_SPEEDS[1];
    float m_secondsToMaxSpeed = SECONDS_TO_MAX_SPEED[1];
    float m_difficultyMultiplier = 1.0f;
    float m_accelerationMultiplier = 1.0f;
    float m_fixedStepIncrement = 0.0f;
    float m_speed = 0.0f;

    bool m_changing = false;
    float m_changeFrom = 0.0f;
    float m_changeTarget = 0.0f;
    float m_changeDuration = 0.0f; // seconds of game time
    float m_changeElapsed = 0.0f;
    float m_changeRefreshTimer = 0.0f;
};

} // namespace kelvane
