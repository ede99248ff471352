#pragma once
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "progress/ProgressCatalogue.h"

namespace kelvane::test {

// A catalogue of worlds 1..n with the given number of levels each.
class TestCatalogue final : public ProgressCatalogue {
public:
    explicit TestCatalogue(std::vector<int> levelsPerWorld) : m_levels(std::move(levelsPerWorld)) {}

    // The same worlds as catalogue text the game reads: each level one row of two plain bricks.
    static std::string Text(const std::vector<int>& levelsPerWorld)
    {
        nlohmann::json worlds = nlohmann::json::array();
        for (std::size_t world = 0; world < levelsPerWorld.size(); ++world) {
            nlohmann::json levels = nlohmann::json::array();
            for (int level = 1; level <= levelsPerWorld[world]; ++level) {
                levels.push_back({{"id", level}, {"bricks", {{{"color", "Red"}}}}, {"layout", {{1, 1}}}});
            }
            worlds.push_back({{"id", static_cast<int>(world) + 1}, {"levels", std::move(levels)}});
        }
        return nlohmann::json{{"worlds", std::move(worlds)}}.dump();
    }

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
