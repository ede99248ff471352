#pragma once

namespace kelvane {

// What the run-wide services need to know of the level being played. The game manager keeps it
// current (it sets the level before loading the play scene, and marks its own life); the services
// only read it. Per run, so every test starts with world 1, level 1 and no play scene.
struct PlaySession {
    int currentWorldId = 1; // counted from 1
    int currentLevelId = 1; // counted from 1, within the world
    // True while a play scene's game manager exists.
    bool gameManagerExists = false;

    static PlaySession& Current();
};

} // namespace kelvane
