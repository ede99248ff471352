#pragma once
#include <string>

#include "platform/services/UrlOpener.h"

namespace kelvane {

// Hands links to the desktop's handler (the browser) through SDL. A headless run (CI, a bot) opens
// nothing and logs the address instead.
class SdlUrlOpener final : public UrlOpener {
public:
    explicit SdlUrlOpener(bool headless) : m_headless(headless) {}

protected:
    bool OpenAllowed(const std::string& url) override;

private:
    bool m_headless;
};

} // namespace kelvane
