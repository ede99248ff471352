#pragma once
#include <memory>
#include <string>

#include <glm/vec2.hpp>

#include "platform/input/InputInjector.h"

namespace kelvane {

class Runtime;

// The desktop's window with its GL ES context, as the app sees it: the window back-end (SDL) and the
// renderer (GL ES) stay inside platform/, so game code never includes their headers.
// The app makes one, opens it, then adds the systems it wants drawn and read through it.
class DesktopDisplay {
public:
    struct Options {
        int width = 540; // points
        int height = 960;
        bool offscreen = false; // an invisible surface of this size (no display needed)
    };

    explicit DesktopDisplay(Runtime& run);
    ~DesktopDisplay();
    DesktopDisplay(const DesktopDisplay&) = delete;
    DesktopDisplay& operator=(const DesktopDisplay&) = delete;

    // Makes the window and its context; false when it cannot, with the reason in error() (the caller
    // decides whether that ends the run, so it is not logged here).
    bool Open(const Options& options);
    const std::string& error() const;
    // Shows the frame drawn (for callers that draw by hand, as benchmarks do).
    void SwapBuffers();
    glm::ivec2 drawableSize() const; // pixels
    // Keeps the desktop's screen saver off while `awake` (the run's sleep timeout says never sleep).
    void KeepScreenAwake(bool awake);
    // Adds the device input (touch, mouse, keys, game controllers) read from the window's events;
    // false when it cannot start. `beforeAdding` gets the back-end's injector before it joins the run
    // (an input script goes ahead of it).
    bool AddInput(const InputInjector::BeforeAdding& beforeAdding = {});
    // Adds the GL ES renderer drawing into the window; false when it cannot start.
    bool AddRenderer();

private:
    struct Impl;
    Runtime& m_run;
    std::unique_ptr<Impl> m_impl;
};

} // namespace kelvane
