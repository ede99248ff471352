#pragma once
#include <cstdint>

namespace kelvane {

// One cleared level, as the game manager reports it at the end of the level-cleared sequence.
struct LevelClear {
    // Stars a level can earn; the rule that lights them is the star bar's (StarsBar).
    static constexpr int MAX_STARS = 3;

    int worldId = 0;
    int levelId = 0;
    int stars = 0;
    int score = 0;
    int maxCombo = 0;
    bool isPerfect = false;
    int coins = 0; // coins picked up in the level
    std::int64_t bricksDestroyed = 0;
};

// What recording it answers, for the level-cleared menu.
struct LevelClearResult {
    bool isHighscore = false;  // a replay beat its stored best
    int previousHighscore = 0; // the stored best before a replay; 0 on a first clear
    bool saved = false;
};

} // namespace kelvane
