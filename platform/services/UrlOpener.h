#pragma once
#include <string>

namespace kelvane {

// Opens a web page or a store link with the platform (the browser, the store app): the rate button,
// the store download link, the analytics privacy page. Only http, https and market links are opened;
// anything else (file:, javascript:, an app's own scheme, a malformed address) is refused with a
// logged warning, so a bad address from data can never start another program's handler.
class UrlOpener {
public:
    virtual ~UrlOpener() = default;

    // True when the address was handed to the platform.
    bool Open(const std::string& url);
    static bool IsAllowed(const std::string& url);

protected:
    // Called only with addresses IsAllowed accepts.
    virtual bool OpenAllowed(const std::string& url) = 0;
};

} // namespace kelvane
