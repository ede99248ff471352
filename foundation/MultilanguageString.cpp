/*
 * Resolves the read without an argument by asking LocalizationManager for the language each time.
 */
#include "foundation/MultilanguageString.h"

#include "foundation/LocalizationManager.h"

namespace kelvane {

const std::string& MultilanguageString::GetString() const { return GetString(LocalizationManager::CurrentLanguage()); }

} // namespace kelvane
