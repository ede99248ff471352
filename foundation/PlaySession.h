#pragma once

namespace kelvane {

// What the run-wide services need to know of the level being played. The game manager keeps it
// current (it sets the level before loading the play scene, and marks its own life); the services
// only read it. Per run, so every test starts with world 1, level 1 and no play scene.
struct PlaySession {
    static constexpr int LEVELS_PER_WORLD = 10;

    int currentWorldId = 1; // counted from 1
    int currentLevelId = 1; // counted from 1, within the world
    // True while a play scene's game manager exists.
    bool gameManagerExists = false;
    // The ball speed rate the player is shown (1 to 9): the points of a brick multiply by it and the
    // level background follows it. The in-level interface sets it as its speed bar changes; the game
    // manager starts every level at 1.
    int speedRate = 1;

    // The current level counted across worlds, from 1 (world 2 level 1 is 11).
    int LevelIndex() const { return (currentWorldId - 1) * LEVELS_PER_WORLD + currentLevelId; }

    static PlaySession& Current();
};

} // namespace kelvane
