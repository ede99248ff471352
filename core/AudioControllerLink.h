#pragma once
#include "core/GameManagerLinks.h"

namespace kelvane {

// The game manager's sounds and music, played by the run's audio controller. Nothing plays while no
// audio controller has been made (the intro makes it).
class AudioControllerLink final : public GameManagerLinks::Audio {
public:
    void PlayBallLost() override;
    void PlayLevelStartMusic() override;
    void StopMusic() override;
    // The pause of an application sent to the background waits two frames (the game manager says so).
    void OnGamePause() override;
    void OnGameResume() override;
    void PlayDetonateSwitch() override;
    void PlayBrickExplode() override;
};

} // namespace kelvane
