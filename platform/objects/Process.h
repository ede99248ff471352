#pragma once

namespace kelvane {

// A run with no window pumps no platform events, so the platform's own signal handlers (which turn
// Ctrl-C and SIGTERM into a quit event) would leave it deaf to them. Called before any platform
// subsystem starts; afterwards the signals end the process as they do any other program.
void UseDefaultSignalHandling();

} // namespace kelvane
