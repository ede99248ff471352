#include "platform/render/Screen.h"

#include "platform/objects/Runtime.h"

namespace kelvane {
namespace {

const Screen::State& Current()
{
    static const Screen::State none{};
    Runtime* run = Runtime::CurrentOrNull();
    return run ? run->Extension<Screen::State>() : none;
}

} // namespace

int Screen::width() { return Current().width; }
int Screen::height() { return Current().height; }
float Screen::dpi() { return Current().dpi; }
bool Screen::fullScreen() { return Current().fullScreen; }

void Screen::SetSize(Runtime& run, int width, int height)
{
    State& state = run.Extension<State>();
    state.width = width < 1 ? 1 : width;
    state.height = height < 1 ? 1 : height;
}

void Screen::SetDpi(Runtime& run, float dpi) { run.Extension<State>().dpi = dpi > 0.0f ? dpi : 96.0f; }
void Screen::SetFullScreenState(Runtime& run, bool fullScreen) { run.Extension<State>().fullScreen = fullScreen; }

} // namespace kelvane
