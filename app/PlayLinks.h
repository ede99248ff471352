#pragma once
#include "core/GameManagerLinks.h"

namespace kelvane {

// The seams this app fills: scene flow (quitting a level goes to the main menu through the loader; a
// restart or the next level reloads the play scene directly), the in-level UI, and the level's own links
// (layout, screen measures, fly-in cameras).
class PlayLinks {
public:
    PlayLinks() = delete;

    class SceneFlow final : public GameManagerLinks::SceneFlow {
    public:
        void LoadDefaultScene() override;
        void ReloadCurrentScene() override;
        // The play scene's start: the screen controller, vibration manager and localization manager.
        void GetSceneServicesReady() override;
    };

    // The one place the app wires the game: every link a lower folder declares gets its implementation
    // from above, in the current run's slots (the game manager's, the balls', the level layout's, the
    // UI's). Called once, before the first scene loads.
    static void Plug();
};

} // namespace kelvane
