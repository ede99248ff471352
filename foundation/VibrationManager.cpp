/*
 * Sends pulses to a bridge after checking the player's switch and the device. The device's
 * abilities are read when a bridge is set or at awake, and each pulse picks its call and strength
 * from them.
 */
#include "foundation/VibrationManager.h"

#include <algorithm>

#include "platform/objects/Runtime.h"

namespace kelvane {

void VibrationManager::AwakeInstance()
{
    // A bridge set before awake is kept.
    if (!m_bridge) {
        m_bridge = VibrationBridge::ForDevice(runtime().services().vibrator());
    }
    ReadDevice();
}

void VibrationManager::SetBridge(std::unique_ptr<VibrationBridge> bridge)
{
    m_bridge = std::move(bridge);
    ReadDevice();
}

void VibrationManager::ReadDevice()
{
    // Cleared first, so that having no bridge reads as having no vibrator.
    m_hasVibrator = false;
    if (!m_bridge) {
        return;
    }
    m_hasVibrator = m_bridge->HasVibrator();
    m_APILevel = m_bridge->ApiLevel();
    if (m_APILevel >= VibrationBridge::ONE_SHOT_API_LEVEL) {
        // The platform's default-amplitude constant means "the device's own strength": it is kept as
        // that, not clamped into 1..255 (which would make every default pulse the weakest one).
        const int platformDefault = m_bridge->DefaultAmplitude();
        m_defaultAmplitude = platformDefault == DEVICE_DEFAULT_AMPLITUDE
                                 ? DEVICE_DEFAULT_AMPLITUDE
                                 : std::clamp(platformDefault, MIN_AMPLITUDE, MAX_AMPLITUDE);
        m_hasAmplitudeControl = m_bridge->HasAmplitudeControl();
    }
}

bool VibrationManager::IsEnabled() const
{
    return runtime().preferences().GetInt(PrefsKey_EnableVibration, 1) != 0;
}

void VibrationManager::Vibrate(std::int64_t milliseconds, int amplitude)
{
    if (!m_bridge || !IsEnabled()) {
        return;
    }
    // A gamepad may come or go during the run.
    m_hasVibrator = m_bridge->HasVibrator();
    if (!m_hasVibrator) {
        return;
    }
    if (m_APILevel < VibrationBridge::ONE_SHOT_API_LEVEL) {
        m_bridge->Vibrate(milliseconds);
        return;
    }
    int strength = amplitude == DEVICE_DEFAULT_AMPLITUDE ? m_defaultAmplitude : amplitude;
    // Without amplitude control, full strength replaces whatever was asked, even the default of
    // -1.
    if (!m_hasAmplitudeControl) {
        strength = MAX_AMPLITUDE;
    }
    // -1 must skip the clamp, which would turn it into 1. Other values are limited: 300 becomes
    // 255 and 0 becomes 1.
    if (strength != DEVICE_DEFAULT_AMPLITUDE) {
        strength = std::clamp(strength, MIN_AMPLITUDE, MAX_AMPLITUDE);
    }
    m_bridge->VibrateOneShot(milliseconds, strength);
}

void VibrationManager::Cancel()
{
    // Relies on the vibrator state found by the last pulse or device reading.
    if (m_bridge && m_hasVibrator) {
        m_bridge->Cancel();
    }
}

} // namespace kelvane
