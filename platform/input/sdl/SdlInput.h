#pragma once
#include <SDL.h>

#include <vector>

#include "platform/input/Input.h"

namespace kelvane {

class Runtime;
class SdlWindow;

// Input from SDL: polls every event at the start of the frame, gives window events to the window, and
// turns the rest into touches, mouse, keys and game-controller state. Controllers are opened as they
// are plugged in (and those present at start), closed when unplugged.
class SdlInput : public Input {
public:
    SdlInput(Runtime& run, SdlWindow* window) : m_run(run), m_window(window) {}
    ~SdlInput() override;

    // Starts SDL's event and game-controller parts; false (logged) when they cannot.
    bool Start();

    void BeginFrame() override;
    // One event (BeginFrame calls it for each polled event; tests call it with made-up events).
    void HandleEvent(const SDL_Event& event);

    static KeyCode MapKey(SDL_Keycode key);
    // SDL's unified controller button -> the game's joystick button number (-1 for none).
    static int MapControllerButton(int sdlButton);

private:
    glm::vec2 MousePixels(int x, int y) const;
    glm::vec2 TouchPixels(float x, float y) const;
    void OpenController(int deviceIndex);
    void CloseController(SDL_JoystickID instance);
    void RefreshNames();

    Runtime& m_run;
    SdlWindow* m_window;
    bool m_started = false;
    std::vector<SDL_GameController*> m_controllers;
};

} // namespace kelvane
