/*
 * Plays pulses on the joysticks that can rumble, kept open in m_devices. HasVibrator, and through
 * it a pulse of positive length, first goes through Refresh, which reopens the list when the
 * joysticks seem to have changed, so callers need no hot-plug handling. A device is driven by
 * SDL's simple haptic rumble when it holds a haptic handle, otherwise by its joystick rumble. If
 * the joystick subsystem does not start, the list stays empty and pulses do nothing.
 */
#include "platform/services/sdl/SdlVibrator.h"

#include <SDL.h>

#include <algorithm>
#include <string>

#include "platform/objects/Log.h"

namespace kelvane {

SdlVibrator::SdlVibrator()
{
    if (SDL_InitSubSystem(SDL_INIT_JOYSTICK) != 0) {
        Log::Info(std::string("[Vibration] No joystick support: ") + SDL_GetError());
        return;
    }
    m_ready = true;
    // Haptic devices are optional: joystick rumble covers most gamepads.
    m_hapticReady = SDL_InitSubSystem(SDL_INIT_HAPTIC) == 0;
    Refresh();
}

SdlVibrator::~SdlVibrator()
{
    // Handles must be closed while their subsystems still run. Each subsystem is quit only if its
    // init succeeded, since SDL counts the inits.
    CloseAll();
    if (m_hapticReady) {
        SDL_QuitSubSystem(SDL_INIT_HAPTIC);
    }
    if (m_ready) {
        SDL_QuitSubSystem(SDL_INIT_JOYSTICK);
    }
}

void SdlVibrator::CloseAll()
{
    for (Device& device : m_devices) {
        // The haptic handle was opened from the joystick, so it is closed first.
        if (device.haptic) {
            SDL_HapticClose(device.haptic);
        }
        if (device.joystick) {
            SDL_JoystickClose(device.joystick);
        }
    }
    m_devices.clear();
}

void SdlVibrator::Refresh()
{
    if (!m_ready) {
        return;
    }
    const int count = SDL_NumJoysticks();
    // The count alone misses one gamepad swapped for another between two calls: 1 stays 1, but the
    // old handle is no longer attached. m_joystickCount starts at -1, so a first count of 0 still
    // registers as a change.
    const bool allAttached = std::all_of(m_devices.begin(), m_devices.end(),
                                         [](const Device& d) { return SDL_JoystickGetAttached(d.joystick); });
    if (count == m_joystickCount && allAttached) {
        return;
    }
    CloseAll();
    m_joystickCount = count;
    for (int index = 0; index < count; ++index) {
        SDL_Joystick* joystick = SDL_JoystickOpen(index);
        if (!joystick) {
            continue;
        }
        if (SDL_JoystickHasRumble(joystick)) {
            m_devices.push_back({joystick, nullptr});
            continue;
        }
        SDL_Haptic* haptic = m_hapticReady && SDL_JoystickIsHaptic(joystick) == 1 ? SDL_HapticOpenFromJoystick(joystick)
                                                                                   : nullptr;
        if (haptic && SDL_HapticRumbleSupported(haptic) == 1 && SDL_HapticRumbleInit(haptic) == 0) {
            m_devices.push_back({joystick, haptic});
            continue;
        }
        if (haptic) {
            SDL_HapticClose(haptic);
        }
        SDL_JoystickClose(joystick);
    }
    if (!m_devices.empty()) {
        Log::Info("[Vibration] " + std::to_string(m_devices.size()) + " device(s) can vibrate");
    }
}

bool SdlVibrator::HasVibrator()
{
    Refresh();
    return !m_devices.empty();
}

float SdlVibrator::Strength(int amplitude)
{
    const int used = amplitude == DEFAULT_AMPLITUDE ? DESKTOP_DEFAULT_AMPLITUDE
                                                    : std::clamp(amplitude, MIN_AMPLITUDE, MAX_AMPLITUDE);
    return static_cast<float>(used) / static_cast<float>(MAX_AMPLITUDE);
}

void SdlVibrator::Vibrate(std::int64_t milliseconds, int amplitude)
{
    if (milliseconds <= 0 || !HasVibrator()) {
        return;
    }
    // The cap comes before the cast, so a huge 64-bit length cannot wrap: 60000 becomes 10000.
    const auto duration = static_cast<Uint32>(std::min(milliseconds, MAX_PULSE_MILLISECONDS));
    const float strength = Strength(amplitude);
    // A strength of 1.0 gives 65535, the top of the Uint16 range; 0.5 gives 32767.
    const auto intensity = static_cast<Uint16>(strength * 0xFFFF);
    for (const Device& device : m_devices) {
        const int result = device.haptic ? SDL_HapticRumblePlay(device.haptic, strength, duration)
                                         : SDL_JoystickRumble(device.joystick, intensity, intensity, duration);
        if (result != 0 && !m_warned) {
            m_warned = true; // once: a pulse comes with every paddle hit
            Log::Warning(std::string("[Vibration] Rumble failed: ") + SDL_GetError());
        }
    }
}

void SdlVibrator::Cancel()
{
    for (const Device& device : m_devices) {
        if (device.haptic) {
            SDL_HapticRumbleStop(device.haptic);
        } else {
            // A new rumble replaces the running one, so zero strength stops the motors.
            SDL_JoystickRumble(device.joystick, 0, 0, 0);
        }
    }
}

} // namespace kelvane
