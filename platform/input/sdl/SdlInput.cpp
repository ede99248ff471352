/*
 * Translates SDL events into the game's touches, mouse, keys and pad state, and injected input
 * into SDL events. BeginFrame drains SDL's queue, offers each event to the window first and passes
 * the rest to HandleEvent, which converts codes and coordinates before updating the input state.
 * Injected events are pushed into that same queue, so they take the path of real ones and show up
 * at a later poll. Start must succeed before controllers can be used; the destructor undoes it
 * after closing every pad.
 */
#include "platform/input/sdl/SdlInput.h"

#include <algorithm>
#include <cmath>

#include "platform/objects/Log.h"
#include "platform/objects/Runtime.h"
#include "platform/render/Screen.h"
#include "platform/render/sdl/SdlWindow.h"

namespace kelvane {

SdlInput::~SdlInput()
{
    // Order matters: virtual pads are detached and controllers closed while SDL's controller
    // subsystem is still running.
    while (!m_virtualPads.empty()) {
        PadDisconnect();
    }
    for (SDL_GameController* c : m_controllers) {
        SDL_GameControllerClose(c);
    }
    // SDL counts subsystem starts, so the quit may only match a start that succeeded.
    if (m_started) {
        SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER | SDL_INIT_EVENTS);
    }
}

bool SdlInput::Start()
{
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER | SDL_INIT_EVENTS) != 0) {
        Log::Error(std::string("[Input] SDL input cannot start: ") + SDL_GetError());
        return false;
    }
    m_started = true;
    // Pads present at start arrive as device-added events on the first poll.
    return true;
}

KeyCode SdlInput::MapKey(SDL_Keycode key)
{
    // SDL's letter, digit and function key codes are each consecutive, so an offset is enough,
    // provided KeyCode numbers its own ranges the same way. SDLK_c is SDLK_a + 2 and gives
    // KeyCode::A + 2.
    if (key >= SDLK_a && key <= SDLK_z) {
        return static_cast<KeyCode>(static_cast<int>(KeyCode::A) + (key - SDLK_a));
    }
    if (key >= SDLK_0 && key <= SDLK_9) {
        return static_cast<KeyCode>(static_cast<int>(KeyCode::Alpha0) + (key - SDLK_0));
    }
    if (key >= SDLK_F1 && key <= SDLK_F12) {
        return static_cast<KeyCode>(static_cast<int>(KeyCode::F1) + (key - SDLK_F1));
    }
    switch (key) {
    case SDLK_ESCAPE:
    // Android's back button arrives as SDLK_AC_BACK and acts as Escape.
    case SDLK_AC_BACK: return KeyCode::Escape;
    case SDLK_RETURN:
    case SDLK_KP_ENTER: return KeyCode::Return;
    case SDLK_SPACE: return KeyCode::Space;
    case SDLK_BACKSPACE: return KeyCode::Backspace;
    case SDLK_TAB: return KeyCode::Tab;
    case SDLK_UP: return KeyCode::UpArrow;
    case SDLK_DOWN: return KeyCode::DownArrow;
    case SDLK_LEFT: return KeyCode::LeftArrow;
    case SDLK_RIGHT: return KeyCode::RightArrow;
    case SDLK_LCTRL: return KeyCode::LeftControl;
    case SDLK_RCTRL: return KeyCode::RightControl;
    case SDLK_LSHIFT: return KeyCode::LeftShift;
    case SDLK_RSHIFT: return KeyCode::RightShift;
    case SDLK_LALT: return KeyCode::LeftAlt;
    case SDLK_RALT: return KeyCode::RightAlt;
    default: return KeyCode::None;
    }
}

int SdlInput::MapControllerButton(int sdlButton)
{
    using B = ControllerButton;
    // This is the only button table; ToSdlControllerButton searches it for the reverse direction,
    // so a case added here works both ways.
    switch (sdlButton) {
    case SDL_CONTROLLER_BUTTON_A: return static_cast<int>(B::A);
    case SDL_CONTROLLER_BUTTON_B: return static_cast<int>(B::B);
    case SDL_CONTROLLER_BUTTON_X: return static_cast<int>(B::X);
    case SDL_CONTROLLER_BUTTON_Y: return static_cast<int>(B::Y);
    case SDL_CONTROLLER_BUTTON_LEFTSHOULDER: return static_cast<int>(B::LeftShoulder);
    case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER: return static_cast<int>(B::RightShoulder);
    case SDL_CONTROLLER_BUTTON_GUIDE: return static_cast<int>(B::Guide);
    case SDL_CONTROLLER_BUTTON_MISC1: return static_cast<int>(B::Misc);
    case SDL_CONTROLLER_BUTTON_LEFTSTICK: return static_cast<int>(B::LeftStick);
    case SDL_CONTROLLER_BUTTON_RIGHTSTICK: return static_cast<int>(B::RightStick);
    case SDL_CONTROLLER_BUTTON_START: return static_cast<int>(B::Start);
    case SDL_CONTROLLER_BUTTON_BACK: return static_cast<int>(B::Back);
    case SDL_CONTROLLER_BUTTON_DPAD_UP: return static_cast<int>(B::DPadUp);
    case SDL_CONTROLLER_BUTTON_DPAD_DOWN: return static_cast<int>(B::DPadDown);
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT: return static_cast<int>(B::DPadLeft);
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: return static_cast<int>(B::DPadRight);
    default: return -1;
    }
}

