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
        // The play scene's start: the screen controller, vibration manager and localization manager.
        void GetSceneServicesReady() override;
    };

    // Into the current run's slots, with the level layout behind the game manager.
    static void Plug();
};

} // namespace kelvane
