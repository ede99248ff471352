#pragma once
#include <optional>
#include <string>
#include <vector>

#include "platform/input/Input.h"
#include "platform/input/KeyCode.h"
#include "platform/objects/System.h"

namespace kelvane {

class InputInjector;
class Runtime;

// `--input-script FILE`: timed actions played into the real input path, one a line, "T ACTION ARGS",
// T in seconds since the start on the script clock (game time, real time while the game time stands
// still); '#' starts a comment line:
//   tap X Y | down X Y | move X Y | up X Y      the pointer, pixels from the window's top-left
//   key NAME        escape, return, space, left, right, up, down, f11 (pressed, released a frame later)
//   pad BUTTON      a, b, x, y, start, back, l, r, up, down, left, right (the same)
//   pad-connect "NAME" | pad-disconnect
//   tap-button ID   a tap at the centre of the visible, clickable button with that id
//   screenshot FILE | quit
// A system added before the input back-end: each frame it injects the actions that are due, which the
// back-end then receives in its poll like a device's events.
class InputScript : public System {
public:
    struct Action {
        double time = 0.0; // seconds on the script clock
        std::string verb;
        glm::vec2 point{0.0f};
        KeyCode key = KeyCode::None;
        Input::ControllerButton button = Input::ControllerButton::A;
        std::string text; // a pad's name, a button id or a file
        int line = 0;
    };

    // Null on success, else what is wrong (with the line number).
    static std::optional<std::string> Parse(const std::string& text, std::vector<Action>& out);
    // Reads and parses the file.
    static std::optional<std::string> Load(const std::string& path, std::vector<Action>& out);

    InputScript(Runtime& run, InputInjector& injector, std::vector<Action> actions);

    void BeginFrame() override;
    void EndFrame() override;
    double clock() const { return m_clock; }
    bool finished() const { return m_next >= m_actions.size() && m_releases.empty(); }

private:
    struct Release {
        enum class Kind : int { Pointer, Key, Pad } kind;
        glm::vec2 point{0.0f};
        KeyCode key = KeyCode::None;
        Input::ControllerButton button = Input::ControllerButton::A;
    };
    void Perform(const Action& action);

    Runtime& m_run;
    InputInjector& m_injector;
    std::vector<Action> m_actions;
    std::size_t m_next = 0;
    double m_clock = 0.0;
    std::vector<Release> m_releases; // pressed last frame, released this one
    std::vector<std::string> m_screenshots; // written at the end of this frame
};

} // namespace kelvane