glm::vec2 SdlInput::MousePixels(int x, int y) const
{
    // Mouse events come in window points; the game measures the drawable in pixels, from the bottom.
    float scaleX = 1.0f;
    // Scale 1 stays in force without a window or while its size is zero, which avoids dividing by
    // zero.
    float scaleY = 1.0f;
    if (m_window && m_window->window()) {
        int w = 0;
        int h = 0;
        SDL_GetWindowSize(m_window->window(), &w, &h);
        const glm::ivec2 d = m_window->drawableSize();
        // On a high-density display the two sizes differ: a window of 800x600 points with a
        // drawable of 1600x1200 pixels gives a scale of 2.
        if (w > 0 && h > 0) {
            scaleX = static_cast<float>(d.x) / static_cast<float>(w);
            scaleY = static_cast<float>(d.y) / static_cast<float>(h);
        }
    }
    // Measured from the view's corner: a letterboxed window's bars lie outside it.
    return {(static_cast<float>(x) + 0.5f) * scaleX - static_cast<float>(Screen::viewX()),
            static_cast<float>(Screen::windowHeight()) - (static_cast<float>(y) + 0.5f) * scaleY -
                static_cast<float>(Screen::viewY())};
}

// Undoes only the scaling of MousePixels. The view offset and the flip of y are left out, because
// injected pixels and SDL's points both start at the window's top-left.
glm::ivec2 SdlInput::WindowPoints(glm::vec2 pixels) const
{
    float scaleX = 1.0f;
    float scaleY = 1.0f;
    if (m_window && m_window->window()) {
        int w = 0;
        int h = 0;
        SDL_GetWindowSize(m_window->window(), &w, &h);
        const glm::ivec2 d = m_window->drawableSize();
        // The drawable size is checked here too, as the scale is a divisor below.
        if (w > 0 && h > 0 && d.x > 0 && d.y > 0) {
            scaleX = static_cast<float>(d.x) / static_cast<float>(w);
            scaleY = static_cast<float>(d.y) / static_cast<float>(h);
        }
    }
    // Rounding down pairs with the half point added in MousePixels: at scale 2, pixel 21 becomes
    // point 10, which returns as (10 + 0.5) * 2 = 21. A plain cast would pull -0.5 up to 0 instead
    // of down to -1.
    return {static_cast<int>(std::floor(pixels.x / scaleX)), static_cast<int>(std::floor(pixels.y / scaleY))};
}

void SdlInput::PushMouseButton(glm::vec2 pixels, bool down)
{
    const glm::ivec2 p = WindowPoints(pixels);
    SDL_Event e{};
    e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    // Must differ from SDL_TOUCH_MOUSEID, or HandleEvent would discard the click as a touch's
    // echo.
    e.button.which = 0;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.state = down ? SDL_PRESSED : SDL_RELEASED;
    e.button.clicks = 1;
    e.button.x = p.x;
    e.button.y = p.y;
    SDL_PushEvent(&e);
}

// Only the position is filled in; HandleEvent reads no relative motion or button state from a
// motion event.
void SdlInput::PointerMove(glm::vec2 pixels)
{
    const glm::ivec2 p = WindowPoints(pixels);
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.which = 0;
    e.motion.x = p.x;
    e.motion.y = p.y;
    SDL_PushEvent(&e);
}

void SdlInput::KeyEvent(KeyCode key, bool down)
{
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    // HandleEvent ignores repeats, so an injected press has to be marked as a first one.
    e.key.repeat = 0;
    e.key.keysym.sym = ToSdlKey(key);
    e.key.keysym.scancode = SDL_GetScancodeFromKey(e.key.keysym.sym);
    SDL_PushEvent(&e);
}

