#pragma once
#include <functional>
#include <string>

#include <glm/vec2.hpp>

#include "platform/input/Input.h"
#include "platform/input/KeyCode.h"

namespace kelvane {

class Runtime;

// Puts made-up input where the input back-end receives the device's events, so the game reads it like
// a player's: the SDL back-end pushes SDL events into SDL's queue, the headless one queues its own.
// Events take effect at the next frame's input poll, in the order given.
//
// Positions are pixels of the window (or offscreen frame) from its top-left, as a screenshot shows
// them. The pointer is the mouse, which the game also reads as the first touch.
class InputInjector {
public:
    virtual ~InputInjector() = default;
    virtual void PointerDown(glm::vec2 pixels) = 0;
    virtual void PointerMove(glm::vec2 pixels) = 0;
    virtual void PointerUp(glm::vec2 pixels) = 0;
    virtual void KeyEvent(KeyCode key, bool down) = 0;
    virtual void PadButton(Input::ControllerButton button, bool down) = 0;
    // A game controller named `name` is plugged in; disconnect unplugs the last one plugged in so.
    virtual void PadConnect(const std::string& name) = 0;
    virtual void PadDisconnect() = 0;

    // Called with a new back-end's injector just before the back-end joins the run's systems, so that
    // what injects (an input script) can be added ahead of it and its events arrive in the same frame.
    using BeforeAdding = std::function<void(InputInjector&)>;
    // Adds the input back-end of a run without a window (no device: only injected events), and the
    // pointer events after it.
    static InputInjector& AddHeadlessInput(Runtime& run, const BeforeAdding& beforeAdding = {});
};

} // namespace kelvane
