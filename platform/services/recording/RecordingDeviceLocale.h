#pragma once
#include <string>

#include "platform/services/DeviceLocale.h"

namespace kelvane {

// A device whose language the test chooses.
class RecordingDeviceLocale final : public DeviceLocale {
public:
    std::string LanguageCode() override
    {
        ++queries;
        return languageCode;
    }

    std::string languageCode = "en";
    int queries = 0;
};

} // namespace kelvane
