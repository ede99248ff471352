#pragma once
#include <cstdint>
#include <memory>

namespace kelvane {

class Vibrator;

// What the vibration manager asks of the device, in the terms of a phone's vibrator service: whether
// there is a vibrator, the system's API level, the platform's default-amplitude constant and whether
// amplitudes are honoured. Older systems (API level below 26) only take a length.
class VibrationBridge {
public:
    // The first API level with one-shot effects of a chosen amplitude.
    static constexpr int ONE_SHOT_API_LEVEL = 26;

    virtual ~VibrationBridge() = default;
    virtual bool HasVibrator() = 0;
    virtual int ApiLevel() = 0;
    // The platform's constant for "the device's own strength" (-1 on phones).
    virtual int DefaultAmplitude() = 0;
    virtual bool HasAmplitudeControl() = 0;
    // Below ONE_SHOT_API_LEVEL: a pulse of the device's one strength.
    virtual void Vibrate(std::int64_t milliseconds) = 0;
    // From ONE_SHOT_API_LEVEL: amplitude 1..255, or -1 for the device default.
    virtual void VibrateOneShot(std::int64_t milliseconds, int amplitude) = 0;
    virtual void Cancel() = 0;

    // The desktop's bridge: the run's vibrator service (gamepad rumble), which takes amplitudes and -1.
    static std::unique_ptr<VibrationBridge> ForDevice(Vibrator& vibrator);
};

} // namespace kelvane
