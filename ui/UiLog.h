#pragma once
#include <functional>
#include <string>

namespace kelvane {

class Runtime;

// The lines a run writes about its screens for tests and checks (`--ui-log`):
//   screen NAME open|closed          as menus and messages open and close;
//   button ID x y w h "CAPTION"      for each visible, clickable button when a menu's fade-in ends,
//                                    in pixels of the window or offscreen frame from its top-left.
// Per run; nothing is built or written while no writer is set.
class UiLog {
public:
    using Writer = std::function<void(const std::string& line)>;

    static UiLog& Of(Runtime& run);
    static UiLog& Current();

    void SetWriter(Writer writer) { m_writer = std::move(writer); }
    bool enabled() const { return static_cast<bool>(m_writer); }

    void ScreenOpened(const std::string& name) { Write("screen " + name + " open"); }
    void ScreenClosed(const std::string& name) { Write("screen " + name + " closed"); }
    void Button(const std::string& id, int x, int y, int width, int height, const std::string& caption);
    void Write(const std::string& line)
    {
        if (m_writer) {
            m_writer(line);
        }
    }

    // The caption as one quoted token: quotes and backslashes escaped, line breaks as \n.
    static std::string Quote(const std::string& text);

private:
    Writer m_writer;
};

} // namespace kelvane
