#pragma once
#include <string>

namespace kelvane {

// The device's preferred language as an ISO 639 code ("en", "es", ...), lower case; empty when the
// platform does not say.
std::string SystemLanguageCode();

} // namespace kelvane
