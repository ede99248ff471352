/*
 * Gives a run its window, input and renderer on SDL, all sharing the one SdlWindow held in Impl.
 * Open has to succeed first, since the input is handed that window and the renderer swaps and
 * measures it. AddInput and AddRenderer each build a system and start it, and pass it to the run
 * only when that worked; a failed one is destroyed on return.
 */
#include "platform/render/DesktopDisplay.h"

#include "platform/input/sdl/SdlInput.h"
#include "platform/objects/Runtime.h"
#include "platform/render/gles/GlRenderer.h"
#include "platform/render/sdl/SdlWindow.h"

namespace kelvane {

struct DesktopDisplay::Impl {
    explicit Impl(Runtime& run) : window(run) {}
    SdlWindow window;
};

DesktopDisplay::DesktopDisplay(Runtime& run) : m_run(run), m_impl(std::make_unique<Impl>(run)) {}

DesktopDisplay::~DesktopDisplay() = default;

bool DesktopDisplay::Open(const Options& options)
{
    SdlWindow::Options window;
    window.width = options.width;
    window.height = options.height;
    window.offscreen = options.offscreen;
    return m_impl->window.Open(window);
}

const std::string& DesktopDisplay::error() const { return m_impl->window.error(); }

void DesktopDisplay::SwapBuffers() { m_impl->window.SwapBuffers(); }

glm::ivec2 DesktopDisplay::drawableSize() const { return m_impl->window.drawableSize(); }

void DesktopDisplay::KeepScreenAwake(bool awake) { m_impl->window.KeepScreenAwake(awake); }

bool DesktopDisplay::AddInput(const InputInjector::BeforeAdding& beforeAdding)
{
    auto input = std::make_unique<SdlInput>(m_run, &m_impl->window);
    if (!input->Start()) {
        return false;
    }
    if (beforeAdding) {
        beforeAdding(*input);
    }
    m_run.AddSystem<Input>(std::move(input));
    return true;
}

bool DesktopDisplay::AddRenderer()
{
    // The lambdas keep a bare pointer into m_impl, so this display must outlive the renderer it
    // gives to the run.
    SdlWindow* window = &m_impl->window;
    auto renderer = std::make_unique<GlRenderer>(
        m_run, [window] { window->SwapBuffers(); }, [window] { return window->drawableSize(); });
    if (!renderer->Initialize()) {
        return false;
    }
    m_run.AddSystem<Graphics>(std::move(renderer));
    return true;
}

} // namespace kelvane
