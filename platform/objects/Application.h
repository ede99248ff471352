#pragma once

namespace kelvane {

class Runtime;

// The application's place in the system: whether it has the focus and whether it is paused (window
// minimised or in the background). The window back-end reports changes; every live component of the
// running scenes hears them through OnApplicationFocus / OnApplicationPause.
class Application {
public:
    static bool isFocused();
    static bool isPaused();
    // Called by the window back-end; repeats of the current state are ignored.
    static void SetFocused(Runtime& run, bool focused);
    static void SetPaused(Runtime& run, bool paused);

    struct State {
        bool focused = true;
        bool paused = false;
    };
};

} // namespace kelvane
