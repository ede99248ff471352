#pragma once
#include <string>

#include "platform/render/Image.h"
#include "platform/objects/System.h"

namespace kelvane {

class Runtime;

// The renderer as the game sees it: each frame's Render draws every enabled camera (by depth) and
// shows the result. Game code reaches it through Graphics::Of(run); a run without a renderer (headless)
// has a do-nothing one, so screenshots there simply fail with a log line.
class Graphics : public System {
public:
    struct Stats {
        int drawCalls = 0;
        int triangles = 0;
        int cameras = 0;
    };

    // Draws the frame into the back buffer without showing it (Render = DrawFrame + present).
    virtual void DrawFrame() {}
    // The last drawn frame, read back from the back buffer (valid until the next present).
    virtual bool ReadFrame(Image& /*out*/) { return false; }
    // The frame of the next Render, written as PNG when it is drawn; false when no renderer runs.
    virtual bool RequestScreenshot(const std::string& /*path*/) { return false; }
    // Makes `image` a texture that materials and sprites show by `name` (a picture held in memory, such
    // as a captured frame); a later call with that name replaces it, null or an empty image removes it.
    virtual void SetImageTexture(const std::string& /*name*/, const Image* /*image*/) {}
    virtual bool available() const { return false; }
    virtual Stats stats() const { return {}; }

    static Graphics& Of(Runtime& run);
};

} // namespace kelvane