void SdlInput::PadButton(ControllerButton button, bool down)
{
    SDL_Event e{};
    e.type = down ? SDL_CONTROLLERBUTTONDOWN : SDL_CONTROLLERBUTTONUP;
    // A button without an SDL counterpart is -1, which becomes 255 in the Uint8 and is mapped back
    // to -1 on arrival. No device id is set, since HandleEvent does not look at it.
    e.cbutton.button = static_cast<Uint8>(ToSdlControllerButton(button));
    e.cbutton.state = down ? SDL_PRESSED : SDL_RELEASED;
    SDL_PushEvent(&e);
}

// Only attaches the device. The controller is opened later, when SDL's device-added event reaches
// OpenController. A failed attach is logged and leaves both lists untouched, so they stay the same
// length.
void SdlInput::PadConnect(const std::string& name)
{
    SDL_VirtualJoystickDesc desc{};
    desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
    desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
    desc.naxes = SDL_CONTROLLER_AXIS_MAX;
    desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
    desc.name = name.c_str();
    const int index = SDL_JoystickAttachVirtualEx(&desc);
    if (index < 0) {
        Log::Warning(std::string("[Input] A controller cannot be plugged in: ") + SDL_GetError());
        return;
    }
    m_virtualPads.push_back(index);
    m_virtualPadNames.push_back(name);
}

// Unplugs the virtual pad added last, or does nothing when there is none. Closing the controller
// is left to the device-removed event.
void SdlInput::PadDisconnect()
{
    if (m_virtualPads.empty()) {
        return;
    }
    SDL_JoystickDetachVirtual(m_virtualPads.back());
    m_virtualPads.pop_back();
    m_virtualPadNames.pop_back();
}

SDL_Keycode SdlInput::ToSdlKey(KeyCode key)
{
    const int k = static_cast<int>(key);
    if (k >= static_cast<int>(KeyCode::A) && k <= static_cast<int>(KeyCode::Z)) {
        return SDLK_a + (k - static_cast<int>(KeyCode::A));
    }
    if (k >= static_cast<int>(KeyCode::F1) && k <= static_cast<int>(KeyCode::F12)) {
        return SDLK_F1 + (k - static_cast<int>(KeyCode::F1));
    }
    switch (key) {
    case KeyCode::Escape: return SDLK_ESCAPE;
    case KeyCode::Return: return SDLK_RETURN;
    case KeyCode::Space: return SDLK_SPACE;
    case KeyCode::UpArrow: return SDLK_UP;
    case KeyCode::DownArrow: return SDLK_DOWN;
    case KeyCode::LeftArrow: return SDLK_LEFT;
    case KeyCode::RightArrow: return SDLK_RIGHT;
    // A key outside this mapping is sent as SDLK_UNKNOWN, which MapKey turns into KeyCode::None.
    default: return SDLK_UNKNOWN;
    }
}

int SdlInput::ToSdlControllerButton(ControllerButton button)
{
    for (int b = 0; b < SDL_CONTROLLER_BUTTON_MAX; ++b) {
        if (MapControllerButton(b) == static_cast<int>(button)) {
            return b;
        }
    }
    return SDL_CONTROLLER_BUTTON_INVALID;
}

// SDL reports fingers as fractions of the window from its top-left, so no point-to-pixel scale is
// needed. In a 1000x500 window whose view starts at x = 100, y = 0, the touch (0.5, 0.2) lands at
// (500 - 100, 0.8 * 500) = (400, 400).
glm::vec2 SdlInput::TouchPixels(float x, float y) const
{
    return {x * static_cast<float>(Screen::windowWidth()) - static_cast<float>(Screen::viewX()),
            (1.0f - y) * static_cast<float>(Screen::windowHeight()) - static_cast<float>(Screen::viewY())};
}

void SdlInput::BeginFrame()
{
    // Opens the new input frame before the first event is delivered into it.
    BeginInputFrame(m_run.time().unscaledDeltaTime());
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        // Tested before the window sees the event, because an event the window handles goes no
        // further.
        if (event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
            CancelAllTouches(); // keys and fingers released while away must not stay down
        }
        if (m_window && m_window->HandleEvent(event)) {
            continue;
        }
        HandleEvent(event);
    }
}

