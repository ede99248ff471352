#pragma once
#include <cstdint>

namespace kelvane {

// The run's clocks. Runtime advances them; game code only reads them (and sets the time scale).
// All values are seconds.
class Time {
public:
    static constexpr double DEFAULT_FIXED_DELTA_TIME = 1.0 / 60.0;
    // A slow frame never makes the game jump further than this (seconds of real time).
    static constexpr double MAXIMUM_DELTA_TIME = 1.0 / 3.0;

    // Game time: advances by frame time x time scale. Inside FixedUpdate it is the fixed-step clock.
    float time() const { return static_cast<float>(m_inFixedStep ? m_fixedTime : m_time); }
    // Seconds of game time of this frame, or the fixed step inside FixedUpdate.
    float deltaTime() const { return static_cast<float>(m_inFixedStep ? m_fixedDeltaTime : m_deltaTime); }
    // Real time since the run started; ignores the time scale.
    float unscaledTime() const { return static_cast<float>(m_unscaledTime); }
    float unscaledDeltaTime() const { return static_cast<float>(m_unscaledDeltaTime); }
    float realtimeSinceStartup() const { return static_cast<float>(m_unscaledTime); }
    float fixedTime() const { return static_cast<float>(m_fixedTime); }
    float fixedDeltaTime() const { return static_cast<float>(m_fixedDeltaTime); }
    std::int64_t frameCount() const { return m_frameCount; }
    std::int64_t fixedStepCount() const { return m_fixedStepCount; }
    bool inFixedStep() const { return m_inFixedStep; }

    float timeScale() const { return m_timeScale; }
    void SetTimeScale(float scale) { m_timeScale = scale < 0.0f ? 0.0f : scale; }
    void SetFixedDeltaTime(double seconds) { m_fixedDeltaTime = seconds > 0.0 ? seconds : DEFAULT_FIXED_DELTA_TIME; }

    // Frames per second the windowed loop aims for; -1 lets vsync decide.
    int targetFrameRate() const { return m_targetFrameRate; }
    void SetTargetFrameRate(int fps) { m_targetFrameRate = fps; }
    // Seconds without input before the screen may sleep: NEVER_SLEEP keeps it awake (the desktop keeps
    // its screen saver off), SYSTEM_SETTING leaves it to the device; the desktop treats any other value
    // as the device's own setting.
    static constexpr int NEVER_SLEEP = -1;
    static constexpr int SYSTEM_SETTING = -2;
    int sleepTimeout() const { return m_sleepTimeout; }
    void SetSleepTimeout(int seconds) { m_sleepTimeout = seconds; }

private:
    friend class Runtime;

    double m_time = 0.0;
    double m_deltaTime = 0.0;
    double m_unscaledTime = 0.0;
    double m_unscaledDeltaTime = 0.0;
    double m_fixedTime = 0.0;
    double m_fixedDeltaTime = DEFAULT_FIXED_DELTA_TIME;
    double m_fixedAccumulator = 0.0;
    std::int64_t m_frameCount = 0;
    std::int64_t m_fixedStepCount = 0;
    float m_timeScale = 1.0f;
    bool m_inFixedStep = false;
    int m_targetFrameRate = -1;
    int m_sleepTimeout = SYSTEM_SETTING;
};

} // namespace kelvane
