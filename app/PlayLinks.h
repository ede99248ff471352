#pragma once
#include "core/GameManagerLinks.h"
#include "core/LevelLayoutLinks.h"

namespace kelvane {

// The seams this app fills until parts of their own exist: the reload of the play scene for a restart or
// the next level, quitting a level (there is no main menu yet), and the level layout's screen measures
// from the screen controller.
class PlayLinks {
public:
    PlayLinks() = delete;

    class SceneFlow final : public GameManagerLinks::SceneFlow {
    public:
        // The main menu does not exist yet: quitting a level ends the run.
        void LoadDefaultScene() override;
        void ReloadCurrentScene() override;
    };

    class Screen final : public LevelLayoutLinks::Screen {
    public:
        LevelLayoutLinks::ScreenMeasures Measures() const override;
    };

    // Into the current run's slots, with the level layout behind the game manager.
    static void Plug();
};

} // namespace kelvane
