#pragma once
#include <string>

#include "platform/services/DeviceLocale.h"

namespace kelvane {

// The first of the user's preferred locales as SDL reports them (on Linux from LANGUAGE, LC_ALL,
// LC_MESSAGES and LANG).
class SdlDeviceLocale final : public DeviceLocale {
public:
    std::string LanguageCode() override;

    // "es_ES" -> "es", "EN" -> "en"; anything that is not 2 or 3 letters (such as "C") -> "".
    static std::string NormalizedLanguage(const std::string& language);
};

} // namespace kelvane
