/*
 * Guards a share request before a back-end sees it. Share tests the file name with
 * IsPlainFileName, logs and returns a failed Result when it is refused, and otherwise passes the
 * request unchanged to the ShareChecked override.
 */
#include "platform/services/ShareSheet.h"

#include <algorithm>

#include "platform/objects/Log.h"

namespace kelvane {
namespace {

std::string Printable(const std::string& text)
{
    // Cut to 80 bytes first, so a long refused name cannot flood the log.
    std::string shown = text.substr(0, 80);
    std::replace_if(shown.begin(), shown.end(), [](char c) {
        const auto byte = static_cast<unsigned char>(c);
        return byte < 0x20 || byte == 0x7f;
    }, '?');
    return shown;
}

} // namespace

bool ShareSheet::IsPlainFileName(const std::string& name)
{
    constexpr std::size_t MAX_NAME_LENGTH = 255;
    if (name.empty() || name.size() > MAX_NAME_LENGTH || name == "." || name == "..") {
        return false;
    }
    return std::none_of(name.begin(), name.end(), [](char c) {
        // Where char is signed, UTF-8 bytes are negative and would count as below 0x20 without
        // this cast.
        const auto byte = static_cast<unsigned char>(c);
        return c == '/' || c == '\\' || byte < 0x20 || byte == 0x7f;
    });
}

ShareSheet::Result ShareSheet::Share(const Request& request)
{
    if (!IsPlainFileName(request.fileName)) {
        Log::Warning("[ShareSheet] Refused to share a file named \"" + Printable(request.fileName) +
                     "\": not a plain file name");
        return {false, {}, "not a plain file name"};
    }
    return ShareChecked(request);
}

} // namespace kelvane
