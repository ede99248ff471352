#pragma once

namespace kelvane {

// The player's three audio switches, as the audio controller reads them at the moment of playing.
// They are the stored preferences the settings write at once on every change, read here directly so
// that the audio controller needs nothing more of the settings.
class AudioSettings {
public:
    static constexpr const char* PrefsKey_EnableSoundFX = "enableSoundFX";
    static constexpr const char* PrefsKey_EnableVoices = "enableVoices";
    static constexpr const char* PrefsKey_EnableMusic = "enableMusic";

    // Each is on unless stored as 0.
    static bool EnableSoundFX();
    static bool EnableVoices();
    static bool EnableMusic();
};

} // namespace kelvane
