#pragma once
#include <string>

namespace kelvane {

// The platform's share sheet, taking one file with a subject and a text: the level-cleared and pause
// menus share a screenshot with it. The back-end decides where the file is written (a phone: the
// temporary cache folder it hands to the sheet; the desktop: the data folder).
class ShareSheet {
public:
    struct Request {
        std::string fileName; // a plain file name ("Kelvane.png"), no folders
        std::string bytes;    // the file's contents
        std::string mimeType = "image/png";
        std::string subject;
        std::string text;
        std::string title; // the sheet's own title ("Share via")
    };
    struct Result {
        bool ok = false;
        std::string path;  // where the shared file was written
        std::string error; // what went wrong, empty when ok
    };

    virtual ~ShareSheet() = default;

    // A file name with folders, "." or "..", or control characters is refused with a logged warning.
    Result Share(const Request& request);
    static bool IsPlainFileName(const std::string& name);

protected:
    // Called only with requests whose file name is plain.
    virtual Result ShareChecked(const Request& request) = 0;
};

} // namespace kelvane
