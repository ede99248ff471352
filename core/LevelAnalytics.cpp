/*
 * Turns the start, completion and failure of a level into events of the analytics service. The
 * three methods share one helper for the common fields, so these have the same names and types in
 * all events, and fetch the service anew on every call.
 */
#include "core/LevelAnalytics.h"

#include <cstdint>

#include "platform/services/Analytics.h"
#include "platform/services/DeviceServices.h"
#include "platform/objects/Runtime.h"

namespace kelvane {
namespace {

using AnalyticsService = kelvane::Analytics;

AnalyticsService::Parameters LevelFields(int worldId, int levelId, int difficulty)
{
    // The braces accept only conversions that lose nothing, so the ints are widened to 64 bits
    // explicitly.
    return {{"worldId", std::int64_t{worldId}}, {"levelId", std::int64_t{levelId}},
            {"difficulty", std::int64_t{difficulty}}};
}

AnalyticsService& Service() { return Runtime::Current().services().analytics(); }

} // namespace

void LevelAnalytics::LevelStart(int levelIndex, int worldId, int levelId, int difficulty)
{
    Service().LevelStart(levelIndex, LevelFields(worldId, levelId, difficulty));
}

void LevelAnalytics::LevelComplete(int levelIndex, int worldId, int levelId, int difficulty, int stars, bool perfect)
{
    AnalyticsService::Parameters parameters = LevelFields(worldId, levelId, difficulty);
    // Completion extends its own copy of the common fields, so the other events stay without these
    // two.
    parameters.push_back({"stars", std::int64_t{stars}});
    parameters.push_back({"perfect", perfect});
    Service().LevelComplete(levelIndex, parameters);
}

void LevelAnalytics::LevelFail(int levelIndex, int worldId, int levelId, int difficulty)
{
    Service().LevelFail(levelIndex, LevelFields(worldId, levelId, difficulty));
}

} // namespace kelvane
