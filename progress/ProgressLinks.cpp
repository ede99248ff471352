/*
 * Answers the saved progress by trying the slot plugged into the current run first, then a
 * fallback: the device clock for the time, an empty catalogue, the run's own service for
 * analytics. Without a run, an analytics event is dropped.
 */
#include "progress/ProgressLinks.h"

#include "platform/objects/Clock.h"
#include "platform/services/DeviceServices.h"
#include "platform/objects/Runtime.h"

namespace kelvane {

ProgressLinks& ProgressLinks::Current() { return Runtime::Current().Extension<ProgressLinks>(); }

std::int64_t ProgressLinks::Now()
{
    if (Runtime::CurrentOrNull()) {
        if (const auto& now = Current().now) {
            return now();
        }
    }
    return Clock::LocalNowTicks();
}

const ProgressCatalogue& ProgressLinks::Catalogue()
{
    static const ProgressCatalogue empty; // stateless: the answers of a catalogue without worlds
    if (Runtime::CurrentOrNull() && Current().catalogue) {
        // The reference is borrowed from the slot's shared pointer, so it must not be kept past a
        // change of catalogue.
        return *Current().catalogue;
    }
    return empty;
}

void ProgressLinks::SendAnalytics(const std::string& eventName, const AnalyticsParameters& parameters)
{
    if (Runtime::CurrentOrNull()) {
        if (const auto& send = Current().sendAnalytics) {
            send(eventName, parameters);
            return;
        }
        Analytics::Parameters values;
        for (const auto& [name, value] : parameters) {
            values.push_back({name, static_cast<std::int64_t>(value)});
        }
        Runtime::Current().services().analytics().SendCustomEvent(eventName, values);
    }
}

} // namespace kelvane
