#pragma once
#include <memory>
#include <optional>
#include <string>

#include "platform/render/Image.h"
#include "platform/objects/Runtime.h"
#include "platform/render/gles/GlRenderer.h"
#include "platform/render/sdl/SdlWindow.h"

namespace kelvane::test {

// The real renderer on an invisible offscreen surface, for render tests:
//
//   surface.Open(*run, 180, 320) -> a reason to skip when this machine cannot draw;
//   surface.Capture() draws the frame and reads it back.
//
// Close() (or the destructor) frees the renderer while the context still exists; a fixture that keeps
// the run alive past the surface destroys the scene's renderers first.
class OffscreenSurface {
public:
    ~OffscreenSurface() { Close(); }

    std::optional<std::string> Open(Runtime& run, int width, int height)
    {
        window = std::make_unique<SdlWindow>(run);
        SdlWindow::Options options;
        options.width = width;
        options.height = height;
        options.offscreen = true;
        if (!window->Open(options)) {
            return "no GL ES 3.0 context can be made here (offscreen video driver)";
        }
        SdlWindow* w = window.get();
        renderer = std::make_unique<GlRenderer>(run, nullptr, [w] { return w->drawableSize(); });
        if (!renderer->Initialize()) {
            return "the GL ES context cannot compile the renderer's shaders";
        }
        return std::nullopt;
    }

    Image Capture()
    {
        renderer->DrawFrame();
        Image image;
        ok = renderer->ReadFrame(image) && ok;
        return image;
    }

    void Close()
    {
        renderer.reset();
        window.reset();
    }

    std::unique_ptr<SdlWindow> window;
    std::unique_ptr<GlRenderer> renderer;
    bool ok = true; // every capture so far was read back
};

} // namespace kelvane::test
