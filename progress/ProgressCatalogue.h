#pragma once
#include <optional>
#include <vector>

namespace kelvane {

// The questions the saved progress asks of the level catalogue: which levels exist, in which order,
// and which level comes before another. The data manager answers them from the catalogue it loaded.
// This base class is the empty catalogue (no worlds), so every answer is safe when the catalogue is
// missing or broken.
class ProgressCatalogue {
public:
    // A world id and a level id, both counted from 1.
    struct LevelID {
        int worldId = 0;
        int levelId = 0;
        bool operator==(const LevelID&) const = default;
    };

    virtual ~ProgressCatalogue() = default;

    // Every level, worlds in order and each world's levels in order.
    virtual std::vector<LevelID> GetAllLevels() const { return {}; }
    virtual int GetTotalLevels() const { return 0; }
    virtual bool LevelExists(int /*worldId*/, int /*levelId*/) const { return false; }
    // The first level of the first world; nothing when there is no level.
    virtual std::optional<LevelID> GetFirstLevelID() const { return std::nullopt; }
    // The id of the last world; nothing when there is no world.
    virtual std::optional<int> GetLastWorldID() const { return std::nullopt; }
    // The level before: the one with an id one less in the same world, else the last level of the world
    // with an id one less; nothing at the start of the catalogue or for an unknown world.
    virtual std::optional<LevelID> GetPreviousLevelID(int /*worldId*/, int /*levelId*/) const { return std::nullopt; }
};

} // namespace kelvane
