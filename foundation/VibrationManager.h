#pragma once
#include <cstdint>
#include <memory>

#include "foundation/PersistentSingleton.h"
#include "foundation/VibrationBridge.h"

namespace kelvane {

// Short haptic pulses for button presses and paddle hits, for the whole run. Gated by the player's
// vibration switch; a device without a vibrator simply gets no pulses.
class VibrationManager : public PersistentSingleton<VibrationManager> {
public:
    static constexpr int MAX_AMPLITUDE = 255;
    static constexpr int MIN_AMPLITUDE = 1;
    // The amplitude that asks for the device's own strength.
    static constexpr int DEVICE_DEFAULT_AMPLITUDE = -1;
    static constexpr const char* PrefsKey_EnableVibration = "enableVibration";

    VibrationManager() = default;
    VibrationManager(const VibrationManager&) = delete;

    // milliseconds of pulse; amplitude 1..255 or -1 for the device default.
    void Vibrate(std::int64_t milliseconds, int amplitude);
    void Cancel();
    bool HasVibrator() const { return m_hasVibrator; }

    // Replaces the device bridge (tests use a fake one) and reads the device again.
    void SetBridge(std::unique_ptr<VibrationBridge> bridge);

    int apiLevel() const { return m_APILevel; }
    int defaultAmplitude() const { return m_defaultAmplitude; }
    bool hasAmplitudeControl() const { return m_hasAmplitudeControl; }

protected:
    void AwakeInstance() override;

private:
    void ReadDevice();
    // The player's switch, as the settings store it (on unless stored as 0).
    bool IsEnabled() const;

    std::unique_ptr<VibrationBridge> m_bridge;
    bool m_hasVibrator = false;
    int m_APILevel = 0;
    int m_defaultAmplitude = MAX_AMPLITUDE;
    bool m_hasAmplitudeControl = false;
};

} // namespace kelvane
