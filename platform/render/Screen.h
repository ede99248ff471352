#pragma once

namespace kelvane {

class Runtime;

// The size of what the run draws into, in pixels (the window's drawable size, which is larger than its
// size in points on high-DPI screens, or the offscreen render's size). Per run; headless runs keep the
// command line's resolution so layout code measures the same screen as the render.
//
// A scene is laid out for the window's aspect when it starts. A window resized to another aspect while
// the scene lives shows the whole scene in the view: the largest rectangle of the scene's aspect centred
// in the window, with bars beside or above and below it, until the next scene is laid out for the new
// window. width() and height() are the view's, and pointer positions are measured from its bottom-left
// corner, so game code never sees the bars.
class Screen {
public:
    static constexpr int DEFAULT_WIDTH = 540;
    static constexpr int DEFAULT_HEIGHT = 960;

    static int width();
    static int height();
    // The whole window (drawable) and where the view lies in it, in pixels from its bottom-left corner.
    static int windowWidth();
    static int windowHeight();
    static int viewX();
    static int viewY();
    static float dpi();
    static bool fullScreen();
    // The screen is this size, and what is laid out from now on is laid out for it (headless runs, tests).
    static void SetSize(Runtime& run, int width, int height);
    // The window back-end: the drawable is now this size; the current layout keeps its aspect.
    static void SetWindowSize(Runtime& run, int width, int height);
    // A new scene is about to be laid out: it takes the window's aspect, and the view the whole window.
    static void FitLayoutToWindow(Runtime& run);
    static void SetDpi(Runtime& run, float dpi);
    static void SetFullScreenState(Runtime& run, bool fullScreen);

    struct State {
        int windowWidth = DEFAULT_WIDTH;
        int windowHeight = DEFAULT_HEIGHT;
        float layoutAspect = 0.0f; // width over height the scene was laid out for; 0 before any
        int viewX = 0;
        int viewY = 0;
        int width = DEFAULT_WIDTH; // the view's
        int height = DEFAULT_HEIGHT;
        float dpi = 96.0f;
        bool fullScreen = false;
    };
    // The view of a window of `state`'s size for its layout aspect.
    static void PlaceView(State& state);
};

} // namespace kelvane
