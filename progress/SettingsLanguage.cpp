#include "progress/SettingsLanguage.h"

#include "progress/SettingsManager.h"

namespace kelvane {

Languages SettingsLanguage::Get() const
{
    // Between scenes there may be no settings instance: the stored value is the same.
    return SettingsManager::IsInstanced() ? SettingsManager::instance()->language() : LanguageSetting::Get();
}

void SettingsLanguage::Set(Languages language) { SettingsManager::instance()->SetLanguage(language); }

} // namespace kelvane
