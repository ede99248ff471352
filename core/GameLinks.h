#pragma once

namespace kelvane {

// Plugs the game's real parts into the seams through which the parts that were built apart reach each
// other: the game manager's Progress (the data manager) and Audio (the audio controller). The saved
// progress reaches the catalogue, the settings' difficulty and the analytics service through its own
// defaults (ProgressLinks), and the audio controller reads the level being played from the PlaySession
// the game manager keeps.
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