void SdlInput::HandleEvent(const SDL_Event& e)
{
    switch (e.type) {
    case SDL_KEYDOWN:
    case SDL_KEYUP:
        // Auto-repeat of a held key is skipped, so holding counts as one press.
        if (e.key.repeat == 0) {
            Key(MapKey(e.key.keysym.sym), e.type == SDL_KEYDOWN);
        }
        break;
    case SDL_MOUSEMOTION:
        // SDL can also report a finger as a mouse; without this test one touch would be counted
        // twice.
        if (e.motion.which != SDL_TOUCH_MOUSEID) {
            MouseMove(MousePixels(e.motion.x, e.motion.y));
        }
        break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
        if (e.button.which != SDL_TOUCH_MOUSEID) {
            // Left is 0 and right is 1; the middle button and any extra ones share 2.
            const int button = e.button.button == SDL_BUTTON_LEFT ? 0 : e.button.button == SDL_BUTTON_RIGHT ? 1 : 2;
            MouseButton(button, e.type == SDL_MOUSEBUTTONDOWN, MousePixels(e.button.x, e.button.y));
        }
        break;
    case SDL_FINGERDOWN:
        FingerDown(static_cast<std::int64_t>(e.tfinger.fingerId), TouchPixels(e.tfinger.x, e.tfinger.y));
        break;
    case SDL_FINGERMOTION:
        FingerMove(static_cast<std::int64_t>(e.tfinger.fingerId), TouchPixels(e.tfinger.x, e.tfinger.y));
        break;
    case SDL_FINGERUP:
        FingerUp(static_cast<std::int64_t>(e.tfinger.fingerId), TouchPixels(e.tfinger.x, e.tfinger.y));
        break;
    case SDL_CONTROLLERDEVICEADDED:
        OpenController(e.cdevice.which);
        break;
    case SDL_CONTROLLERDEVICEREMOVED:
        CloseController(e.cdevice.which);
        break;
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP:
        JoystickButton(MapControllerButton(e.cbutton.button), e.type == SDL_CONTROLLERBUTTONDOWN);
        break;
    case SDL_CONTROLLERAXISMOTION: {
        // The axis runs from -32768 to 32767, so one end gives exactly 1 and the other slightly
        // less than -1.
        const float v = static_cast<float>(e.caxis.value) / 32767.0f;
        // An event carries a single axis; the other one is kept from the last known stick. Axes
        // other than the left stick's change nothing and just send the same value again.
        glm::vec2 stick = m_stick;
        if (e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTX) {
            stick.x = v;
        } else if (e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTY) {
            stick.y = -v; // SDL's y grows downwards
        }
        m_stick = stick;
        LeftStick(stick);
        break;
    }
    default:
        break;
    }
}

// Takes a device index, as device-added events carry, while CloseController takes an instance id,
// as device-removed events do. The two numbers are not interchangeable.
void SdlInput::OpenController(int deviceIndex)
{
    // Joysticks for which SDL has no controller mapping are ignored.
    if (!SDL_IsGameController(deviceIndex)) {
        return;
    }
    SDL_GameController* controller = SDL_GameControllerOpen(deviceIndex);
    if (!controller) {
        Log::Warning(std::string("[Input] A controller cannot be opened: ") + SDL_GetError());
        return;
    }
    // SDL returns the same pointer for a device that is already open, so the search keeps each
    // controller in the list once.
    if (std::find(m_controllers.begin(), m_controllers.end(), controller) == m_controllers.end()) {
        m_controllers.push_back(controller);
        const char* name = SDL_GameControllerName(controller);
        Log::Info(std::string("[Input] Controller connected: ") + (name ? name : "unnamed"));
    }
    RefreshNames();
}

void SdlInput::CloseController(SDL_JoystickID instance)
{
    for (auto it = m_controllers.begin(); it != m_controllers.end(); ++it) {
        SDL_Joystick* joystick = SDL_GameControllerGetJoystick(*it);
        if (joystick && SDL_JoystickInstanceID(joystick) == instance) {
            Log::Info("[Input] Controller disconnected");
            SDL_GameControllerClose(*it);
            m_controllers.erase(it);
            // The erase invalidates the iterator, so the loop has to end here.
            break;
        }
    }
    // An unplugged pad may send no releases, so a held stick or button would stay on. While
    // another pad remains the state is kept, since all pads share it.
    if (m_controllers.empty()) {
        m_stick = glm::vec2(0.0f);
        LeftStick(m_stick);
        for (int b = 0; b <= JOYSTICK_BUTTON_COUNT; ++b) {
            JoystickButton(b, false);
        }
    }
    RefreshNames();
}

void SdlInput::RefreshNames()
{
    std::vector<std::string> names;
    for (SDL_GameController* c : m_controllers) {
        const char* name = SDL_GameControllerName(c);
        // A nameless controller still gets an entry, so the names stay in step with m_controllers.
        names.emplace_back(name ? name : "");
    }
    SetJoystickNames(std::move(names));
}

} // namespace kelvane
