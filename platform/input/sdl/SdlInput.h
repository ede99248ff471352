#pragma once
#include <SDL.h>

#include <string>
#include <vector>

#include "platform/input/Input.h"
#include "platform/input/InputInjector.h"

namespace kelvane {

class Runtime;
class SdlWindow;

// Input from SDL: polls every event at the start of the frame, gives window events to the window, and
// turns the rest into touches, mouse, keys and game-controller state. Controllers are opened as they
// are plugged in (and those present at start), closed when unplugged.
class SdlInput : public Input, public InputInjector {
public:
    SdlInput(Runtime& run, SdlWindow* window) : m_run(run), m_window(window) {}
    ~SdlInput() override;

    // Starts SDL's event and game-controller parts; false (logged) when they cannot.
    bool Start();

    void BeginFrame() override;
    // One event (BeginFrame calls it for each polled event; tests call it with made-up events).
    void HandleEvent(const SDL_Event& event);

    static KeyCode MapKey(SDL_Keycode key);
    static SDL_Keycode ToSdlKey(KeyCode key);
    static int ToSdlControllerButton(ControllerButton button);

    // Injected input goes into SDL's own event queue and comes back through the next poll. Pads plug
    // in as SDL virtual game controllers.
    void PointerDown(glm::vec2 pixels) override { PushMouseButton(pixels, true); }
    void PointerMove(glm::vec2 pixels) override;
    void PointerUp(glm::vec2 pixels) override { PushMouseButton(pixels, false); }
    void KeyEvent(KeyCode key, bool down) override;
    void PadButton(ControllerButton button, bool down) override;
    void PadConnect(const std::string& name) override;
    void PadDisconnect() override;
    // SDL's unified controller button -> the game's joystick button number (-1 for none).
    static int MapControllerButton(int sdlButton);

private:
    glm::vec2 MousePixels(int x, int y) const;
    // Window pixels from the top-left -> SDL's window points.
    glm::ivec2 WindowPoints(glm::vec2 pixels) const;
    void PushMouseButton(glm::vec2 pixels, bool down);
    glm::vec2 TouchPixels(float x, float y) const;
    void OpenController(int deviceIndex);
    void CloseController(SDL_JoystickID instance);
    void RefreshNames();

    Runtime& m_run;
    SdlWindow* m_window;
    bool m_started = false;
    std::vector<SDL_GameController*> m_controllers;
    std::vector<int> m_virtualPads; // device indices of injected controllers
    std::vector<std::string> m_virtualPadNames;
};

} // namespace kelvane
