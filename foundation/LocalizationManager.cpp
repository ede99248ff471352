/*
 * Keeps the scene's text fields in the current language, which is read through the LanguageSetting
 * in the service slot. A change made through the base setting is stored first, then the fields are
 * re-texted, then the event is raised, so listeners find both up to date. Fields registered before
 * Start wait for it, later ones get their text at once.
 */
#include "foundation/LocalizationManager.h"

#include <algorithm>

#include "foundation/EventHandler.h"
#include "foundation/MultilanguageField.h"
#include "foundation/ServiceSlot.h"
#include "platform/services/DeviceServices.h"
#include "platform/objects/GameObject.h"
#include "platform/objects/Log.h"
#include "platform/objects/Runtime.h"

namespace kelvane {
namespace {

// A stored number outside the enum goes to the nearest language: -1 gives English, 7 gives
// Spanish.
Languages Clamped(int value) { return static_cast<Languages>(std::clamp(value, 0, LocalizationManager::LanguagesIndexMax)); }

} // namespace

LocalizationManager::Languages LocalizationManager::LanguageSetting::Get() const
{
    Preferences& preferences = Runtime::Current().preferences();
    // The key is tested by itself because a default from GetInt could not tell a stored English
    // (0) from nothing stored.
    if (!preferences.HasKey(PrefsKey_Language)) {
        return GetDeviceLanguage();
    }
    return Clamped(preferences.GetInt(PrefsKey_Language, static_cast<int>(DefaultLanguage)));
}

void LocalizationManager::LanguageSetting::Set(Languages language)
{
    // Must be read before the write, since Get reads the same key. With nothing stored it is the
    // device's language, so choosing Spanish on a Spanish device stores the key but raises no
    // change.
    const Languages previous = Get();
    Runtime::Current().preferences().SetInt(PrefsKey_Language, static_cast<int>(language));
    if (language != previous) {
        instance()->OnLocalizationChange();
    }
}

LocalizationManager::Languages LocalizationManager::CurrentLanguage()
{
    // The base setting needs a live run for its preferences, so this is tested first.
    if (!Runtime::CurrentOrNull()) {
        return DefaultLanguage;
    }
    return ServiceSlot<LanguageSetting>::Get().Get();
}

LocalizationManager::Languages LocalizationManager::GetDeviceLanguage()
{
    return Runtime::Current().services().locale().LanguageCode() == "es" ? Languages::Spanish : Languages::English;
}

LocalizationManager::Languages LocalizationManager::NextLanguage(Languages language)
{
    const int next = static_cast<int>(language) + 1;
    // English (0) gives 1, Spanish; Spanish (1) gives 2, above the maximum of 1, and wraps to
    // English.
    return next > LanguagesIndexMax || next < 0 ? Languages::English : static_cast<Languages>(next);
}

void LocalizationManager::Start()
{
    // Set before the update: a field created while the others are re-texted is not in the copied
    // list and gets its text from RegisterField instead.
    m_started = true;
    UpdateFields();
    EventHandler::LocalizationChange();
}

void LocalizationManager::RegisterField(MultilanguageField& field)
{
    // Entries of fields destroyed without unregistering go first, so a new field at the same address
    // is not taken for one of them.
    std::erase_if(m_fields, [](const Ref<MultilanguageField>& f) { return !f; });
    const auto found = std::find_if(m_fields.begin(), m_fields.end(), [&](const Ref<MultilanguageField>& f) { return f.rawTarget() == &field; });
    if (found != m_fields.end()) {
        Log::Warning("[LocalizationManager] Field '" + field.gameObject().name() + "' already registered");
        return;
    }
    m_fields.push_back(field.refAs<MultilanguageField>());
    // Fields that come before the start step are served by it.
    if (m_started) {
        field.SetLanguage(CurrentLanguage());
    }
}

void LocalizationManager::UnregisterField(MultilanguageField& field)
{
    const auto found = std::find_if(m_fields.begin(), m_fields.end(), [&](const Ref<MultilanguageField>& f) { return f.rawTarget() == &field; });
    if (found == m_fields.end()) {
        Log::Warning("[LocalizationManager] Field '" + field.gameObject().name() + "' not registered");
        return;
    }
    m_fields.erase(found);
}

void LocalizationManager::UpdateFields()
{
    // A text change may make or destroy fields: walk what was registered when the update began.
    const std::vector<Ref<MultilanguageField>> fields = m_fields;
    const Languages language = CurrentLanguage();
    for (const Ref<MultilanguageField>& field : fields) {
        // Null for a field destroyed by an earlier step of this loop.
        if (MultilanguageField* live = field.get()) {
            live->SetLanguage(language);
        }
    }
}

void LocalizationManager::OnLocalizationChange()
{
    UpdateFields();
    EventHandler::LocalizationChange();
}

// Goes through the slot, so a plugged-in setting handles the step as well.
void LocalizationManager::ChangeLanguage() { ServiceSlot<LanguageSetting>::Get().Set(NextLanguage(CurrentLanguage())); }

} // namespace kelvane
