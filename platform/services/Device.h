#pragma once

namespace kelvane {

// Facts about the device the game was built for.
struct Device {
    // A phone or tablet (Android); false on the desktop.
#if defined(__ANDROID__)
    static constexpr bool isMobileDevice = true;
#else
    static constexpr bool isMobileDevice = false;
#endif
};

} // namespace kelvane
