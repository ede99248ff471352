/*
 * Builds a small level catalogue in memory from a list of level counts, so tests can choose the
 * shape of the worlds. World and level numbers start at 1, and finding a level rests on Levels,
 * which answers 0 for a world outside the list.
 */
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "progress/ProgressCatalogue.h"

namespace kelvane::test {

// A catalogue of worlds 1..n with the given number of levels each (as text: PlainCatalogueText).
class TestCatalogue final : public ProgressCatalogue {
public:
    explicit TestCatalogue(std::vector<int> levelsPerWorld) : m_levels(std::move(levelsPerWorld)) {}

    std::vector<LevelID> GetAllLevels() const override
    {
        std::vector<LevelID> all;
        for (int world = 1; world <= WorldCount(); ++world) {
            for (int level = 1; level <= Levels(world); ++level) {
                all.push_back({world, level});
            }
        }
        return all;
    }
    int GetTotalLevels() const override { return static_cast<int>(GetAllLevels().size()); }
    bool LevelExists(int worldId, int levelId) const override { return levelId >= 1 && levelId <= Levels(worldId); }
    std::optional<LevelID> GetFirstLevelID() const override
    {
        return LevelExists(1, 1) ? std::optional<LevelID>(LevelID{1, 1}) : std::nullopt;
    }
    std::optional<int> GetLastWorldID() const override
    {
        return m_levels.empty() ? std::nullopt : std::optional<int>(WorldCount());
    }
    std::optional<LevelID> GetPreviousLevelID(int worldId, int levelId) const override
    {
        if (worldId < 1 || worldId > WorldCount()) {
            return std::nullopt;
        }
        if (LevelExists(worldId, levelId - 1)) {
            return LevelID{worldId, levelId - 1};
        }
        // The first level of a world follows the last one of the world before: with counts {3, 2},
        // level 1 of world 2 gives {1, 3}. World 1 asks for Levels(0), which is 0, so it has no
        // predecessor. An empty world before also ends the search.
        if (Levels(worldId - 1) > 0) {
            return LevelID{worldId - 1, Levels(worldId - 1)};
        }
        return std::nullopt;
    }

private:
    int WorldCount() const { return static_cast<int>(m_levels.size()); }
    int Levels(int worldId) const { return worldId >= 1 && worldId <= WorldCount() ? m_levels[worldId - 1] : 0; }

    std::vector<int> m_levels;
};

} // namespace kelvane::test
