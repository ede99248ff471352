#pragma once
#include <cstdint>
#include <vector>

#include "platform/services/Vibrator.h"

struct _SDL_Joystick;
struct _SDL_Haptic;

namespace kelvane {

// Vibration through SDL: the rumble motors of every connected gamepad or joystick that has them, else
// a haptic device's rumble effect. Devices are looked for again whenever the number of joysticks
// changes (SDL learns of new ones while the input system pumps events). Without any such device
// there is no vibrator and pulses are dropped.
class SdlVibrator final : public Vibrator {
public:
    // The strength of DEFAULT_AMPLITUDE: rumble motors have no default of their own, and a weak
    // setting barely turns them.
    static constexpr int DESKTOP_DEFAULT_AMPLITUDE = 255;
    // A pulse never runs longer than this, in milliseconds.
    static constexpr std::int64_t MAX_PULSE_MILLISECONDS = 10000;

    SdlVibrator();
    ~SdlVibrator() override;
    SdlVibrator(const SdlVibrator&) = delete;
    SdlVibrator& operator=(const SdlVibrator&) = delete;

    bool HasVibrator() override;
    bool HasAmplitudeControl() override { return HasVibrator(); }
    void Vibrate(std::int64_t milliseconds, int amplitude) override;
    void Cancel() override;

    // The strength (0..1) a pulse of `amplitude` is played at.
    static float Strength(int amplitude);

private:
    struct Device {
        _SDL_Joystick* joystick = nullptr; // rumbles itself when `haptic` is null
        _SDL_Haptic* haptic = nullptr;
    };

    void Refresh();
    void CloseAll();

    bool m_ready = false;
    bool m_hapticReady = false;
    bool m_warned = false;
    int m_joystickCount = -1;
    std::vector<Device> m_devices;
};

} // namespace kelvane
