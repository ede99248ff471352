/*
 * Holds the settings in memory, loads them from the preferences on construction and writes each
 * one back under its own key when it is set. Music and language changes take effect through the
 * Hooks service, and a difficulty change is announced through EventHandler. The constructor also
 * plugs in SettingsLanguage, which makes this object the place where the localization manager
 * reads and sets the language. The two sensitivities are derived from clamped integer levels and
 * must be recomputed whenever a level changes.
 */
#include "progress/SettingsManager.h"

#include <algorithm>

#include "foundation/EventHandler.h"
#include "foundation/ServiceSlot.h"
#include "foundation/AudioController.h"
#include "foundation/LocalizationManager.h"
#include "progress/SettingsLanguage.h"
#include "platform/objects/Runtime.h"

namespace kelvane {
namespace {

Preferences& Prefs() { return Runtime::Current().preferences(); }
int ReadInt(const char* key, int fallback) { return Prefs().GetInt(key, fallback); }
// Booleans are stored as the integers 0 and 1; on reading, any other number counts as true.
bool ReadBool(const char* key, bool fallback) { return Prefs().GetInt(key, fallback ? 1 : 0) != 0; }
void WriteInt(const char* key, int value) { Prefs().SetInt(key, value); }
void WriteBool(const char* key, bool value) { Prefs().SetInt(key, value ? 1 : 0); }
SettingsManager::Hooks& SettingsHooks() { return ServiceSlot<SettingsManager::Hooks>::Get(); }

} // namespace

void SettingsManager::Hooks::OnChangeLanguage(Languages /*language*/)
{
    // Fields make the scene's manager when they register, so without one there is nothing to re-text;
    // texts kept by code still hear of the change.
    if (LocalizationManager::IsInstanced()) {
        LocalizationManager::instance()->OnLocalizationChange();
    } else {
        EventHandler::LocalizationChange();
    }
}

void SettingsManager::Hooks::OnChangeEnableMusic(bool enabled)
{
    // Without an audio controller nothing is done here. The choice is not lost, as SetEnableMusic
    // has stored it before calling this.
    if (AudioController* audio = AudioController::instance()) {
        audio->OnChangeEnableMusic(enabled);
    }
}

Languages SettingsManager::Hooks::GetDeviceLanguage() const
{
    return LocalizationManager::GetDeviceLanguage();
}

SettingsManager::SettingsManager()
{
    // From now on the localization manager reads and steps the language through the settings.
    ServiceSlot<LocalizationManager::LanguageSetting>::Set(std::make_shared<SettingsLanguage>());
    // The fields are filled directly, not through the setters, so loading writes no keys and sets
    // off no change events.
    m_timesRun = ReadInt(PrefsKey_TimesRun, 0);
    m_lastBrickSpawnAnimationPreset = ReadInt(PrefsKey_LastBrickSpawnAnimationPreset, -1);
    m_useGPGSilentLogin = ReadBool(PrefsKey_UseGPGSilentLogin, false);
    m_enableSoundFX = ReadBool(PrefsKey_EnableSoundFX, true);
    m_enableVoices = ReadBool(PrefsKey_EnableVoices, true);
    m_enableMusic = ReadBool(PrefsKey_EnableMusic, true);
    m_enableVibration = ReadBool(PrefsKey_EnableVibration, true);
    m_useOneHandedMode = ReadBool(PrefsKey_EnableOneHandedMode, false);
    m_hideWorldSelectorTutorial = ReadBool(PrefsKey_HideWorldSelectorTutorial, false);
    // A stored level outside the range is pulled to the nearest end in memory; the preference
    // itself keeps its value until the level is next set.
    m_oneHandedModeSensitivityLevel = std::clamp(ReadInt(PrefsKey_OneHandedModeSensitivityLevel, DEFAULT_SENSITIVITY_LEVEL),
                                                 TouchSensitivityLevelMin, TouchSensitivityLevelMax);
    m_gamepadSensitivityLevel = std::clamp(ReadInt(PrefsKey_GamepadSensitivityLevel, DEFAULT_SENSITIVITY_LEVEL),
                                           GamepadSensitivityLevelMin, GamepadSensitivityLevelMax);
    // The device is asked only while no language has been stored.
    const int language = Prefs().HasKey(PrefsKey_Language) ? ReadInt(PrefsKey_Language, 0)
                                                           : static_cast<int>(SettingsHooks().GetDeviceLanguage());
    // Clamped before the cast, so a stored index outside the known languages cannot reach the
    // field. A language taken from the device is not stored here, so the device is asked again at
    // each construction until SetLanguage is called.
    m_language = static_cast<Languages>(std::clamp(language, 0, LocalizationManager::LanguagesIndexMax));
    m_difficulty = static_cast<Difficulty>(std::clamp(ReadInt(PrefsKey_Difficulty, 0), 0, DifficultyIndexMax));
    // Has to come after both levels are loaded, because it computes from them.
    UpdateSensitivities();
}

// Each level step is worth 0.1, on a base of 1.0 for one-handed mode and 0.5 for the gamepad.
// Level 5 gives 1.5 and 1.0.
void SettingsManager::UpdateSensitivities()
{
    m_oneHandedModeSensitivity = static_cast<float>(m_oneHandedModeSensitivityLevel) * 0.1f + 1.0f;
    m_gamepadSensitivity = static_cast<float>(m_gamepadSensitivityLevel) * 0.1f + 0.5f;
}

// Like the other plain setters below, it writes the key even when the value is unchanged and tells
// nobody; code that depends on the value has to read it again.
void SettingsManager::SetTimesRun(int value)
{
    m_timesRun = value;
    WriteInt(PrefsKey_TimesRun, value);
}

void SettingsManager::SetLastBrickSpawnAnimationPreset(int value)
{
    m_lastBrickSpawnAnimationPreset = value;
    WriteInt(PrefsKey_LastBrickSpawnAnimationPreset, value);
}

void SettingsManager::SetUseGPGSilentLogin(bool value)
{
    m_useGPGSilentLogin = value;
    WriteBool(PrefsKey_UseGPGSilentLogin, value);
}

void SettingsManager::SetEnableSoundFX(bool value)
{
    m_enableSoundFX = value;
    WriteBool(PrefsKey_EnableSoundFX, value);
}

void SettingsManager::SetEnableVoices(bool value)
{
    m_enableVoices = value;
    WriteBool(PrefsKey_EnableVoices, value);
}

void SettingsManager::SetEnableVibration(bool value)
{
    m_enableVibration = value;
    WriteBool(PrefsKey_EnableVibration, value);
}

void SettingsManager::SetUseOneHandedMode(bool value)
{
    m_useOneHandedMode = value;
    // The key says Enable where the field says Use. The constructor reads this same key, so the
    // two places must change together.
    WriteBool(PrefsKey_EnableOneHandedMode, value);
}

void SettingsManager::SetHideWorldSelectorTutorial(bool value)
{
    m_hideWorldSelectorTutorial = value;
    WriteBool(PrefsKey_HideWorldSelectorTutorial, value);
}

void SettingsManager::SetOneHandedModeSensitivityLevel(int value)
{
    // The clamped level is what gets stored, not the argument, so field and preference agree after
    // an out-of-range call.
    m_oneHandedModeSensitivityLevel = std::clamp(value, TouchSensitivityLevelMin, TouchSensitivityLevelMax);
    WriteInt(PrefsKey_OneHandedModeSensitivityLevel, m_oneHandedModeSensitivityLevel);
    UpdateSensitivities();
}

void SettingsManager::SetGamepadSensitivityLevel(int value)
{
    m_gamepadSensitivityLevel = std::clamp(value, GamepadSensitivityLevelMin, GamepadSensitivityLevelMax);
    WriteInt(PrefsKey_GamepadSensitivityLevel, m_gamepadSensitivityLevel);
    // Recomputes both sensitivities; the one-handed value comes out the same, as its level has not
    // changed.
    UpdateSensitivities();
}

// The three below write the key on every call, and set off their effect only for a different value.
void SettingsManager::SetEnableMusic(bool value)
{
    WriteBool(PrefsKey_EnableMusic, value);
    if (value != m_enableMusic) {
        // Set before the hook runs, so code called from it that asks the settings sees the new
        // value.
        m_enableMusic = value;
        SettingsHooks().OnChangeEnableMusic(value);
    }
}

void SettingsManager::SetLanguage(Languages value)
{
    // Writing an unchanged value matters here. Choosing the language the device already gave
    // stores it for the first time, and from then on the constructor no longer asks the device.
    WriteInt(PrefsKey_Language, static_cast<int>(value));
    if (value != m_language) {
        // Must precede the hook: the localization manager reads the language back through
        // SettingsLanguage, and would get the old one.
        m_language = value;
        SettingsHooks().OnChangeLanguage(value);
    }
}

void SettingsManager::SetDifficulty(Difficulty value)
{
    WriteInt(PrefsKey_Difficulty, static_cast<int>(value));
    if (value != m_difficulty) {
        m_difficulty = value;
        // The event carries no value, so listeners have to ask the settings, which is why the
        // field is updated first. From here SaveData::GetDataSlot() also gives the new
        // difficulty's slot.
        EventHandler::DifficultyChange();
    }
}

// Compares with DifficultyName, so each spelling is written in one place. The match is exact:
// "hard" is found, "Hard" gives nullopt. A new difficulty has to be added to this list and to the
// switch below.
std::optional<SettingsManager::Difficulty> SettingsManager::DifficultyFromName(const std::string& name)
{
    for (Difficulty difficulty : {Difficulty::Easy, Difficulty::Normal, Difficulty::Hard}) {
        if (name == DifficultyName(difficulty)) {
            return difficulty;
        }
    }
    return std::nullopt;
}

const char* SettingsManager::DifficultyName(Difficulty difficulty)
{
    switch (difficulty) {
    case Difficulty::Easy: return "easy";
    case Difficulty::Normal: return "normal";
    case Difficulty::Hard: return "hard";
    }
    // Reached for a number that is no enumerator; callers get a usable string instead of null.
    return "easy";
}

} // namespace kelvane
