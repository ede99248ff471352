#include "progress/ProgressLinks.h"

#include "platform/Clock.h"
#include "platform/Runtime.h"

namespace kelvane {
namespace {
constexpr int DIFFICULTY_EASY = 0;
} // namespace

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
        return *Current().catalogue;
    }
    return empty;
}

int ProgressLinks::CurrentDifficulty()
{
    if (Runtime::CurrentOrNull()) {
        if (const auto& difficulty = Current().currentDifficulty) {
            return difficulty();
        }
    }
    return DIFFICULTY_EASY;
}

void ProgressLinks::SendAnalytics(const std::string& eventName, const AnalyticsParameters& parameters)
{
    if (Runtime::CurrentOrNull()) {
        if (const auto& send = Current().sendAnalytics) {
            send(eventName, parameters);
        }
    }
}

} // namespace kelvane
