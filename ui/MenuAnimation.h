#pragma once

namespace kelvane {

// Which way a pose-based menu motion runs: Open and Unhide come from the preset's off-screen pose to
// the menu's own pose; Close and Hide go from the menu's pose to the preset's.
enum class MenuAnimation : int { Open = 0, Close = 1, Hide = 2, Unhide = 3 };

} // namespace kelvane
