/*
 * Adapts the run's Vibrator service to the interface the vibration manager talks to.
 */
#include "foundation/VibrationBridge.h"

#include "platform/services/Vibrator.h"

namespace kelvane {
namespace {

class DeviceBridge final : public VibrationBridge {
public:
    explicit DeviceBridge(Vibrator& vibrator) : m_vibrator(vibrator) {}
    bool HasVibrator() override { return m_vibrator.HasVibrator(); }
    // Reporting exactly the one-shot level makes the manager send amplitudes through
    // VibrateOneShot instead of the length-only call.
    int ApiLevel() override { return ONE_SHOT_API_LEVEL; }
    int DefaultAmplitude() override { return Vibrator::DEFAULT_AMPLITUDE; }
    bool HasAmplitudeControl() override { return m_vibrator.HasAmplitudeControl(); }
    void Vibrate(std::int64_t milliseconds) override { m_vibrator.Vibrate(milliseconds, Vibrator::DEFAULT_AMPLITUDE); }
    void VibrateOneShot(std::int64_t milliseconds, int amplitude) override { m_vibrator.Vibrate(milliseconds, amplitude); }
    void Cancel() override { m_vibrator.Cancel(); }

private:
    // Held by reference and not owned, so the service must outlive the bridge.
    Vibrator& m_vibrator;
};

} // namespace

std::unique_ptr<VibrationBridge> VibrationBridge::ForDevice(Vibrator& vibrator)
{
    return std::make_unique<DeviceBridge>(vibrator);
}

} // namespace kelvane
