#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include <glm/vec2.hpp>

#include "platform/input/KeyCode.h"
#include "platform/objects/System.h"
#include "platform/input/Touch.h"

namespace kelvane {

class Runtime;

// The frame's input: touches with phases, the mouse (also reported as the first touch while no finger
// is down), keys pressed, held and released this frame, the named axes and buttons, and game
// controllers (joystick buttons 0..14 and names, plugged in and out while the game runs).
//
// A back-end (platform/sdl) feeds it events between BeginInputFrame calls; tests can feed it too.
// Screen positions are pixels from the bottom-left.
//
// Named axes: "Horizontal" (left/right arrows, A/D, left stick x, D-pad), "Vertical" (up/down arrows,
// W/S, left stick y, D-pad), "Android_DPad_Horizontal" / "Android_DPad_Vertical" (the D-pad only).
// Keys move an axis towards its end at 3 units per second and back to rest at 3 per second (jumping
// through 0 on reversal); sticks give their position (dead zone 0.19). Named buttons: "Fire1" (Space,
// left Ctrl, controller A), "Submit" (Return, controller A), "Cancel" (Escape, controller B).
//
// Joystick buttons follow one layout for every controller, SDL's unified pad: 0 A, 1 B, 2 X, 3 Y,
// 4 left shoulder, 5 right shoulder, 6 guide, 7 misc, 8 left stick, 9 right stick, 10 start, 11 back,
// 12 D-pad up, 13 D-pad down, 14 D-pad left (15 D-pad right is read through the D-pad axes).
class Input : public System {
public:
    static constexpr int MAX_TOUCHES = 10;
    static constexpr int JOYSTICK_BUTTON_COUNT = 15;
    static constexpr float STICK_DEAD_ZONE = 0.19f;
    static constexpr float KEY_AXIS_SPEED = 3.0f; // units per second, towards the end and back to rest

    enum class ControllerButton : int {
        A = 0, B = 1, X = 2, Y = 3, LeftShoulder = 4, RightShoulder = 5, Guide = 6, Misc = 7,
        LeftStick = 8, RightStick = 9, Start = 10, Back = 11, DPadUp = 12, DPadDown = 13, DPadLeft = 14,
        DPadRight = 15,
    };

    // The run's input, or a quiet one (nothing pressed) when the run has no input system.
    static Input& Of(Runtime& run);
    static Input& Current();

    // Touches.
    int touchCount() const;
    Touch GetTouch(int index) const;
    bool touchSupported() const { return m_touchSeen; }
    // Fingers down (or just lifted) this frame, not counting the mouse's touch.
    int fingerCount() const { return FingerCount(); }

    // Mouse.
    glm::vec2 mousePosition() const { return m_mousePosition; }
    bool mousePresent() const { return m_mouseSeen; }
    bool GetMouseButton(int button) const;
    bool GetMouseButtonDown(int button) const;
    bool GetMouseButtonUp(int button) const;

    // Keys.
    bool GetKey(KeyCode key) const;
    bool GetKeyDown(KeyCode key) const;
    bool GetKeyUp(KeyCode key) const;
    bool anyKeyDown() const { return m_anyKeyDown; }

    // Axes and buttons by name; an unknown name reads 0 / false and is logged once.
    float GetAxis(std::string_view name) const;
    float GetAxisRaw(std::string_view name) const;
    bool GetButton(std::string_view name) const;
    bool GetButtonDown(std::string_view name) const;
    bool GetButtonUp(std::string_view name) const;

    // Joystick buttons of any connected controller.
    bool GetJoystickButton(int button) const;
    bool GetJoystickButtonDown(int button) const;
    bool GetJoystickButtonUp(int button) const;
    // Buttons come numbered in the unified layout above whatever the pad (SDL game controllers, the
    // headless back-end); a back-end passing a raw joystick driver's numbers answers false.
    virtual bool unifiedControllerButtons() const { return true; }
    // Names of connected controllers, in the order they were connected.
    const std::vector<std::string>& GetJoystickNames() const { return m_joystickNames; }

    // Feeding, by the back-end (and tests). BeginInputFrame ends the last frame's events: touches that
    // ended are removed, the rest become stationary, "this frame" key states clear; then the axes move
    // by `seconds`.
    void BeginInputFrame(float seconds);
    void FingerDown(std::int64_t finger, glm::vec2 position);
    void FingerMove(std::int64_t finger, glm::vec2 position);
    void FingerUp(std::int64_t finger, glm::vec2 position);
    void FingerCancel(std::int64_t finger);
    void CancelAllTouches();
    void MouseMove(glm::vec2 position);
    void MouseButton(int button, bool down, glm::vec2 position);
    void Key(KeyCode key, bool down);
    void JoystickButton(int button, bool down);
    // x, y in -1..1, y up.
    void LeftStick(glm::vec2 value) { m_stick = value; }
    void SetJoystickNames(std::vector<std::string> names) { m_joystickNames = std::move(names); }
    // Moves the key-driven axes; BeginInputFrame calls it after the previous frame's events.
    void UpdateAxes(float seconds);

    void BeginFrame() override;

protected:
    glm::vec2 m_stick{0.0f};

private:
    struct TouchSlot {
        bool used = false;
        std::int64_t source = 0; // the back-end's finger id
        Touch touch;
        bool moved = false;
        bool endPending = false; // went up in the frame it went down: reported as Ended next frame
        bool cancel = false;
    };
    struct KeyAxis {
        float value = 0.0f;
    };

    TouchSlot* FindSlot(std::int64_t source);
    void StepSlot(TouchSlot& slot);
    static void Press(TouchSlot& slot, std::int64_t source, int id, glm::vec2 position);
    static void Move(TouchSlot& slot, glm::vec2 position);
    static void Release(TouchSlot& slot, glm::vec2 position, bool canceled);
    int FingerCount() const;
    float RawKeyAxis(std::string_view name) const;
    float StickAxis(std::string_view name) const;
    float DPadAxis(bool horizontal) const;
    bool KnownAxis(std::string_view name) const;
    void ReportUnknown(std::string_view kind, std::string_view name) const;
    bool ButtonState(std::string_view name, int which) const;
    static bool Edge(std::uint8_t& held, std::uint8_t& down, std::uint8_t& up, bool pressed);

    std::array<TouchSlot, MAX_TOUCHES> m_touches{};
    TouchSlot m_mouseTouch;
    glm::vec2 m_mousePosition{0.0f};
    std::array<std::uint8_t, 3> m_mouseHeld{};
    std::array<std::uint8_t, 3> m_mouseDown{};
    std::array<std::uint8_t, 3> m_mouseUp{};
    std::array<std::uint8_t, KEY_CODE_COUNT> m_keyHeld{};
    std::array<std::uint8_t, KEY_CODE_COUNT> m_keyDown{};
    std::array<std::uint8_t, KEY_CODE_COUNT> m_keyUp{};
    std::array<std::uint8_t, JOYSTICK_BUTTON_COUNT + 1> m_padHeld{};
    std::array<std::uint8_t, JOYSTICK_BUTTON_COUNT + 1> m_padDown{};
    std::array<std::uint8_t, JOYSTICK_BUTTON_COUNT + 1> m_padUp{};
    KeyAxis m_horizontal;
    KeyAxis m_vertical;
    std::vector<std::string> m_joystickNames;
    mutable std::vector<std::string> m_reported;
    bool m_anyKeyDown = false;
    bool m_touchSeen = false;
    bool m_mouseSeen = false;
};

} // namespace kelvane
