#pragma once
#include <string>

namespace kelvane {

// The language the player chose for the device; the localization manager asks it once for the
// first-run default language.
class DeviceLocale {
public:
    virtual ~DeviceLocale() = default;
    // The preferred language as a lower-case ISO 639 code ("en", "es"), or empty when unknown.
    virtual std::string LanguageCode() = 0;
};

} // namespace kelvane
