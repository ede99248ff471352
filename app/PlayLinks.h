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
    };

    // Into the current run's slots, with the level layout behind the game manager.
    static void Plug();
};

} // namespace kelvane
