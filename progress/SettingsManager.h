#pragma once
#include <optional>
#include <string>

#include "foundation/AudioSettings.h"
#include "foundation/Languages.h"
#include "foundation/LocalizationManager.h"
#include "foundation/Singleton.h"
#include "foundation/VibrationManager.h"

namespace kelvane {

// The player's preferences and a few run counters, kept as small integers in the stored preferences.
// One instance per scene, which reads every value when it is made; every change is written at once, so
// the instances of successive scenes agree. Progress is not kept here (that is the save record).
class SettingsManager : public Singleton<SettingsManager> {
public:
    enum class Difficulty : int { Easy = 0, Normal = 1, Hard = 2 };

    // What a change of some settings sets off elsewhere: the defaults reach the audio controller, the
    // event hub and the device; tests plug recording ones into ServiceSlot<SettingsManager::Hooks>.
    class Hooks {
    public:
        virtual ~Hooks() = default;
        // The music setting took a different value (the audio controller starts or stops the music).
        virtual void OnChangeEnableMusic(bool enabled);
        // The language took a different value: the scene's localization manager re-texts its fields and
        // raises LocalizationChange.
        virtual void OnChangeLanguage(Languages language);
        // The first-run default of the language: Spanish when the device says so, else English.
        virtual Languages GetDeviceLanguage() const;
    };

    static constexpr Difficulty DefaultDifficulty = Difficulty::Easy;
    static constexpr int DifficultySize = 3;
    static constexpr int DifficultyIndexMax = DifficultySize - 1;
    static constexpr int TouchSensitivityLevelMin = 0;
    static constexpr int TouchSensitivityLevelMax = 10;
    static constexpr int GamepadSensitivityLevelMin = 0;
    static constexpr int GamepadSensitivityLevelMax = 10;
    static constexpr int DEFAULT_SENSITIVITY_LEVEL = 5;

    static constexpr const char* PrefsKey_TimesRun = "timesRun";
    static constexpr const char* PrefsKey_LastBrickSpawnAnimationPreset = "lastBrickSpawnAnimationPreset";
    static constexpr const char* PrefsKey_UseGPGSilentLogin = "useGPGSilentLogin";
    // The switches the audio controller and the vibration manager read straight from the stored
    // preferences, and the language the localization manager keeps: their keys are named there, once.
    static constexpr const char* PrefsKey_EnableSoundFX = AudioSettings::PrefsKey_EnableSoundFX;
    static constexpr const char* PrefsKey_EnableVoices = AudioSettings::PrefsKey_EnableVoices;
    static constexpr const char* PrefsKey_EnableMusic = AudioSettings::PrefsKey_EnableMusic;
    static constexpr const char* PrefsKey_EnableVibration = VibrationManager::PrefsKey_EnableVibration;
    static constexpr const char* PrefsKey_EnableOneHandedMode = "enableOneHandedMode";
    static constexpr const char* PrefsKey_HideWorldSelectorTutorial = "hideWorldSelectorTutorial";
    static constexpr const char* PrefsKey_OneHandedModeSensitivityLevel = "oneHandedModeSensitivityLevel";
    static constexpr const char* PrefsKey_GamepadSensitivityLevel = "gamepadSensitivityLevel";
    static constexpr const char* PrefsKey_Language = LocalizationManager::PrefsKey_Language;
    static constexpr const char* PrefsKey_Difficulty = "difficultyLevel";

    SettingsManager();

    // Application starts, counted by the intro.
    int timesRun() const { return m_timesRun; }
    void SetTimesRun(int value);
    // The brick entrance animation used last, -1 for none yet; varied by the game manager.
    int lastBrickSpawnAnimationPreset() const { return m_lastBrickSpawnAnimationPreset; }
    void SetLastBrickSpawnAnimationPreset(int value);
    // Sign in silently at start (set after a failed or cancelled interactive sign-in).
    bool useGPGSilentLogin() const { return m_useGPGSilentLogin; }
    void SetUseGPGSilentLogin(bool value);
    bool enableSoundFX() const { return m_enableSoundFX; }
    void SetEnableSoundFX(bool value);
    bool enableVoices() const { return m_enableVoices; }
    void SetEnableVoices(bool value);
    bool enableMusic() const { return m_enableMusic; }
    void SetEnableMusic(bool value);
    bool enableVibration() const { return m_enableVibration; }
    void SetEnableVibration(bool value);
    bool useOneHandedMode() const { return m_useOneHandedMode; }
    void SetUseOneHandedMode(bool value);
    bool hideWorldSelectorTutorial() const { return m_hideWorldSelectorTutorial; }
    void SetHideWorldSelectorTutorial(bool value);
    int oneHandedModeSensitivityLevel() const { return m_oneHandedModeSensitivityLevel; }
    void SetOneHandedModeSensitivityLevel(int value);
    int gamepadSensitivityLevel() const { return m_gamepadSensitivityLevel; }
    void SetGamepadSensitivityLevel(int value);
    Languages language() const { return m_language; }
    void SetLanguage(Languages value);
    Difficulty difficulty() const { return m_difficulty; }
    void SetDifficulty(Difficulty value);

    // Paddle speed factors: 1.0-2.0 for the one-handed touch control, 0.5-1.5 for gamepad and keys.
    float oneHandedModeSensitivity() const { return m_oneHandedModeSensitivity; }
    float gamepadSensitivity() const { return m_gamepadSensitivity; }

    // "easy", "normal", "hard" (the command line's words); nothing for any other text.
    static std::optional<Difficulty> DifficultyFromName(const std::string& name);
    static const char* DifficultyName(Difficulty difficulty);

private:
    void UpdateSensitivities();

    int m_timesRun = 0;
    int m_lastBrickSpawnAnimationPreset = -1;
    bool m_useGPGSilentLogin = false;
    bool m_enableSoundFX = true;
    bool m_enableVoices = true;
    bool m_enableMusic = true;
    bool m_enableVibration = true;
    bool m_useOneHandedMode = false;
    bool m_hideWorldSelectorTutorial = false;
    int m_oneHandedModeSensitivityLevel = DEFAULT_SENSITIVITY_LEVEL;
    int m_gamepadSensitivityLevel = DEFAULT_SENSITIVITY_LEVEL;
    Languages m_language = Languages::English;
    Difficulty m_difficulty = DefaultDifficulty;
    float m_oneHandedModeSensitivity = 1.5f;
    float m_gamepadSensitivity = 1.0f;
};

} // namespace kelvane
