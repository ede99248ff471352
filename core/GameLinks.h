#pragma once

namespace kelvane {

// Plugs the game's real part into the one seam of the lower folders that the game's own parts answer
// without the UI: the upgrades' achievements (the game-services manager with the game's ids). The saved
// progress reaches the catalogue, the settings' difficulty and the analytics service through its own
// defaults (ProgressLinks); the game manager calls the data manager and the audio controller directly.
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
