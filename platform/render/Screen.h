#pragma once

namespace kelvane {

class Runtime;

// The size of what the run draws into, in pixels (the window's drawable size, which is larger than its
// size in points on high-DPI screens, or the offscreen render's size). Per run; headless runs keep the
// command line's resolution so layout code measures the same screen as the render.
class Screen {
public:
    static constexpr int DEFAULT_WIDTH = 540;
    static constexpr int DEFAULT_HEIGHT = 960;

    static int width();
    static int height();
    static float dpi();
    static bool fullScreen();
    // The window back-end (and tests) set these.
    static void SetSize(Runtime& run, int width, int height);
    static void SetDpi(Runtime& run, float dpi);
    static void SetFullScreenState(Runtime& run, bool fullScreen);

    struct State {
        int width = DEFAULT_WIDTH;
        int height = DEFAULT_HEIGHT;
        float dpi = 96.0f;
        bool fullScreen = false;
    };
};

} // namespace kelvane
