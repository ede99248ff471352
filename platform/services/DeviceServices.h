#pragma once
#include <cassert>
#include <memory>
#include <type_traits>

#include "platform/services/Analytics.h"
#include "platform/services/BusyIndicator.h"
#include "platform/services/DeviceLocale.h"
#include "platform/services/GameServices.h"
#include "platform/objects/MainThreadQueue.h"
#include "platform/services/ShareSheet.h"
#include "platform/services/UrlOpener.h"
#include "platform/services/Vibrator.h"

namespace kelvane {

// The device services of one run, one slot per service. Every slot always holds a service: a run
// starts with the recording ones (which do nothing but remember what they were asked), and the app
// installs the real back-ends (platform/desktop/DesktopServices.h), a test its fakes. Owned by the
// Runtime (Runtime::services()); at the start of every frame the run delivers the services' queued
// results and advances the busy indicator.
class DeviceServices {
public:
    DeviceServices();
    ~DeviceServices();
    DeviceServices(const DeviceServices&) = delete;
    DeviceServices& operator=(const DeviceServices&) = delete;

    Vibrator& vibrator() { return *m_vibrator; }
    DeviceLocale& locale() { return *m_locale; }
    UrlOpener& urlOpener() { return *m_urlOpener; }
    BusyIndicator& busyIndicator() { return *m_busyIndicator; }
    const BusyIndicator& busyIndicator() const { return *m_busyIndicator; }
    ShareSheet& shareSheet() { return *m_shareSheet; }
    Analytics& analytics() { return *m_analytics; }
    GameServices& gameServices() { return *m_gameServices; }

    // Where services post their answers for the main thread. Services that answer later take it at
    // construction: `services.Install(std::make_unique<LocalGameServices>(storage, services.results()))`.
    MainThreadQueue& results() { return m_results; }

    // Puts `service` into the slot of the interface it implements and returns it, so a test keeps
    // the fake it installed: `auto& vibrator = services.Install(std::make_unique<RecordingVibrator>());`.
    // Install before the first request: answers already queued by the replaced service still arrive.
    template <class S>
    S& Install(std::unique_ptr<S> service)
    {
        assert(service && "install a service, not null");
        S& ref = *service;
        if constexpr (std::is_base_of_v<Vibrator, S>) {
            m_vibrator = std::move(service);
        } else if constexpr (std::is_base_of_v<DeviceLocale, S>) {
            m_locale = std::move(service);
        } else if constexpr (std::is_base_of_v<UrlOpener, S>) {
            m_urlOpener = std::move(service);
        } else if constexpr (std::is_base_of_v<BusyIndicator, S>) {
            m_busyIndicator = std::move(service);
        } else if constexpr (std::is_base_of_v<ShareSheet, S>) {
            m_shareSheet = std::move(service);
        } else if constexpr (std::is_base_of_v<Analytics, S>) {
            m_analytics = std::move(service);
        } else if constexpr (std::is_base_of_v<GameServices, S>) {
            m_gameServices = std::move(service);
        } else {
            static_assert(sizeof(S) == 0, "not a device service");
        }
        return ref;
    }

    // Called by the run at the start of every frame, before the systems' BeginFrame.
    void BeginFrame(double realSeconds);

private:
    // First, so it outlives the services that post to it.
    MainThreadQueue m_results;
    std::unique_ptr<Vibrator> m_vibrator;
    std::unique_ptr<DeviceLocale> m_locale;
    std::unique_ptr<UrlOpener> m_urlOpener;
    std::unique_ptr<BusyIndicator> m_busyIndicator;
    std::unique_ptr<ShareSheet> m_shareSheet;
    std::unique_ptr<Analytics> m_analytics;
    std::unique_ptr<GameServices> m_gameServices;
};

} // namespace kelvane
