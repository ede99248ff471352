#pragma once
#include "core/GameManagerLinks.h"

namespace kelvane {

// The game manager's seam this app fills until the scene flow of its own exists: the reload of the play
// scene for a restart or the next level, and quitting a level (there is no main menu yet).
class PlayLinks {
public:
    PlayLinks() = delete;

    class SceneFlow final : public GameManagerLinks::SceneFlow {
    public:
        // The main menu does not exist yet: quitting a level ends the run.
        void LoadDefaultScene() override;
        void ReloadCurrentScene() override;
    };

    // Into the current run's slots.
    static void Plug();
};

} // namespace kelvane
