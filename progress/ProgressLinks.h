#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "progress/ProgressCatalogue.h"

namespace kelvane {

// The parts of the game the saved progress calls into, per run. Each slot starts with a working
// default (the device's clock, the empty catalogue, nothing to report), so nothing is ever null;
// the real parts plug theirs in at start-up, tests plug in their own.
//
//   ProgressLinks::Current().now = [&] { return fakeTicks; };
class ProgressLinks {
public:
    using AnalyticsParameters = std::vector<std::pair<std::string, int>>;

    // The catalogue the record consults (the data manager installs the one it loaded).
    std::shared_ptr<const ProgressCatalogue> catalogue = std::make_shared<ProgressCatalogue>();
    // Local date-time now, in ticks of 100 ns since 0001-01-01. Unset, the device's clock.
    std::function<std::int64_t()> now;
    // A custom analytics event with integer parameters. Unset, the run's analytics service.
    std::function<void(const std::string& eventName, const AnalyticsParameters& parameters)> sendAnalytics;
    // Back to the main menu, so every screen is rebuilt. Unset, the main menu scene is loaded directly.
    std::function<void()> loadDefaultScene;

    // The links of the current run.
    static ProgressLinks& Current();

    // The slots read with their defaults; safe to call with no run alive (the device's clock, the
    // empty catalogue).
    static std::int64_t Now();
    static const ProgressCatalogue& Catalogue();
    static void SendAnalytics(const std::string& eventName, const AnalyticsParameters& parameters);
};

} // namespace kelvane
