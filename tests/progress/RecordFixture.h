#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "RunFixture.h"
#include "TestCatalogue.h"
#include "platform/Clock.h"
#include "progress/ProgressLinks.h"

namespace kelvane::test {

// A run whose progress sees a catalogue of two worlds of ten levels, a hand-driven clock and the
// difficulty in `difficulty`; analytics events are recorded.
class RecordFixture : public RunFixture {
protected:
    struct Event {
        std::string name;
        ProgressLinks::AnalyticsParameters parameters;
    };

    RecordFixture() : RecordFixture(Runtime::Options{}) {}
    explicit RecordFixture(Runtime::Options options) : RunFixture(std::move(options)) { InstallLinks(); }

    // The fixture's catalogue, clock, difficulty and analytics, in the current run.
    void InstallLinks()
    {
        ProgressLinks& links = ProgressLinks::Current();
        links.catalogue = std::make_shared<TestCatalogue>(std::vector<int>{10, 10});
        links.now = [this] { return ticks; };
        links.currentDifficulty = [this] { return difficulty; };
        links.sendAnalytics = [this](const std::string& name, const ProgressLinks::AnalyticsParameters& parameters) {
            events.push_back({name, parameters});
        };
    }

    void UseCatalogue(std::vector<int> levelsPerWorld)
    {
        ProgressLinks::Current().catalogue = std::make_shared<TestCatalogue>(std::move(levelsPerWorld));
    }
    void AdvanceHours(double hours) { ticks += static_cast<std::int64_t>(hours * Clock::TICKS_PER_HOUR); }

    // 2026-03-14 15:09:26 local.
    std::int64_t ticks = 639'090'977'660'000'000;
    int difficulty = 0;
    std::vector<Event> events;
};

} // namespace kelvane::test
