/*
 * Finds a run's renderer, or falls back to NullGraphics, which inherits the do-nothing defaults,
 * so callers need no null check.
 */
#include "platform/render/Graphics.h"

#include "platform/objects/Runtime.h"

namespace kelvane {
namespace {

struct NullGraphics : Graphics {};

} // namespace

Graphics& Graphics::Of(Runtime& run)
{
    if (Graphics* g = run.GetSystem<Graphics>()) {
        return *g;
    }
    return run.Extension<NullGraphics>();
}

} // namespace kelvane
