/*
 * Checks how SettingsManager reads its values from Preferences, keeps them in range, writes them
 * back and passes changes on. The fixture puts RecordingHooks into the service slot before a test
 * makes its first instance. Each call to Fresh adds another SettingsManager over the same
 * preferences, so a value set on one instance can be checked on the next. Effects are seen in the
 * stored keys, in the lists the hooks keep and in the counters of listeners subscribed to
 * EventHandler.
 */
#include <gtest/gtest.h>

#include "foundation/EventHandler.h"
#include "foundation/ServiceSlot.h"
#include "progress/SettingsManager.h"
#include "support/RunFixture.h"

namespace kelvane {
namespace {

// Records what the settings set off, and plays a device of a chosen language.
class RecordingHooks : public SettingsManager::Hooks {
public:
    // Calls are kept in order with their values, so a test can tell no call from one call and one
    // from two.
    void OnChangeEnableMusic(bool enabled) override { music.push_back(enabled); }
    void OnChangeLanguage(Languages language) override { languages.push_back(language); }
    Languages GetDeviceLanguage() const override { return device; }

    Languages device = Languages::English;
    std::vector<bool> music;
    std::vector<Languages> languages;
};

struct DifficultyListener {
    void OnDifficultyChange() { ++count; }
    int count = 0;
};

class SettingsManagerTest : public test::RunFixture {
protected:
    SettingsManagerTest()
    {
        // The slot is filled before any instance exists, because the language falls back on what
        // the hooks report. The fixture keeps its own pointer to read the recordings and to change
        // the device.
        hooks = std::make_shared<RecordingHooks>();
        ServiceSlot<SettingsManager::Hooks>::Set(hooks);
    }
    Preferences& prefs() { return run->preferences(); }
    // A fresh instance, as the next scene makes one.
    SettingsManager& Fresh() { return Make("Settings").AddComponent<SettingsManager>(); }

