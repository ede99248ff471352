#pragma once
#include "foundation/LocalizationManager.h"

namespace kelvane {

// The localization manager's view of the "language" setting once the scene has its settings: the
// language is read from and stepped through SettingsManager, so the settings keep the value they
// show and raise the change themselves. The settings plug it in when they are made.
class SettingsLanguage : public LocalizationManager::LanguageSetting {
public:
    Languages Get() const override;
    void Set(Languages language) override;
};

} // namespace kelvane
