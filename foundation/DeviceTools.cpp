/*
 * Passes the start and stop of the spinner to the current run's busy indicator; no state is kept
 * here.
 */
#include "foundation/DeviceTools.h"

#include "platform/services/BusyIndicator.h"
#include "platform/objects/Runtime.h"

namespace kelvane {

void DeviceTools::StartLoadingIndicator() { Runtime::Current().services().busyIndicator().Start(BusyIndicator::Style::Large); }

void DeviceTools::StopLoadingIndicator() { Runtime::Current().services().busyIndicator().Stop(); }

} // namespace kelvane