    std::shared_ptr<RecordingHooks> hooks;
};

TEST_F(SettingsManagerTest, ReadsDefaultsFromEmptyPreferences)
{
    SettingsManager& settings = Fresh();
    EXPECT_EQ(settings.timesRun(), 0);
    EXPECT_EQ(settings.lastBrickSpawnAnimationPreset(), -1);
    EXPECT_FALSE(settings.useGPGSilentLogin());
    EXPECT_TRUE(settings.enableSoundFX());
    EXPECT_TRUE(settings.enableVoices());
    EXPECT_TRUE(settings.enableMusic());
    EXPECT_TRUE(settings.enableVibration());
    EXPECT_FALSE(settings.useOneHandedMode());
    EXPECT_FALSE(settings.hideWorldSelectorTutorial());
    // Level 5 is the middle of 0 to 10, and the touch sensitivity follows from it: 1 + 5 / 10 =
    // 1.5.
    EXPECT_EQ(settings.oneHandedModeSensitivityLevel(), 5);
    EXPECT_FLOAT_EQ(settings.oneHandedModeSensitivity(), 1.5f);
    EXPECT_FLOAT_EQ(settings.gamepadSensitivity(), 1.0f);
    EXPECT_EQ(settings.language(), Languages::English);
    EXPECT_EQ(settings.difficulty(), SettingsManager::Difficulty::Easy);
}

TEST_F(SettingsManagerTest, ClampsStoredValuesOnReading)
{
    struct Case {
        int stored;
        int level;
        float touch;
        float gamepad;
    };
    // Levels are held to 0 to 10. A stored 15 reads as 10 and gives 1 + 10 / 10 = 2.0 for touch
    // and 0.5 + 10 / 10 = 1.5 for the gamepad, while -3 reads the same as 0.
    for (const Case& c : {Case{15, 10, 2.0f, 1.5f}, Case{0, 0, 1.0f, 0.5f}, Case{-3, 0, 1.0f, 0.5f}}) {
        prefs().SetInt("oneHandedModeSensitivityLevel", c.stored);
        prefs().SetInt("gamepadSensitivityLevel", c.stored);
        SettingsManager& settings = Fresh();
        EXPECT_EQ(settings.oneHandedModeSensitivityLevel(), c.level) << c.stored;
        EXPECT_EQ(settings.gamepadSensitivityLevel(), c.level) << c.stored;
        EXPECT_FLOAT_EQ(settings.oneHandedModeSensitivity(), c.touch) << c.stored;
        EXPECT_FLOAT_EQ(settings.gamepadSensitivity(), c.gamepad) << c.stored;
    }
    // Numbers too large for the enumerations come back as Hard and Spanish rather than as invalid
    // values.
    prefs().SetInt("difficultyLevel", 7);
    prefs().SetInt("language", 5);
    prefs().SetInt("enableMusic", 3); // anything but 0 is on
    prefs().SetInt("enableSoundFX", 0);
    SettingsManager& settings = Fresh();
    EXPECT_EQ(settings.difficulty(), SettingsManager::Difficulty::Hard);
    EXPECT_EQ(settings.language(), Languages::Spanish);
    EXPECT_TRUE(settings.enableMusic());
    EXPECT_FALSE(settings.enableSoundFX());
}

TEST_F(SettingsManagerTest, WritersStoreAtOnceAndTheNextInstanceAgrees)
{
    SettingsManager& settings = Fresh();
    settings.SetTimesRun(4);
    settings.SetUseOneHandedMode(true);
    settings.SetEnableVibration(false);
    // The limits apply on writing too: 12 reaches the preferences as 10, which the check on the
    // key itself shows.
    settings.SetOneHandedModeSensitivityLevel(12);
    settings.SetGamepadSensitivityLevel(-1);
    // The key says enable where the accessors say use; renaming it would lose the values players
    // have stored.
    EXPECT_EQ(prefs().GetInt("enableOneHandedMode"), 1);
    EXPECT_EQ(prefs().GetInt("enableVibration"), 0);
    EXPECT_EQ(prefs().GetInt("oneHandedModeSensitivityLevel"), 10);
    EXPECT_FLOAT_EQ(settings.oneHandedModeSensitivity(), 2.0f);
    EXPECT_FLOAT_EQ(settings.gamepadSensitivity(), 0.5f);
    SettingsManager& next = Fresh();
    EXPECT_EQ(next.timesRun(), 4);
    EXPECT_TRUE(next.useOneHandedMode());
    EXPECT_FALSE(next.enableVibration());
    EXPECT_EQ(next.gamepadSensitivityLevel(), 0);
}

TEST_F(SettingsManagerTest, ChangeEffectsRunOnlyForADifferentValueButTheKeyIsAlwaysWritten)
{
    DifficultyListener listener;
    // The event is given the address of a local object, so the subscription must be undone before
    // the test returns. An ASSERT in between could leave early and skip that, hence only EXPECT.
    EventHandler::OnDifficultyChange.Subscribe(&listener, &DifficultyListener::OnDifficultyChange);
    SettingsManager& settings = Fresh();

    // These three equal what empty preferences give. The keys must still appear, so that a choice
    // holds even when a default such as the device language changes later.
    settings.SetDifficulty(SettingsManager::Difficulty::Easy);
    settings.SetEnableMusic(true);
    settings.SetLanguage(Languages::English);
    EXPECT_TRUE(prefs().HasKey("difficultyLevel"));
    EXPECT_TRUE(prefs().HasKey("enableMusic"));
    EXPECT_TRUE(prefs().HasKey("language"));
    EXPECT_EQ(listener.count, 0);
    EXPECT_TRUE(hooks->music.empty());
    EXPECT_TRUE(hooks->languages.empty());

    settings.SetDifficulty(SettingsManager::Difficulty::Normal);
    settings.SetEnableMusic(false);
    settings.SetLanguage(Languages::Spanish);
    EXPECT_EQ(listener.count, 1);
    EXPECT_EQ(hooks->music, std::vector<bool>{false});
    EXPECT_EQ(hooks->languages, std::vector<Languages>{Languages::Spanish});
    EXPECT_EQ(prefs().GetInt("difficultyLevel"), 1);
    EventHandler::OnDifficultyChange.Unsubscribe(&listener, &DifficultyListener::OnDifficultyChange);
}

TEST_F(SettingsManagerTest, TheDeviceLanguageIsTheDefaultOnlyUntilALanguageIsChosen)
{
    // The device stays Spanish to the end, so the last check passes only if the stored English
    // wins over it.
    hooks->device = Languages::Spanish;
    SettingsManager& first = Fresh();
    EXPECT_EQ(first.language(), Languages::Spanish);
    first.SetLanguage(Languages::English);
    EXPECT_EQ(Fresh().language(), Languages::English);
}

TEST_F(SettingsManagerTest, TheDefaultLanguageChangeTellsTheTextsThroughTheEventHub)
{
    // With the slot empty no hook receives the change, and the event has to be raised without one.
    ServiceSlot<SettingsManager::Hooks>::Set(nullptr);
    struct Listener {
        void OnLocalizationChange() { ++count; }
        int count = 0;
    } listener;
    EventHandler::OnLocalizationChange.Subscribe(&listener, &Listener::OnLocalizationChange);
    // A stored language fixes the starting point without asking a device, and choosing Spanish is
    // then exactly one change.
    prefs().SetInt("language", 0);
    Fresh().SetLanguage(Languages::Spanish);
    EXPECT_EQ(listener.count, 1);
    EventHandler::OnLocalizationChange.Unsubscribe(&listener, &Listener::OnLocalizationChange);
}

} // namespace
} // namespace kelvane
