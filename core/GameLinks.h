#pragma once

namespace kelvane {

// Plugs the game's real parts into the seams through which the parts that were built apart reach each
// other: the game manager's Progress (the data manager) and the upgrades' achievements (the game-services
// manager). The saved progress reaches the catalogue, the settings' difficulty and the analytics service
// through its own defaults (ProgressLinks); the game manager plays its sounds on the run's audio
// controller directly.
//
// Called by the app once the run exists, before the first scene; tests call it to play the real
// connections. Parts built later (balls, paddle, layout, UI) plug themselves in the same way.
class GameLinks {
public:
    GameLinks() = delete;

    // Into the current run.
    static void Install();
};

} // namespace kelvane
