#pragma once
#include <SDL.h>

#include <string>

#include <glm/vec2.hpp>

namespace kelvane {

class Runtime;

// The game's window and its GL ES 3.0 context. Portrait by default, resizable to any aspect, high-DPI
// aware (the drawable is measured in pixels), vsync on, F11 toggles desktop fullscreen. Losing the
// focus or being minimised pauses the application (Application::SetPaused); coming back resumes it.
// With the "offscreen" video driver (no display; Mesa through EGL) the same context renders into an
// invisible surface of the asked size.
class SdlWindow {
public:
    struct Options {
        std::string title = "Kelvane";
        int width = 540;  // points
        int height = 960;
        bool offscreen = false; // use SDL's offscreen driver (set before SDL starts its video)
        bool vsync = true;
    };

    explicit SdlWindow(Runtime& run) : m_run(run) {}
    ~SdlWindow();
    SdlWindow(const SdlWindow&) = delete;
    SdlWindow& operator=(const SdlWindow&) = delete;

    // Starts SDL video and makes the window and context; false when it cannot, with the reason in
    // error() (the caller decides whether that ends the run, so it is not logged here).
    bool Open(const Options& options);
    const std::string& error() const { return m_error; }
    bool isOpen() const { return m_context != nullptr; }

    void SwapBuffers();
    // Keeps the desktop's screen saver off while `awake`; called every frame, changes only on a change.
    void KeepScreenAwake(bool awake);
    glm::ivec2 drawableSize() const;
    void ToggleFullscreen();
    // Window, keyboard (F11) and quit events; the input back-end passes every event here first.
    // Returns true when the event was the window's alone.
    bool HandleEvent(const SDL_Event& event);

    SDL_Window* window() const { return m_window; }

private:
    void UpdateScreen();

    Runtime& m_run;
    SDL_Window* m_window = nullptr;
    SDL_GLContext m_context = nullptr;
    std::string m_error;
    bool m_videoStarted = false;
    int m_screenAwake = -1; // unknown until the first call, then 0 or 1
    bool m_minimised = false;
    bool m_focused = true;
};

} // namespace kelvane
