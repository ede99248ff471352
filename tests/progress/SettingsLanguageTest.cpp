/*
 * Follows a language change through a scene: ChangeLanguage steps the settings, the choice goes
 * into the preferences, listeners are told and the caption takes the text of the new language. The
 * device's language counts until the player has chosen one.
 */
#include <gtest/gtest.h>

#include "foundation/EventHandler.h"
#include "foundation/LocalizationManager.h"
#include "foundation/MultilanguageField.h"
#include "platform/services/recording/RecordingDeviceLocale.h"
#include "progress/SettingsManager.h"
#include "support/FakeText.h"
#include "support/RunFixture.h"

namespace kelvane {
namespace {

// Subscribes by its own address and unsubscribes on destruction, so the event does not keep
// calling a counter that is gone.
struct ChangeCounter {
    int count = 0;
    ChangeCounter() { EventHandler::OnLocalizationChange.Subscribe(this, &ChangeCounter::OnLocalizationChange); }
    ~ChangeCounter() { EventHandler::OnLocalizationChange.Unsubscribe(this, &ChangeCounter::OnLocalizationChange); }
    void OnLocalizationChange() { ++count; }
};

// The scene as a menu has it: its settings, and a caption with a localized field.
class SettingsLanguageTest : public test::RunFixture {
protected:
    test::FakeText& MakeCaption()
    {
        GameObject& object = Make("Caption");
        // Inactive while it is built, so the field starts up with the English and Spanish texts
        // already set.
        object.SetActive(false);
        auto& text = object.AddComponent<test::FakeText>();
        text.text = "LANGUAGE";
        object.AddComponent<MultilanguageField>().spanish.text = "IDIOMA";
        object.SetActive(true);
        return text;
    }
    RecordingDeviceLocale& Device(const std::string& code)
    {
        auto& locale = run->services().Install(std::make_unique<RecordingDeviceLocale>());
        locale.languageCode = code;
        return locale;
    }
};

TEST_F(SettingsLanguageTest, TheLanguageButtonStepsTheSettingsAndReTextsTheScene)
{
    SettingsManager& settings = *SettingsManager::instance();
    test::FakeText& caption = MakeCaption();
    Frames(1);
    // Made after the first frame, so changes raised at start-up are not counted.
    ChangeCounter changes;

    LocalizationManager::instance()->ChangeLanguage();
    EXPECT_EQ(settings.language(), Languages::Spanish);
    EXPECT_EQ(caption.text, "IDIOMA");
    EXPECT_EQ(changes.count, 1);

    LocalizationManager::instance()->ChangeLanguage();
    EXPECT_EQ(settings.language(), Languages::English);
    EXPECT_EQ(caption.text, "LANGUAGE");
    EXPECT_EQ(changes.count, 2);
    // English is stored as 0; getting the default of -1 back would show that nothing was stored.
    EXPECT_EQ(run->preferences().GetInt(SettingsManager::PrefsKey_Language, -1), 0);

    // The same value again is stored but changes nothing.
    settings.SetLanguage(Languages::English);
    EXPECT_EQ(changes.count, 2);
    EXPECT_TRUE(log.Lines().empty());
}

TEST_F(SettingsLanguageTest, ASpanishDeviceShowsSpanishUntilThePlayerChoosesEnglish)
{
    // Installed before the test first asks for the settings, so that they find a Spanish device.
    Device("es");
    SettingsManager::instance();
    test::FakeText& caption = MakeCaption();
    Frames(1);
    EXPECT_EQ(caption.text, "IDIOMA");

    LocalizationManager::instance()->ChangeLanguage();
    EXPECT_EQ(caption.text, "LANGUAGE");
    // The next scene, on the same Spanish device.
    Destroy(SettingsManager::instance()->gameObject());
    Frames(1);
    // The stored preference has to carry the choice over to the new scene's settings, and it must
    // win over the device's Spanish.
    EXPECT_EQ(SettingsManager::instance()->language(), Languages::English);
    EXPECT_EQ(LocalizationManager::CurrentLanguage(), Languages::English);
}

} // namespace
} // namespace kelvane
