#pragma once

namespace kelvane {

class Runtime;

// The application's place in the system: whether it has the focus and whether it is paused (window
// minimised or in the background). The window back-end reports changes; every live component of the
// running scenes hears them through OnApplicationFocus / OnApplicationPause (and the end of the run
// through OnApplicationQuit).
class Application {
public:
    static bool isFocused();
    static bool isPaused();
    // Called by the window back-end; repeats of the current state are ignored.
    static void SetFocused(Runtime& run, bool focused);
    static void SetPaused(Runtime& run, bool paused);
    // Called once by the game's loop when the run was asked to end; every live component hears
    // OnApplicationQuit.
    static void NotifyQuit(Runtime& run);

    struct State {
        bool focused = true;
        bool paused = false;
    };
};

} // namespace kelvane
