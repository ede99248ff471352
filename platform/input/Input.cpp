/*
 * Turns the events of a back-end into input state that holds still for one frame. BeginInputFrame
 * closes the previous frame: it steps the touch phases, clears the down and up flags and eases the
 * key axes. Events fed after it then set the state that the getters read until the next call.
 * Fingers live in a fixed set of slots, and the mouse has one slot of its own that is reported
 * only while no finger slot is used. Axes and named buttons are worked out on demand from the same
 * held and edge flags.
 */
#include "platform/input/Input.h"

#include <algorithm>
#include <cmath>

#include "platform/objects/Log.h"
#include "platform/objects/Runtime.h"

namespace kelvane {
namespace {

// The quiet input of a run without an input system: nothing is ever pressed.
struct QuietInput : Input {};

// The same id as a first finger gets; the two don't meet in GetTouch, which shows the mouse's
// touch only when no finger slot is used.
constexpr int MOUSE_TOUCH_ID = 0;

// Guards the key arrays: 0 and KEY_CODE_COUNT are both refused, so a key that passes can be used
// as an index.
bool InRange(KeyCode key) { return static_cast<int>(key) > 0 && static_cast<int>(key) < KEY_CODE_COUNT; }

// Moves by at most `step` and lands exactly on the target instead of passing it. With step 0.05, a
// value of 0.5 and a target of -1 first drops to 0, then returns -0.05.
float MoveTowards(float value, float target, float step)
{
    if (target != 0.0f && value != 0.0f && (target > 0.0f) != (value > 0.0f)) {
        value = 0.0f; // reversing jumps through rest at once
    }
    if (std::abs(target - value) <= step) {
        return target;
    }
    return value + (target > value ? step : -step);
}

// Values past the dead zone are not rescaled: 0.18 reads 0, while 0.2 reads 0.2.
float DeadZone(float v) { return std::abs(v) < Input::STICK_DEAD_ZONE ? 0.0f : std::clamp(v, -1.0f, 1.0f); }

// Picks the larger magnitude and keeps its sign, so two devices on one axis don't add up: 0.4 and
// -0.7 give -0.7. A tie goes to `a`.
float Stronger(float a, float b) { return std::abs(b) > std::abs(a) ? b : a; }

} // namespace

Input& Input::Of(Runtime& run)
{
    if (Input* input = run.GetSystem<Input>()) {
        return *input;
    }
    return run.Extension<QuietInput>();
}

Input& Input::Current() { return Of(Runtime::Current()); }

void Input::BeginFrame()
{
    Runtime* run = Runtime::CurrentOrNull();
    // With no current run the touches and flags still step, but the axes get 0 seconds.
    BeginInputFrame(run ? run->time().unscaledDeltaTime() : 0.0f);
}

// ---- touches ---------------------------------------------------------------------------------------

int Input::FingerCount() const
{
    // Counts touches in their Ended or Canceled frame too, since a slot stays used until StepSlot
    // frees it.
    return static_cast<int>(std::count_if(m_touches.begin(), m_touches.end(), [](const TouchSlot& s) { return s.used; }));
}

int Input::touchCount() const
{
    const int fingers = FingerCount();
    if (fingers > 0) {
        return fingers;
    }
    return m_mouseTouch.used ? 1 : 0;
}

Touch Input::GetTouch(int index) const
{
    // Must choose between fingers and mouse by the same test as touchCount, or an index below that
    // count could give an empty touch.
    if (FingerCount() == 0) {
        return (index == 0 && m_mouseTouch.used) ? m_mouseTouch.touch : Touch{};
    }
    int seen = 0;
    for (const TouchSlot& slot : m_touches) {
        // The index counts used slots only: with slot 0 free and slot 1 used, index 0 gives slot
        // 1. An index out of range falls through to a default Touch.
        if (slot.used && seen++ == index) {
            return slot.touch;
        }
    }
    return {};
}

// Finds the live touch of a back-end finger. Slots that have ended or are about to are passed
// over, so a finger id that comes down again gets a new slot while the old one still reports its
// end.
Input::TouchSlot* Input::FindSlot(std::int64_t source)
{
    for (TouchSlot& slot : m_touches) {
        if (slot.used && slot.source == source && !slot.endPending && slot.touch.phase != TouchPhase::Ended &&
            slot.touch.phase != TouchPhase::Canceled) {
            return &slot;
        }
    }
    return nullptr;
}

// Advances one slot by a frame. A tap within frame 1 reads Began there, Ended in frame 2, and its
// slot is free in frame 3.
void Input::StepSlot(TouchSlot& slot)
{
    if (!slot.used) {
        return;
    }
    Touch& t = slot.touch;
    // Cleared each frame because Move adds to it.
    t.deltaPosition = glm::vec2(0.0f);
    // The end has been visible for a full frame, so the slot can go.
    if (t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled) {
        slot = TouchSlot{};
    } else if (slot.endPending) {
        t.phase = slot.cancel ? TouchPhase::Canceled : TouchPhase::Ended;
        slot.endPending = false;
    } else {
        t.phase = TouchPhase::Stationary;
    }
}

void Input::Press(TouchSlot& slot, std::int64_t source, int id, glm::vec2 position)
{
    slot = TouchSlot{};
    slot.used = true;
    slot.source = source;
    slot.touch.fingerId = id;
    slot.touch.position = position;
    slot.touch.phase = TouchPhase::Began;
}

void Input::Move(TouchSlot& slot, glm::vec2 position)
{
    Touch& t = slot.touch;
    // Several moves in one frame add up: x going 10 to 14 to 20 gives a delta of 10, not just the
    // last 6.
    t.deltaPosition += position - t.position;
    t.position = position;
    // A touch that begins and moves in one frame stays Began, otherwise the game would miss its
    // start.
    if (t.phase != TouchPhase::Began) {
        t.phase = TouchPhase::Moved;
    }
}

void Input::Release(TouchSlot& slot, glm::vec2 position, bool canceled)
{
    Touch& t = slot.touch;
    // A canceled touch keeps its last position and the delta gathered so far.
    if (!canceled) {
        t.deltaPosition += position - t.position;
        t.position = position;
    }
    if (t.phase == TouchPhase::Began) {
        // Down and up in one frame: the game still sees it begin, and sees it end next frame.
        slot.endPending = true;
        slot.cancel = canceled;
    } else {
        t.phase = canceled ? TouchPhase::Canceled : TouchPhase::Ended;
    }
}

void Input::FingerDown(std::int64_t finger, glm::vec2 position)
{
    m_touchSeen = true;
    // A second down for a finger already tracked counts as a move, so one finger never holds two
    // live slots.
    if (TouchSlot* existing = FindSlot(finger)) {
        Move(*existing, position);
        return;
    }
    int id = 0;
    // Takes the lowest id no used slot has: with 0 and 2 in use the new finger gets 1. Touches in
    // their ending frame still hold their id, so two touches in one frame don't share it.
    while (std::any_of(m_touches.begin(), m_touches.end(),
                       [id](const TouchSlot& s) { return s.used && s.touch.fingerId == id; })) {
        ++id;
    }
    for (TouchSlot& slot : m_touches) {
        if (!slot.used) {
            Press(slot, finger, id, position);
            return;
        }
    }
    Log::Warning("[Input] More than " + std::to_string(MAX_TOUCHES) + " touches; ignoring one");
}

void Input::FingerMove(std::int64_t finger, glm::vec2 position)
{
    // A finger without a live slot, such as one ignored for lack of room, is dropped here and in
    // FingerUp and FingerCancel.
    if (TouchSlot* slot = FindSlot(finger)) {
        Move(*slot, position);
    }
}

void Input::FingerUp(std::int64_t finger, glm::vec2 position)
{
    if (TouchSlot* slot = FindSlot(finger)) {
        Release(*slot, position, false);
    }
}

void Input::FingerCancel(std::int64_t finger)
{
    if (TouchSlot* slot = FindSlot(finger)) {
        Release(*slot, slot->touch.position, true);
    }
}

void Input::CancelAllTouches()
{
    for (TouchSlot& slot : m_touches) {
        // Touches already ending are left alone, so a normal Ended isn't turned into Canceled.
        if (slot.used && !slot.endPending && slot.touch.phase != TouchPhase::Ended &&
            slot.touch.phase != TouchPhase::Canceled) {
            Release(slot, slot.touch.position, true);
        }
    }
    if (m_mouseTouch.used && !m_mouseTouch.endPending && m_mouseTouch.touch.phase != TouchPhase::Ended &&
        m_mouseTouch.touch.phase != TouchPhase::Canceled) {
        Release(m_mouseTouch, m_mouseTouch.touch.position, true);
    }
    // Cleared directly rather than through Edge, so no up flag is raised. The key axes then ease
    // back to rest in later frames.
    m_mouseHeld.fill(0);
    m_keyHeld.fill(0);
    m_padHeld.fill(0);
}

// ---- mouse -----------------------------------------------------------------------------------------

void Input::MouseMove(glm::vec2 position)
{
    m_mouseSeen = true;
    m_mousePosition = position;
    // The position is followed with or without a button, but the mouse's touch moves only between
    // press and release.
    if (m_mouseTouch.used && !m_mouseTouch.endPending && m_mouseTouch.touch.phase != TouchPhase::Ended &&
        m_mouseTouch.touch.phase != TouchPhase::Canceled) {
        Move(m_mouseTouch, position);
    }
}

void Input::MouseButton(int button, bool down, glm::vec2 position)
{
    m_mouseSeen = true;
    m_mousePosition = position;
    // The position above is taken even from a button that isn't tracked.
    if (button < 0 || button >= 3) {
        return;
    }
    if (down) {
        m_mouseHeld[button] = 1;
        m_mouseDown[button] = 1;
    } else {
        m_mouseHeld[button] = 0;
        m_mouseUp[button] = 1;
    }
    // Only button 0 acts as a touch.
    if (button != 0) {
        return;
    }
    const bool mouseTouchLive = m_mouseTouch.used && !m_mouseTouch.endPending &&
                                m_mouseTouch.touch.phase != TouchPhase::Ended &&
                                m_mouseTouch.touch.phase != TouchPhase::Canceled;
    // No mouse touch starts while a finger slot is used, but one that is already live still gets
    // its release below.
    if (down && !mouseTouchLive && FingerCount() == 0) {
        Press(m_mouseTouch, -1, MOUSE_TOUCH_ID, position);
    } else if (!down && mouseTouchLive) {
        Release(m_mouseTouch, position, false);
    }
}

bool Input::GetMouseButton(int b) const { return b >= 0 && b < 3 && m_mouseHeld[b]; }
bool Input::GetMouseButtonDown(int b) const { return b >= 0 && b < 3 && m_mouseDown[b]; }
bool Input::GetMouseButtonUp(int b) const { return b >= 0 && b < 3 && m_mouseUp[b]; }

// ---- keys and controller buttons ---------------------------------------------------------------------

// One key's or button's state for this frame: a press that was not held is a "down", a release of a held
// one an "up". True for a new press.
bool Input::Edge(std::uint8_t& held, std::uint8_t& down, std::uint8_t& up, bool pressed)
{
    const bool wasHeld = held != 0;
    held = pressed ? 1 : 0;
    if (pressed && !wasHeld) {
        down = 1;
        return true;
    }
    if (!pressed && wasHeld) {
        up = 1;
    }
    return false;
}

void Input::Key(KeyCode key, bool down)
{
    if (!InRange(key)) {
        return;
    }
    const auto k = static_cast<std::size_t>(key);
    // A repeated down for a held key is no new edge, so key repeat doesn't set the down flag or
    // anyKeyDown again.
    if (Edge(m_keyHeld[k], m_keyDown[k], m_keyUp[k], down)) {
        m_anyKeyDown = true;
    }
}

bool Input::GetKey(KeyCode key) const { return InRange(key) && m_keyHeld[static_cast<std::size_t>(key)]; }
bool Input::GetKeyDown(KeyCode key) const { return InRange(key) && m_keyDown[static_cast<std::size_t>(key)]; }
bool Input::GetKeyUp(KeyCode key) const { return InRange(key) && m_keyUp[static_cast<std::size_t>(key)]; }

void Input::JoystickButton(int button, bool down)
{
    // Index JOYSTICK_BUTTON_COUNT itself is let in: it is DPadRight, 15, and the pad arrays have
    // one extra entry for it.
    if (button < 0 || button > JOYSTICK_BUTTON_COUNT) {
        return;
    }
    const auto b = static_cast<std::size_t>(button);
    if (Edge(m_padHeld[b], m_padDown[b], m_padUp[b], down)) {
        m_anyKeyDown = true;
    }
}

bool Input::GetJoystickButton(int b) const { return b >= 0 && b < JOYSTICK_BUTTON_COUNT && m_padHeld[b]; }
bool Input::GetJoystickButtonDown(int b) const { return b >= 0 && b < JOYSTICK_BUTTON_COUNT && m_padDown[b]; }
bool Input::GetJoystickButtonUp(int b) const { return b >= 0 && b < JOYSTICK_BUTTON_COUNT && m_padUp[b]; }

// ---- frame -----------------------------------------------------------------------------------------

void Input::BeginInputFrame(float seconds)
{
    for (TouchSlot& slot : m_touches) {
        StepSlot(slot);
    }
    StepSlot(m_mouseTouch);
    // Only the edge flags are cleared; held flags last until a release or CancelAllTouches.
    m_mouseDown.fill(0);
    m_mouseUp.fill(0);
    m_keyDown.fill(0);
    m_keyUp.fill(0);
    m_padDown.fill(0);
    m_padUp.fill(0);
    m_anyKeyDown = false;
    // Runs before this frame's events arrive, so a key pressed now shows in GetAxisRaw at once but
    // moves GetAxis from the next frame.
    UpdateAxes(seconds);
}

// ---- axes ------------------------------------------------------------------------------------------

float Input::RawKeyAxis(std::string_view name) const
{
    auto held = [this](KeyCode k) { return GetKey(k) ? 1.0f : 0.0f; };
    if (name == "Horizontal") {
        // Right and D together sum to 2 and clamp to 1; left and right together cancel to 0.
        return std::clamp(held(KeyCode::RightArrow) + held(KeyCode::D) - held(KeyCode::LeftArrow) - held(KeyCode::A),
                          -1.0f, 1.0f);
    }
    if (name == "Vertical") {
        return std::clamp(held(KeyCode::UpArrow) + held(KeyCode::W) - held(KeyCode::DownArrow) - held(KeyCode::S),
                          -1.0f, 1.0f);
    }
    return 0.0f;
}

float Input::DPadAxis(bool horizontal) const
{
    // Reads the array directly because GetJoystickButton refuses 15, the right side of the D-pad.
    auto held = [this](ControllerButton b) { return m_padHeld[static_cast<std::size_t>(b)] ? 1.0f : 0.0f; };
    return horizontal ? held(ControllerButton::DPadRight) - held(ControllerButton::DPadLeft)
                      : held(ControllerButton::DPadUp) - held(ControllerButton::DPadDown);
}

float Input::StickAxis(std::string_view name) const
{
    if (name == "Horizontal") {
        return Stronger(DeadZone(m_stick.x), DPadAxis(true));
    }
    if (name == "Vertical") {
        return Stronger(DeadZone(m_stick.y), DPadAxis(false));
    }
    if (name == "Android_DPad_Horizontal") {
        return DPadAxis(true);
    }
    if (name == "Android_DPad_Vertical") {
        return DPadAxis(false);
    }
    return 0.0f;
}

bool Input::KnownAxis(std::string_view name) const
{
    return name == "Horizontal" || name == "Vertical" || name == "Android_DPad_Horizontal" ||
           name == "Android_DPad_Vertical";
}

void Input::ReportUnknown(std::string_view kind, std::string_view name) const
{
    if (std::find(m_reported.begin(), m_reported.end(), name) != m_reported.end()) {
        return;
    }
    // The list is mutable so that const getters can remember what they have logged.
    m_reported.emplace_back(name);
    Log::Error("[Input] Unknown " + std::string(kind) + " '" + std::string(name) + "'");
}

void Input::UpdateAxes(float seconds)
{
    // A negative time counts as 0. At 0.02 seconds the step is 0.06, so a held key takes 17 frames
    // from rest to 1.
    const float step = KEY_AXIS_SPEED * std::max(0.0f, seconds);
    m_horizontal.value = MoveTowards(m_horizontal.value, RawKeyAxis("Horizontal"), step);
    m_vertical.value = MoveTowards(m_vertical.value, RawKeyAxis("Vertical"), step);
}

float Input::GetAxis(std::string_view name) const
{
    if (!KnownAxis(name)) {
        ReportUnknown("axis", name);
        return 0.0f;
    }
    // Stays 0 for the D-pad axes, which no key drives.
    float keys = 0.0f;
    if (name == "Horizontal") {
        keys = m_horizontal.value;
    } else if (name == "Vertical") {
        keys = m_vertical.value;
    }
    return Stronger(keys, StickAxis(name));
}

float Input::GetAxisRaw(std::string_view name) const
{
    if (!KnownAxis(name)) {
        ReportUnknown("axis", name);
        return 0.0f;
    }
    return Stronger(RawKeyAxis(name), StickAxis(name));
}

// `which` picks the query: 0 held, 1 down this frame, anything else up this frame. Each key or
// button is tested on its own, so pressing Space while controller A is held still gives a down for
// "Fire1".
bool Input::ButtonState(std::string_view name, int which) const
{
    auto key = [&](KeyCode k) { return which == 0 ? GetKey(k) : which == 1 ? GetKeyDown(k) : GetKeyUp(k); };
    auto pad = [&](ControllerButton b) {
        const int i = static_cast<int>(b);
        return which == 0 ? GetJoystickButton(i) : which == 1 ? GetJoystickButtonDown(i) : GetJoystickButtonUp(i);
    };
    if (name == "Fire1") {
        return key(KeyCode::Space) || key(KeyCode::LeftControl) || pad(ControllerButton::A);
    }
    if (name == "Submit") {
        return key(KeyCode::Return) || pad(ControllerButton::A);
    }
    if (name == "Cancel") {
        return key(KeyCode::Escape) || pad(ControllerButton::B);
    }
    ReportUnknown("button", name);
    return false;
}

bool Input::GetButton(std::string_view name) const { return ButtonState(name, 0); }
bool Input::GetButtonDown(std::string_view name) const { return ButtonState(name, 1); }
bool Input::GetButtonUp(std::string_view name) const { return ButtonState(name, 2); }

} // namespace kelvane
