/*
 * Plays a text script of timed actions into the run as pointer, key and pad input. Load reads a
 * file and hands its text to Parse, which checks it line by line and leaves a list sorted by time;
 * the constructor takes that list over. BeginFrame advances the clock, sends the releases owed
 * from the previous frame, then passes the actions now due to Perform. Perform injects events and
 * may queue a release for the next BeginFrame or a path for EndFrame, which writes the
 * screenshots.
 */
#include "app/InputScript.h"

#include <algorithm>
#include <cctype>
#include <sstream>

#include "platform/storage/FileStorage.h"
#include "platform/render/Graphics.h"
#include "platform/render/Image.h"
#include "platform/input/InputInjector.h"
#include "platform/objects/Log.h"
#include "platform/objects/Runtime.h"
#include "platform/render/Screen.h"
#include "ui/ButtonHandler.h"

namespace kelvane {
namespace {

// The match is exact and case-sensitive, so "Escape" finds nothing. Parse's error message lists
// these names by hand and has to be changed along with the table.
std::optional<KeyCode> KeyByName(const std::string& name)
{
    struct Entry {
        const char* name;
        KeyCode key;
    };
    static constexpr Entry KEYS[] = {{"escape", KeyCode::Escape}, {"return", KeyCode::Return}, {"space", KeyCode::Space},
                                     {"left", KeyCode::LeftArrow}, {"right", KeyCode::RightArrow}, {"up", KeyCode::UpArrow},
                                     {"down", KeyCode::DownArrow},  {"f11", KeyCode::F11}};
    for (const Entry& e : KEYS) {
        if (name == e.name) {
            return e.key;
        }
    }
    return std::nullopt;
}

std::optional<Input::ControllerButton> PadByName(const std::string& name)
{
    using B = Input::ControllerButton;
    struct Entry {
        const char* name;
        B button;
    };
    static constexpr Entry PADS[] = {{"a", B::A},          {"b", B::B},         {"x", B::X},
                                     {"y", B::Y},          {"start", B::Start}, {"back", B::Back},
                                     {"l", B::LeftShoulder}, {"r", B::RightShoulder}, {"up", B::DPadUp},
                                     {"down", B::DPadDown}, {"left", B::DPadLeft}, {"right", B::DPadRight}};
    for (const Entry& e : PADS) {
        if (name == e.name) {
            return e.button;
        }
    }
    return std::nullopt;
}

// The rest of the line after the verb, with surrounding blanks and one pair of quotes removed.
std::string Rest(std::istringstream& in)
{
    // The stream stands just after the verb, so the text still begins with the blank that
    // separated them.
    std::string rest;
    std::getline(in, rest);
    const auto first = rest.find_first_not_of(" \t");
    if (first == std::string::npos) {
        return {};
    }
    // Dropping a trailing \r keeps it out of names and paths when the script has Windows line
    // ends.
    rest = rest.substr(first, rest.find_last_not_of(" \t\r") - first + 1);
    // The size check keeps a lone quote from counting as both ends. An argument of "" becomes
    // empty, which Parse reports as missing.
    if (rest.size() >= 2 && rest.front() == '"' && rest.back() == '"') {
        rest = rest.substr(1, rest.size() - 2);
    }
    return rest;
}

} // namespace

// When an error is returned, out holds the lines accepted before it, still unsorted, so use it
// only after a null result.
std::optional<std::string> InputScript::Parse(const std::string& text, std::vector<Action>& out)
{
    out.clear();
    std::istringstream lines(text);
    std::string line;
    int number = 0;
    while (std::getline(lines, line)) {
        // Counted before blank and comment lines are skipped, so the numbers in messages match a
        // text editor's.
        ++number;
        const auto first = line.find_first_not_of(" \t\r");
        if (first == std::string::npos || line[first] == '#') {
            continue;
        }
        std::istringstream in(line);
        Action a;
        a.line = number;
        const std::string where = "input script line " + std::to_string(number) + ": ";
        if (!(in >> a.time) || a.time < 0.0) {
            return where + "it must start with a time in seconds (0 or more)";
        }
        if (!(in >> a.verb)) {
            return where + "no action after the time";
        }
        if (a.verb == "tap" || a.verb == "down" || a.verb == "move" || a.verb == "up") {
            if (!(in >> a.point.x >> a.point.y)) {
                return where + a.verb + " needs X Y in pixels";
            }
        } else if (a.verb == "key") {
            // A missing name stays empty, matches no table entry and is reported as unknown key
            // ''.
            std::string name;
            in >> name;
            const auto key = KeyByName(name);
            if (!key) {
                return where + "unknown key '" + name + "' (escape, return, space, left, right, up, down, f11)";
            }
            a.key = *key;
        } else if (a.verb == "pad") {
            std::string name;
            in >> name;
            const auto button = PadByName(name);
            if (!button) {
                return where + "unknown pad button '" + name + "' (a, b, x, y, start, back, l, r, up, down, left, right)";
            }
            a.button = *button;
        } else if (a.verb == "pad-connect" || a.verb == "tap-button" || a.verb == "screenshot") {
            // Takes the whole remainder, so a name or a path may contain spaces.
            a.text = Rest(in);
            if (a.text.empty()) {
                return where + a.verb + (a.verb == "pad-connect" ? " needs a \"NAME\"" : a.verb == "tap-button" ? " needs an ID" : " needs a FILE");
            }
        } else if (a.verb != "pad-disconnect" && a.verb != "quit") {
            return where + "unknown action '" + a.verb + "'";
        }
        out.push_back(std::move(a));
    }
    // Actions happen in time order; those at the same time in the order written.
    std::stable_sort(out.begin(), out.end(), [](const Action& x, const Action& y) { return x.time < y.time; });
    return std::nullopt;
}

// If the file cannot be read, out keeps its old contents; Parse is what clears it.
std::optional<std::string> InputScript::Load(const std::string& path, std::vector<Action>& out)
{
    std::string error;
    const auto text = FileStorage::ReadPath(path, &error);
    if (!text) {
        return "cannot read the input script " + path + ": " + error;
    }
    return Parse(*text, out);
}

// Both references are kept, so the run and the injector must outlive this object. The actions must
// already be in time order, as Parse leaves them, because BeginFrame stops at the first one that
// is not yet due.
InputScript::InputScript(Runtime& run, InputInjector& injector, std::vector<Action> actions)
    : m_run(run), m_injector(injector), m_actions(std::move(actions))
{
}

void InputScript::BeginFrame()
{
    // The script clock: game time while it runs, real time while it stands still (a paused game).
    const Time& time = m_run.time();
    // Adding real time at a zero time scale lets the script go on during a pause, for instance to
    // send the key that ends it.
    m_clock += time.timeScale() > 0.0f ? time.deltaTime() : time.unscaledDeltaTime();

    // Sent before this frame's actions, so a key pressed again now goes up before it goes down.
    for (const Release& r : m_releases) {
        switch (r.kind) {
        case Release::Kind::Pointer: m_injector.PointerUp(r.point); break;
        case Release::Kind::Key: m_injector.KeyEvent(r.key, false); break;
        case Release::Kind::Pad: m_injector.PadButton(r.button, false); break;
        }
    }
    // Must come before the loop below: Perform adds new releases to this list, and they have to
    // last until the next frame.
    m_releases.clear();
    // The clock is a sum of frame steps and can land just under a written time; the tolerance
    // makes an action at 1.0 due at 0.9999999995. A long frame catches up: with the clock at 2.0,
    // actions at 1.2 and 1.7 both run now and one at 2.3 waits.
    while (m_next < m_actions.size() && m_actions[m_next].time <= m_clock + 1e-9) {
        Perform(m_actions[m_next]);
        ++m_next;
    }
}

void InputScript::Perform(const Action& a)
{
    if (a.verb == "tap") {
        m_injector.PointerMove(a.point);
        m_injector.PointerDown(a.point);
        m_releases.push_back({Release::Kind::Pointer, a.point});
    } else if (a.verb == "down") {
        m_injector.PointerMove(a.point);
        // Unlike tap, this queues no release: the pointer stays down until the script's own up, so
        // down, move, up makes a drag.
        m_injector.PointerDown(a.point);
    } else if (a.verb == "move") {
        m_injector.PointerMove(a.point);
    } else if (a.verb == "up") {
        m_injector.PointerMove(a.point);
        m_injector.PointerUp(a.point);
    } else if (a.verb == "key") {
        m_injector.KeyEvent(a.key, true);
        m_releases.push_back({Release::Kind::Key, {}, a.key});
    } else if (a.verb == "pad") {
        m_injector.PadButton(a.button, true);
        // The values fill Release's fields in declaration order, with point and key as
        // placeholders; reordering that struct means changing these lines too.
        m_releases.push_back({Release::Kind::Pad, {}, KeyCode::None, a.button});
    } else if (a.verb == "pad-connect") {
        m_injector.PadConnect(a.text);
    } else if (a.verb == "pad-disconnect") {
        m_injector.PadDisconnect();
    } else if (a.verb == "tap-button") {
        ButtonHandler* button = ButtonHandler::FindClickable(m_run, a.text);
        glm::vec2 centre(0.0f);
        // IsClickable fills in the centre used below. On failure the action is logged and dropped,
        // and the script goes on with the next one.
        if (!button || !button->IsClickable(&centre)) {
            Log::Error("[InputScript] tap-button " + a.text + " (line " + std::to_string(a.line) +
                       "): no visible button with that id");
            return;
        }
        // The button's centre is in the input's pixels from the bottom; the injector takes the window's.
        const glm::vec2 point(centre.x, static_cast<float>(Screen::height()) - centre.y);
        // With a screen height of 1080, a centre at y 200 becomes 880. The release reuses this
        // point even if the button has moved by then.
        m_injector.PointerMove(point);
        m_injector.PointerDown(point);
        m_releases.push_back({Release::Kind::Pointer, point});
    } else if (a.verb == "screenshot") {
        m_screenshots.push_back(a.text);
    } else if (a.verb == "quit") {
        m_run.Quit();
    }
}

void InputScript::EndFrame()
{
    // At the end of the frame: the shot shows the state this frame left.
    for (const std::string& path : m_screenshots) {
        Graphics& graphics = Graphics::Of(m_run);
        Image image;
        if (!graphics.available()) {
            // The remaining paths are still tried, and the list is emptied afterwards, so a failed
            // shot is not repeated next frame.
            Log::Error("[InputScript] screenshot " + path + ": nothing is drawn in this run");
            continue;
        }
        // Drawn again into the back buffer: after the frame was shown its contents are gone.
        graphics.DrawFrame();
        if (graphics.ReadFrame(image) && image.WritePng(path)) {
            Log::Info("[InputScript] Screenshot written to " + path);
        }
    }
    m_screenshots.clear();
}

} // namespace kelvane
