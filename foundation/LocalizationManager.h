#pragma once
#include <vector>

#include "foundation/Languages.h"
#include "foundation/Singleton.h"
#include "platform/objects/Ref.h"

namespace kelvane {

class MultilanguageField;

// The scene's register of localized texts. Every MultilanguageField of the scene registers here and is
// re-texted when the language changes; code that keeps texts of its own listens to LocalizationChange
// on the event hub, which is raised at the manager's start and after every change, once the fields
// show the new language.
class LocalizationManager : public Singleton<LocalizationManager> {
public:
    using Languages = kelvane::Languages;
    static constexpr Languages DefaultLanguage = Languages::English;
    static constexpr int LanguagesSize = static_cast<int>(Languages::Spanish) + 1;
    static constexpr int LanguagesIndexMax = LanguagesSize - 1;

    // Where the current language is kept: the "language" setting. The base reads and writes the stored
    // preference itself; once a scene has its settings, the settings plug in a version that goes
    // through them (ServiceSlot<LocalizationManager::LanguageSetting>).
    class LanguageSetting {
    public:
        virtual ~LanguageSetting() = default;
        // The stored language (clamped), or the device's while none is stored.
        virtual Languages Get() const;
        // Stores `language`; a different value re-texts the scene and raises LocalizationChange.
        virtual void Set(Languages language);
    };

    static constexpr const char* PrefsKey_Language = "language";

    // The language texts are shown in now; English when no run is alive.
    static Languages CurrentLanguage();
    // Spanish when the device's system language is Spanish, otherwise English. The settings' first-run
    // default.
    static Languages GetDeviceLanguage();
    // The next language after `language`, wrapping from the last to the first.
    static Languages NextLanguage(Languages language);

    // Fields call these at their creation and destruction.
    void RegisterField(MultilanguageField& field);
    void UnregisterField(MultilanguageField& field);
    // Shows the current language in every registered field, in registration order.
    void UpdateFields();
    // The settings call it when the language takes a different value: re-texts, then raises
    // LocalizationChange.
    void OnLocalizationChange();
    // The settings menu's language button: steps the language setting to the next language.
    void ChangeLanguage();

    bool started() const { return m_started; }
    std::size_t fieldCount() const { return m_fields.size(); }

    void Start() override;

private:
    std::vector<Ref<MultilanguageField>> m_fields; // registration order
    bool m_started = false;
};

} // namespace kelvane
