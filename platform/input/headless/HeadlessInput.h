#pragma once
#include <string>
#include <variant>
#include <vector>

#include "platform/input/Input.h"
#include "platform/input/InputInjector.h"

namespace kelvane {

class Runtime;

// The input back-end of a run without a window: no device, only the events injected into it (input
// scripts, tests), delivered at the start of the next frame as a device's events would be.
class HeadlessInput final : public Input, public InputInjector {
public:
    explicit HeadlessInput(Runtime& run) : m_run(run) {}

    void BeginFrame() override;

    void PointerDown(glm::vec2 pixels) override { m_pending.push_back(Event{Kind::PointerDown, pixels}); }
    void PointerMove(glm::vec2 pixels) override { m_pending.push_back(Event{Kind::PointerMove, pixels}); }
    void PointerUp(glm::vec2 pixels) override { m_pending.push_back(Event{Kind::PointerUp, pixels}); }
    void KeyEvent(KeyCode key, bool down) override;
    void PadButton(ControllerButton button, bool down) override;
    void PadConnect(const std::string& name) override;
    void PadDisconnect() override;

private:
    enum class Kind : int { PointerDown, PointerMove, PointerUp, Key, Pad, Connect, Disconnect };
    struct Event {
        Kind kind;
        glm::vec2 pixels{0.0f};
        int code = 0;
        bool down = false;
        std::string name;
    };
    // Window pixels from the top-left -> the input's pixels from the bottom-left.
    static glm::vec2 FromTop(glm::vec2 pixels);

    Runtime& m_run;
    std::vector<Event> m_pending;
    std::vector<Event> m_delivering;
    std::vector<std::string> m_pads;
};

} // namespace kelvane
