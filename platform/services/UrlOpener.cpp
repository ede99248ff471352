#include "platform/services/UrlOpener.h"

#include <algorithm>
#include <cctype>

#include "platform/objects/Log.h"

namespace kelvane {
namespace {

constexpr std::size_t MAX_URL_LENGTH = 2048;
constexpr std::size_t MAX_LOGGED_LENGTH = 200;

// The address as it may appear in a log line: printable, one line, not too long.
std::string Printable(const std::string& url)
{
    std::string shown;
    for (char c : url.substr(0, MAX_LOGGED_LENGTH)) {
        const auto byte = static_cast<unsigned char>(c);
        shown += (byte >= 0x20 && byte < 0x7f) ? c : '?';
    }
    if (url.size() > MAX_LOGGED_LENGTH) {
        shown += "...";
    }
    return shown;
}

} // namespace

bool UrlOpener::IsAllowed(const std::string& url)
{
    if (url.empty() || url.size() > MAX_URL_LENGTH) {
        return false;
    }
    // Printable ASCII without blanks: anything else must come percent-encoded.
    const bool printable = std::all_of(url.begin(), url.end(), [](char c) {
        const auto byte = static_cast<unsigned char>(c);
        return byte > 0x20 && byte < 0x7f && c != '\\';
    });
    if (!printable) {
        return false;
    }
    const std::size_t colon = url.find(':');
    if (colon == std::string::npos) {
        return false;
    }
    std::string scheme = url.substr(0, colon);
    std::transform(scheme.begin(), scheme.end(), scheme.begin(),
                   [](char c) { return static_cast<char>(std::tolower(static_cast<unsigned char>(c))); });
    if (scheme != "http" && scheme != "https" && scheme != "market") {
        return false;
    }
    // "//" and then a host (web) or an action such as "details" (store): never empty, never a path.
    const std::string rest = url.substr(colon + 1);
    return rest.size() > 2 && rest.compare(0, 2, "//") == 0 && rest[2] != '/';
}

bool UrlOpener::Open(const std::string& url)
{
    if (!IsAllowed(url)) {
        Log::Warning("[OpenURL] Refused to open \"" + Printable(url) + "\": only web and store links are opened");
        return false;
    }
    return OpenAllowed(url);
}

} // namespace kelvane
