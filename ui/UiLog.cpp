/*
 * Finds the log that belongs to a run and turns a button's place and caption into one line of text
 * for its writer.
 */
#include "ui/UiLog.h"

#include "platform/objects/Runtime.h"

namespace kelvane {

UiLog& UiLog::Of(Runtime& run) { return run.Extension<UiLog>(); }
UiLog& UiLog::Current() { return Of(Runtime::Current()); }

void UiLog::Button(const std::string& id, int x, int y, int width, int height, const std::string& caption)
{
    // Write checks the writer too; this earlier test saves building the string when nobody
    // listens.
    if (!m_writer) {
        return;
    }
    Write("button " + id + " " + std::to_string(x) + " " + std::to_string(y) + " " + std::to_string(width) + " " +
          std::to_string(height) + " " + Quote(caption));
}

std::string UiLog::Quote(const std::string& text)
{
    std::string out = "\"";
    for (const char c : text) {
        // Escaping keeps the caption one token on one line: Say "hi" comes out as "Say \"hi\"".
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (c == '\n') {
            out += "\\n";
        } else if (c == '\t') {
            out += "\\t";
        } else {
            out += c;
        }
    }
    out += '"';
    return out;
}

} // namespace kelvane
