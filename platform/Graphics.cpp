/*
 * Finds the run's graphics service and falls back to an empty extension object when no system
 * provides one.
 */
#include "platform/Graphics.h"

#include "platform/Runtime.h"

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
