/*
 * Keeps each run's window size and layout aspect, and works out from them the view, the part of
 * the window the scene is drawn into. The size setters store at least one pixel each way in the
 * run's State and then call PlaceView, which sets the view afresh; the getters read the current
 * run's State. SetSize and FitLayoutToWindow take the window's aspect as the layout's, while
 * SetWindowSize leaves the layout's alone.
 */
#include "platform/render/Screen.h"

#include <algorithm>
#include <cmath>

#include "platform/objects/Runtime.h"

namespace kelvane {
namespace {

const Screen::State& Current()
{
    // With no current run the getters answer from the defaults.
    static const Screen::State none{};
    Runtime* run = Runtime::CurrentOrNull();
    return run ? run->Extension<Screen::State>() : none;
}

constexpr float SAME_ASPECT = 0.002f; // relative difference a rounding of the window's size can make

} // namespace

int Screen::width() { return Current().width; }
int Screen::height() { return Current().height; }
int Screen::windowWidth() { return Current().windowWidth; }
int Screen::windowHeight() { return Current().windowHeight; }
int Screen::viewX() { return Current().viewX; }
int Screen::viewY() { return Current().viewY; }
float Screen::dpi() { return Current().dpi; }
bool Screen::fullScreen() { return Current().fullScreen; }

void Screen::PlaceView(State& state)
{
    const int w = state.windowWidth;
    const int h = state.windowHeight;
    const float window = static_cast<float>(w) / static_cast<float>(h);
    const float layout = state.layoutAspect;
    state.viewX = 0;
    state.viewY = 0;
    state.width = w;
    state.height = h;
    // An aspect of 0 means nothing is laid out yet: the view stays the whole window.
    if (layout <= 0.0f || std::abs(window - layout) <= SAME_ASPECT * layout) {
        return;
    }
    if (window > layout) {
        // Wider than the layout: bars left and right.
        state.width = std::max(1, static_cast<int>(std::lround(static_cast<float>(h) * layout)));
        // A 1000 x 500 window with a layout aspect of 0.5 gets a view 250 wide at x 375.
        state.viewX = (w - state.width) / 2;
    } else {
        state.height = std::max(1, static_cast<int>(std::lround(static_cast<float>(w) / layout)));
        state.viewY = (h - state.height) / 2;
    }
}

void Screen::SetSize(Runtime& run, int width, int height)
{
    State& state = run.Extension<State>();
    // PlaceView divides by the height, so zero must not reach it.
    state.windowWidth = width < 1 ? 1 : width;
    state.windowHeight = height < 1 ? 1 : height;
    state.layoutAspect = static_cast<float>(state.windowWidth) / static_cast<float>(state.windowHeight);
    PlaceView(state);
}

void Screen::SetWindowSize(Runtime& run, int width, int height)
{
    State& state = run.Extension<State>();
    state.windowWidth = width < 1 ? 1 : width;
    state.windowHeight = height < 1 ? 1 : height;
    PlaceView(state);
}

void Screen::FitLayoutToWindow(Runtime& run)
{
    State& state = run.Extension<State>();
    state.layoutAspect = static_cast<float>(state.windowWidth) / static_cast<float>(state.windowHeight);
    PlaceView(state);
}

void Screen::SetDpi(Runtime& run, float dpi) { run.Extension<State>().dpi = dpi > 0.0f ? dpi : 96.0f; }
void Screen::SetFullScreenState(Runtime& run, bool fullScreen) { run.Extension<State>().fullScreen = fullScreen; }

} // namespace kelvane
