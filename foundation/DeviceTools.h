#pragma once
#include "platform/services/Device.h"

namespace kelvane {

// The platform's busy indicator around long operations (cloud saves and loads).
class DeviceTools {
public:
    // A phone or tablet; false on the desktop.
    static constexpr bool isMobileDevice = Device::isMobileDevice;

    // Starts the large spinner, and stops it. Every platform of the game has one (the desktop draws a
    // ring of spokes over the game), so it shows on the desktop too.
    static void StartLoadingIndicator();
    static void StopLoadingIndicator();
};

} // namespace kelvane
