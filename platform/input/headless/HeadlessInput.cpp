/*
 * Plays injected pointer, key and pad events into the shared input state without a device. The
 * injecting calls only queue; BeginFrame opens the input frame, then hands the queue over in the
 * order it was filled. Pads are just a list of names, and pad buttons count only while that list
 * is not empty.
 */
#include "platform/input/headless/HeadlessInput.h"

#include "platform/objects/Runtime.h"
#include "platform/render/Screen.h"

namespace kelvane {

// With a screen 720 high, y = 100 from the top becomes 620 from the bottom.
glm::vec2 HeadlessInput::FromTop(glm::vec2 pixels) { return {pixels.x, static_cast<float>(Screen::height()) - pixels.y}; }

void HeadlessInput::KeyEvent(KeyCode key, bool down)
{
    Event e{Kind::Key};
    e.code = static_cast<int>(key);
    e.down = down;
    m_pending.push_back(e);
}

void HeadlessInput::PadButton(ControllerButton button, bool down)
{
    Event e{Kind::Pad};
    e.code = static_cast<int>(button);
    e.down = down;
    m_pending.push_back(e);
}

void HeadlessInput::PadConnect(const std::string& name)
{
    Event e{Kind::Connect};
    e.name = name;
    m_pending.push_back(e);
}

void HeadlessInput::PadDisconnect() { m_pending.push_back(Event{Kind::Disconnect}); }

void HeadlessInput::BeginFrame()
{
    BeginInputFrame(m_run.time().unscaledDeltaTime());
    // Swapped out first: what is injected while these are handled waits for the next frame.
    m_delivering.swap(m_pending);
    m_pending.clear();
    for (const Event& e : m_delivering) {
        switch (e.kind) {
        case Kind::PointerDown:
            MouseButton(0, true, FromTop(e.pixels));
            break;
        case Kind::PointerMove:
            MouseMove(FromTop(e.pixels));
            break;
        case Kind::PointerUp:
            MouseButton(0, false, FromTop(e.pixels));
            break;
        case Kind::Key:
            Key(static_cast<KeyCode>(e.code), e.down);
            break;
        case Kind::Pad:
            // A button sent before a pad is connected is dropped, not kept for later.
            if (!m_pads.empty()) {
                JoystickButton(e.code, e.down);
            }
            break;
        case Kind::Connect:
            m_pads.push_back(e.name);
            SetJoystickNames(m_pads);
            break;
        case Kind::Disconnect:
            // The pad connected last leaves first; with none connected only the names are set
            // again.
            if (!m_pads.empty()) {
                m_pads.pop_back();
            }
            // With the last pad gone nothing else would release a held button, so they are
            // released here.
            if (m_pads.empty()) {
                for (int b = 0; b <= JOYSTICK_BUTTON_COUNT; ++b) {
                    JoystickButton(b, false);
                }
            }
            SetJoystickNames(m_pads);
            break;
        }
    }
    m_delivering.clear();
}

} // namespace kelvane
