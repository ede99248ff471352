#pragma once

namespace kelvane {

class Runtime;

// Puts the desktop back-ends into every device-service slot of the run: SDL rumble, the SDL
// preferred language and link opener, the spinner, the data-folder share sheet, the JSON-lines
// analytics and the local-file game services. Called once by the app, before the first frame.
void InstallDesktopServices(Runtime& run);

} // namespace kelvane
