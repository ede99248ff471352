#pragma once

namespace kelvane {

// The player's three audio switches, as the audio controller reads them at the moment of playing.
// They are the stored preferences the settings write at once on every change, read here directly so
// that the audio controller needs nothing more of the settings.
class AudioSettings {
public:
    static constexpr const char* PREFS_KEY_ENABLE_SOUND_FX = "enableSoundFX";
    static constexpr const char* PREFS_KEY_ENABLE_VOICES = "enableVoices";
    static constexpr const char* PREFS_KEY_ENABLE_MUSIC = "enableMusic";

    // Each is on unless stored as 0.
    static bool EnableSoundFX();
    static bool EnableVoices();
    static bool EnableMusic();
};

} // namespace kelvane
