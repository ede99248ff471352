/*
 * Keeps and evaluates the level results of one difficulty. The entries are matched against the
 * catalogue from ProgressLinks: totals count just the levels it has, and its order decides
 * unlocking and the newest unplayed level. SetLevelCleared adds or improves entries, while the
 * queries leave them unchanged. OnAwake must run once the catalogue is linked, since the newest
 * unplayed level is kept in memory and not worked out on each request.
 */
#include "progress/DataSlot.h"

#include <algorithm>
#include <string>

#include "platform/objects/Log.h"
#include "progress/LevelClear.h"
#include "progress/ProgressLinks.h"

namespace kelvane {
namespace {
constexpr int MAXIMUM_STARS = LevelClear::MAX_STARS;
} // namespace

DataSlot::Level* DataSlot::World::GetLevel(int levelId)
{
    for (Level& level : levels) {
        if (level.id == levelId) {
            return &level;
        }
    }
    return nullptr;
}

const DataSlot::Level* DataSlot::World::GetLevel(int levelId) const
{
    return const_cast<World*>(this)->GetLevel(levelId);
}

void DataSlot::World::AddLevel(const Level& level)
{
    if (GetLevel(level.id)) {
        Log::Error("[AddLevel] ERROR! World:" + std::to_string(id) + " Level:" + std::to_string(level.id) +
                   " already exists.");
        return;
    }
    levels.push_back(level);
}

template <class Visit>
void DataSlot::ForEachKnownLevel(Visit&& visit) const
{
    const ProgressCatalogue& catalogue = ProgressLinks::Catalogue();
    for (const World& world : worlds) {
        for (const Level& level : world.levels) {
            // An entry without a catalogue level is left out of the totals but stays stored.
            if (!catalogue.LevelExists(world.id, level.id)) {
                Log::Warning("[GetStarsAcquired] Warning: Savedata found for level " + std::to_string(world.id) + "-" +
                             std::to_string(level.id) + ", but this level doesn't exist. Ignoring data.");
                continue;
            }
            visit(level);
        }
    }
}

int DataSlot::GetStarsAcquired(bool perfectOnly) const
{
    int stars = 0;
    ForEachKnownLevel([&](const Level& level) {
        if (!perfectOnly || level.isPerfect) {
            // Clamping keeps an odd stored value from skewing the sum: 5 counts as 3, and -1 as 0.
            stars += std::clamp(level.stars, 0, MAXIMUM_STARS);
        }
    });
    return stars;
}

std::int64_t DataSlot::GetTotalHighscore() const
{
    // Sums in 64 bits: two highscores of 2,000,000,000 together already exceed a 32-bit int.
    std::int64_t total = 0;
    ForEachKnownLevel([&](const Level& level) { total += level.highscore; });
    return total;
}

bool DataSlot::AreAllStarsAcquired(bool perfectOnly) const
{
    // With 10 catalogue levels the goal is 30 stars. Because GetStarsAcquired clamps each entry, a
    // stored value above 3 cannot make up for stars missing elsewhere.
    const int totalLevels = ProgressLinks::Catalogue().GetTotalLevels();
    // With no level known there is nothing to have acquired; "all" would reward a broken install.
    return totalLevels > 0 && GetStarsAcquired(perfectOnly) >= MAXIMUM_STARS * totalLevels;
}

DataSlot::World* DataSlot::GetWorld(int id, bool createIfNotFound)
{
    for (World& world : worlds) {
        if (world.id == id) {
            return &world;
        }
    }
    if (!createIfNotFound) {
        return nullptr;
    }
    worlds.push_back(World{id, {}});
    return &worlds.back();
}

// Passing false keeps the shared search from appending, so the const slot is not changed.
const DataSlot::World* DataSlot::GetWorld(int id) const { return const_cast<DataSlot*>(this)->GetWorld(id, false); }

const DataSlot::Level* DataSlot::GetWorldLevel(int worldId, int levelId) const
{
    const World* world = GetWorld(worldId);
    return world ? world->GetLevel(levelId) : nullptr;
}

bool DataSlot::IsLevelLocked(int worldId, int levelId) const
{
    if (IsLevelCleared(worldId, levelId)) {
        return false;
    }
    const ProgressCatalogue& catalogue = ProgressLinks::Catalogue();
    if (catalogue.GetFirstLevelID() == LevelID{worldId, levelId}) {
        return false;
    }
    const auto previous = catalogue.GetPreviousLevelID(worldId, levelId);
    if (!previous) {
        Log::Error("Error! Previous level not found, but this is not the first level of the first world (there must "
                   "be a previous level). worldId:" +
                   std::to_string(worldId) + " levelId:" + std::to_string(levelId));
        return true;
    }
    // With 1-1 cleared and 1-2 not, 1-2 is open and 1-3 is locked.
    return !IsLevelCleared(previous->worldId, previous->levelId);
}

void DataSlot::SetLevelCleared(int worldId, int levelId, int stars, int score, int maxCombo, bool isPerfect,
                               bool& isHighscore, int& previousHighscore)
{
    World* world = GetWorld(worldId, true);
    Level* level = world->GetLevel(levelId);
    if (!level) {
        world->AddLevel(Level{levelId, stars, score, maxCombo, isPerfect});
        // A replay adds no entry and so cannot change which levels are unplayed; just this branch
        // needs the update.
        UpdateNewestUnplayedLevel();
        return;
    }
    // Both outputs must be taken before the best is raised below. With a best of 500, a score of
    // 700 reports true and 500, then stores 700.
    previousHighscore = level->highscore;
    isHighscore = score > level->highscore;
    level->highscore = std::max(level->highscore, score);
    // Each best is raised on its own, so the stored stars, score and combo may come from different
    // runs.
    level->stars = std::max(level->stars, stars);
    level->maxCombo = std::max(level->maxCombo, maxCombo);
    level->isPerfect = level->isPerfect || isPerfect;
}

void DataSlot::OnAwake()
{
    m_newestUnplayedLevel = LevelID{0, 0};
    UpdateNewestUnplayedLevel();
}

void DataSlot::UpdateNewestUnplayedLevel()
{
    const ProgressCatalogue& catalogue = ProgressLinks::Catalogue();
    // Takes the first gap in catalogue order: with 1-1 and 1-3 cleared, the result is 1-2.
    for (const LevelID& id : catalogue.GetAllLevels()) {
        if (!IsLevelCleared(id.worldId, id.levelId)) {
            m_newestUnplayedLevel = id;
            return;
        }
    }
    const auto lastWorld = catalogue.GetLastWorldID();
    m_newestUnplayedLevel = lastWorld ? LevelID{*lastWorld, -1} : LevelID{0, 0};
}

} // namespace kelvane
