/*
 * Gives a Runtime its desktop back-ends, one Install call for each. Those that keep files are
 * built on run.storage(), and analytics and game services also share services.results(), the queue
 * they post their answers to.
 */
#include "platform/services/DesktopServices.h"

#include <memory>
#include <optional>

#include "platform/objects/Runtime.h"
#include "platform/services/desktop/FileShareSheet.h"
#include "platform/services/desktop/JsonLinesAnalytics.h"
#include "platform/services/desktop/LocalGameServices.h"
#include "platform/services/desktop/SpinnerBusyIndicator.h"
#include "platform/services/sdl/SdlDeviceLocale.h"
#include "platform/services/sdl/SdlUrlOpener.h"
#include "platform/services/sdl/SdlVibrator.h"

namespace kelvane {

void InstallDesktopServices(Runtime& run)
{
    DeviceServices& services = run.services();
    services.Install(std::make_unique<SdlVibrator>());
    services.Install(std::make_unique<SdlDeviceLocale>());
    services.Install(std::make_unique<SdlUrlOpener>(run.headless()));
    services.Install(std::make_unique<SpinnerBusyIndicator>());
    services.Install(std::make_unique<FileShareSheet>(run.storage()));
    services.Install(std::make_unique<JsonLinesAnalytics>(run.storage(), services.results()));
    // Without a cloud folder the optional stays empty, and LocalGameServices then keeps the saved
    // games in its main storage, beside its other files.
    std::optional<FileStorage> cloud;
    if (!run.options().cloudDir.empty()) {
        cloud.emplace(run.options().cloudDir);
    }
    services.Install(std::make_unique<LocalGameServices>(run.storage(), services.results(), std::move(cloud)));
}

} // namespace kelvane
