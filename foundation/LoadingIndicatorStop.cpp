/*
 * Starts a sequence that waits for the frame's end and then stops the device's loading indicator.
 */
#include "foundation/LoadingIndicatorStop.h"

#include "foundation/DeviceTools.h"

namespace kelvane {

void LoadingIndicatorStop::Start() { StartSequence(StopAtFrameEnd()); }

Sequence LoadingIndicatorStop::StopAtFrameEnd()
{
    co_await EndOfFrame();
    DeviceTools::StopLoadingIndicator();
}

} // namespace kelvane
