/*
 * Opens an SDL window with a GL ES context and keeps the run's screen and pause state in step with
 * it. Open does the setup in the order SDL needs and records what it got, so the destructor can
 * undo a partial success. HandleEvent turns SDL events into quit, pause, focus and fullscreen
 * changes, and UpdateScreen republishes size, DPI and fullscreen state after each change that may
 * affect them.
 */
#include "platform/render/sdl/SdlWindow.h"

#include "platform/objects/Application.h"
#include "platform/objects/Log.h"
#include "platform/objects/Runtime.h"
#include "platform/render/Screen.h"

namespace kelvane {

// Undoes Open in reverse, as the context needs its window and both need the video subsystem. Each
// step has its own check because Open may have stopped halfway.
SdlWindow::~SdlWindow()
{
    if (m_context) {
        SDL_GL_DeleteContext(m_context);
    }
    if (m_window) {
        SDL_DestroyWindow(m_window);
    }
    if (m_videoStarted) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
}

bool SdlWindow::Open(const Options& options)
{
    if (options.offscreen) {
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
    }
    // Touch events arrive as touches only; the mouse stays the mouse.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    // A fullscreen window stays up when another window takes the focus, instead of minimising.
    SDL_SetHint(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS, "0");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        m_error = std::string("video cannot start: ") + SDL_GetError();
        return false;
    }
    // Set before the later steps can fail, so the destructor still shuts the subsystem down after
    // an early return.
    m_videoStarted = true;
    // With no display SDL falls back to a driver that draws nowhere: a window nobody sees, so none.
    const char* driver = SDL_GetCurrentVideoDriver();
    const std::string current = driver ? driver : "";
    const char* asked = SDL_getenv("SDL_VIDEODRIVER");
    // A driver that draws nowhere passes only when asked for: "dummy" reached by fallback fails
    // here, while SDL_VIDEODRIVER=dummy goes on.
    if (!options.offscreen && (current == "offscreen" || current == "dummy") && !(asked && current == asked)) {
        m_error = "no display could be opened";
        return false;
    }
    // SDL reads these attributes when it creates the window and context, so they must be set
    // before both.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (options.offscreen) {
        flags = SDL_WINDOW_OPENGL;
    }
    m_window = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, options.width,
                                options.height, flags);
    if (!m_window) {
        m_error = std::string("cannot open a window: ") + SDL_GetError();
        return false;
    }
    m_context = SDL_GL_CreateContext(m_window);
    if (!m_context) {
        m_error = std::string("no GL ES 3.0 context: ") + SDL_GetError();
        SDL_DestroyWindow(m_window);
        m_window = nullptr;
        return false;
    }
    SDL_GL_MakeCurrent(m_window, m_context);
    // The swap interval applies to the current context, hence after SDL_GL_MakeCurrent. A refusal
    // costs only vsync, so Open still succeeds.
    if (!options.offscreen && options.vsync && SDL_GL_SetSwapInterval(1) != 0) {
        Log::Warning(std::string("[Window] No vsync: ") + SDL_GetError());
    }
    UpdateScreen();
    return true;
}

void SdlWindow::KeepScreenAwake(bool awake)
{
    // The initial -1 equals neither 0 nor 1, so the first call with a window always reaches SDL.
    // Without a window nothing is recorded, and a later call still takes effect.
    if (!m_window || m_screenAwake == static_cast<int>(awake)) {
        return;
    }
    m_screenAwake = static_cast<int>(awake);
    if (awake) {
        SDL_DisableScreenSaver();
    } else {
        SDL_EnableScreenSaver();
    }
}

void SdlWindow::SwapBuffers()
{
    if (m_window) {
        SDL_GL_SwapWindow(m_window);
    }
}

glm::ivec2 SdlWindow::drawableSize() const
{
    int w = 0;
    int h = 0;
    if (m_window) {
        SDL_GL_GetDrawableSize(m_window, &w, &h);
    }
    return {w, h};
}

void SdlWindow::UpdateScreen()
{
    const glm::ivec2 size = drawableSize();
    Screen::SetWindowSize(m_run, size.x, size.y);
    float ddpi = 0.0f;
    // When SDL knows no DPI, the value already held by Screen stays.
    if (SDL_GetDisplayDPI(SDL_GetWindowDisplayIndex(m_window), &ddpi, nullptr, nullptr) == 0 && ddpi > 0.0f) {
        Screen::SetDpi(m_run, ddpi);
    }
    // The desktop fullscreen flag contains the plain fullscreen bit, so either mode counts as
    // fullscreen.
    Screen::SetFullScreenState(m_run, (SDL_GetWindowFlags(m_window) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0);
}

void SdlWindow::ToggleFullscreen()
{
    if (!m_window) {
        return;
    }
    const bool full = (SDL_GetWindowFlags(m_window) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
    if (SDL_SetWindowFullscreen(m_window, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP) != 0) {
        Log::Warning(std::string("[Window] Fullscreen cannot change: ") + SDL_GetError());
    }
    UpdateScreen();
}

bool SdlWindow::HandleEvent(const SDL_Event& event)
{
    switch (event.type) {
    case SDL_QUIT:
        m_run.Quit();
        return true;
    case SDL_KEYDOWN:
        // Repeats are skipped, or holding F11 would keep flipping the mode. The key still returns
        // false, so the input sees it too.
        if (event.key.keysym.sym == SDLK_F11 && event.key.repeat == 0) {
            ToggleFullscreen();
        }
        return false;
    case SDL_APP_WILLENTERBACKGROUND:
        Application::SetPaused(m_run, true);
        return true;
    case SDL_APP_DIDENTERFOREGROUND:
        Application::SetPaused(m_run, false);
        return true;
    case SDL_WINDOWEVENT:
        switch (event.window.event) {
        case SDL_WINDOWEVENT_SIZE_CHANGED:
        case SDL_WINDOWEVENT_RESIZED:
            UpdateScreen();
            break;
        case SDL_WINDOWEVENT_FOCUS_LOST:
            m_focused = false;
            Application::SetFocused(m_run, false);
            Application::SetPaused(m_run, true);
            break;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
            m_focused = true;
            Application::SetFocused(m_run, true);
            // Resuming from window events takes both focus and a window that is not minimised,
            // whichever comes back last: focus gained while minimised stays paused until the
            // restore, which then finds m_focused true.
            if (!m_minimised) {
                Application::SetPaused(m_run, false);
            }
            break;
        case SDL_WINDOWEVENT_MINIMIZED:
            m_minimised = true;
            Application::SetPaused(m_run, true);
            break;
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_MAXIMIZED:
            m_minimised = false;
            UpdateScreen();
            if (m_focused) {
                Application::SetPaused(m_run, false);
            }
            break;
        default:
            break;
        }
        return true;
    default:
        return false;
    }
}

} // namespace kelvane
