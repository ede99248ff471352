#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "RunFixture.h"
#include "TestCatalogue.h"
#include "platform/objects/Clock.h"
#include "progress/ProgressLinks.h"
#include "progress/SettingsManager.h"

namespace kelvane::test {

// A run whose progress sees a catalogue of two worlds of ten levels and a hand-driven clock; analytics
// events are recorded. The difficulty is the settings' own (Easy until SetDifficulty).
class RecordFixture : public RunFixture {
protected:
    using Difficulty = SettingsManager::Difficulty;

    struct Event {
        std::string name;
        ProgressLinks::AnalyticsParameters parameters;
    };

    RecordFixture() : RecordFixture(Runtime::Options{}) {}
    explicit RecordFixture(Runtime::Options options) : RunFixture(std::move(options)) { InstallLinks(); }

    // The fixture's catalogue, clock and analytics, in the current run.
    void InstallLinks()
    {
        ProgressLinks& links = ProgressLinks::Current();
        links.catalogue = std::make_shared<TestCatalogue>(std::vector<int>{10, 10});
        links.now = [this] { return ticks; };
        links.sendAnalytics = [this](const std::string& name, const ProgressLinks::AnalyticsParameters& parameters) {
            events.push_back({name, parameters});
        };
    }

    void UseCatalogue(std::vector<int> levelsPerWorld)
    {
        ProgressLinks::Current().catalogue = std::make_shared<TestCatalogue>(std::move(levelsPerWorld));
    }
    // As the settings menu stores it.
    static void SetDifficulty(Difficulty value) { SettingsManager::instance()->SetDifficulty(value); }
    void AdvanceHours(double hours) { ticks += static_cast<std::int64_t>(hours * Clock::TICKS_PER_HOUR); }

    // 2026-03-14 15:09:26 local.
    std::int64_t ticks = 639'090'977'660'000'000;
    std::vector<Event> events;
};

} // namespace kelvane::test
