#pragma once
#include "core/GameManagerLinks.h"

namespace kelvane {

// The seams this app fills until parts of their own exist: the reload of the play scene for a restart or
// the next level and quitting a level (there is no main menu yet); and the level's own links (layout,
// screen measures, fly-in cameras).
class PlayLinks {
public:
    PlayLinks() = delete;

    class SceneFlow final : public GameManagerLinks::SceneFlow {
    public:
        // The main menu does not exist yet: quitting a level ends the run.
        void LoadDefaultScene() override;
        void ReloadCurrentScene() override;
    };

    // The one place the app wires the game: every link a lower folder declares gets its implementation
    // from above, in the current run's slots (the game manager's, the balls', the level layout's, the
    // UI's). Called once, before the first scene loads.
    static void Plug();
};

} // namespace kelvane
