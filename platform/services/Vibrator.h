#pragma once
#include <cstdint>

namespace kelvane {

// Short haptic pulses (a phone's vibrator, a gamepad's rumble motors). The vibration manager calls it
// for button presses and paddle hits; the settings menu asks HasVibrator to show its switch.
class Vibrator {
public:
    // The amplitude that asks for the device's own default strength.
    static constexpr int DEFAULT_AMPLITUDE = -1;
    static constexpr int MIN_AMPLITUDE = 1;
    static constexpr int MAX_AMPLITUDE = 255;

    virtual ~Vibrator() = default;

    // Whether a device that can vibrate is there now (a gamepad may come and go).
    virtual bool HasVibrator() = 0;
    // Whether the device honours amplitudes; without it every pulse has the device's one strength.
    virtual bool HasAmplitudeControl() = 0;
    // One pulse of `milliseconds` at `amplitude` (1..255, or DEFAULT_AMPLITUDE). Nothing happens when
    // there is no vibrator or the length is not positive.
    virtual void Vibrate(std::int64_t milliseconds, int amplitude) = 0;
    // Stops a pulse under way.
    virtual void Cancel() = 0;
};

} // namespace kelvane
