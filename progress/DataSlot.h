#pragma once
#include <cstdint>
#include <vector>

#include "progress/ProgressCatalogue.h"
#include "progress/SettingsManager.h"

namespace kelvane {

// The level results of one difficulty: per world, per level, the best stars, score and combo and
// whether any clear was perfect. A level has an entry exactly when it was cleared at least once.
// Entries are only ever appended, and their values only improve.
class DataSlot {
public:
    using LevelID = ProgressCatalogue::LevelID;

    struct Level {
        int id = 0;          // level id within the world
        int stars = 0;       // best stars earned, 0-3
        int highscore = 0;   // best score
        int maxCombo = 0;    // best combo in this level
        bool isPerfect = false; // set once any clear of the level was perfect; never unset
    };

    struct World {
        int id = 0;                // the catalogue's world id
        std::vector<Level> levels; // in order of first clear

        Level* GetLevel(int levelId);
        const Level* GetLevel(int levelId) const;
        // Appends the entry unless one with its id exists (refused with an error line).
        void AddLevel(const Level& level);
    };

    using Difficulty = SettingsManager::Difficulty;

    Difficulty difficulty = Difficulty::Easy; // stored as its number
    std::vector<World> worlds; // in order of first clear

    // The first catalogue level without a result here; (last world id, -1) when every level has one,
    // (0, 0) when the catalogue has no level at all.
    LevelID GetNewestUnplayedLevel() const { return m_newestUnplayedLevel; }
    // Stars of the levels the catalogue has (at most 3 each); with `perfectOnly`, of perfect levels only.
    int GetStarsAcquired(bool perfectOnly) const;
    std::int64_t GetTotalHighscore() const;
    // Every catalogue level has 3 stars (perfect ones with `perfectOnly`); false for an empty catalogue.
    bool AreAllStarsAcquired(bool perfectOnly) const;

    // The world entry; appended new when missing and `createIfNotFound`, else null. Pointers into the
    // slot stay valid until the next entry is appended.
    World* GetWorld(int id, bool createIfNotFound);
    const World* GetWorld(int id) const;
    // The level entry or null; never creates.
    const Level* GetWorldLevel(int worldId, int levelId) const;
    bool IsLevelCleared(int worldId, int levelId) const { return GetWorldLevel(worldId, levelId) != nullptr; }
    // Open when cleared, when it is the first level of the catalogue, or when the level before it is
    // cleared (across the end of the previous world).
    bool IsLevelLocked(int worldId, int levelId) const;

    // Records a clear; called by the game manager on the slot of the current difficulty, right before
    // the save. A replay reports whether `score` beats the stored best (a tie does not) and the stored
    // best; a first clear leaves both outputs as the caller set them.
    void SetLevelCleared(int worldId, int levelId, int stars, int score, int maxCombo, bool isPerfect,
                         bool& isHighscore, int& previousHighscore);

    // After creating or reading the record: recomputes the newest unplayed level.
    void OnAwake();

private:
    void UpdateNewestUnplayedLevel();
    // Calls `visit` for each stored level the catalogue has; logs the others.
    template <class Visit>
    void ForEachKnownLevel(Visit&& visit) const;

    LevelID m_newestUnplayedLevel; // not stored: recomputed on load and after each new first clear
};

} // namespace kelvane
