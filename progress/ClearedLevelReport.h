#pragma once

namespace kelvane {

// What a cleared level adds to the achievements: the game manager's counters of the level just cleared.
struct ClearedLevelReport {
    int maxCombo = 0;         // the level's highest combo
    int laserKills = 0;       // bricks destroyed by laser beams
    int coinsSpawned = 0;     // coins released in the level
    int coinsNotPickedUp = 0; // of those, coins that were never caught
};

} // namespace kelvane
