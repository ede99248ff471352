/*
 * Forwards the game manager's sound, music and pause calls to the audio controller. Each call
 * looks the controller up afresh and keeps no pointer, so a controller made later is picked up by
 * the next call.
 */
#include "core/AudioControllerLink.h"

#include "core/GameManager.h"
#include "foundation/AudioController.h"

namespace kelvane {
namespace {

// IsInstanced is asked first, so instance() is called only when there is a controller; callers
// skip their work on null.
AudioController* Controller() { return AudioController::IsInstanced() ? AudioController::instance() : nullptr; }

} // namespace

void AudioControllerLink::PlayBallLost()
{
    if (AudioController* audio = Controller()) {
        audio->Play(GameSound::OnBallLost);
    }
}

void AudioControllerLink::PlayLevelStartMusic()
{
    if (AudioController* audio = Controller()) {
        audio->Play(GameMusic::LevelStart, false);
    }
}

void AudioControllerLink::StopMusic()
{
    if (AudioController* audio = Controller()) {
        audio->Play(GameMusic::None, true);
    }
}

void AudioControllerLink::OnGamePause()
{
    if (AudioController* audio = Controller()) {
        // With no game manager the pause is reported as an ordinary one.
        const bool fromApplicationPause =
            GameManager::IsInstanced() && GameManager::instance()->IsApplicationPauseExecution;
        audio->OnPauseGame(fromApplicationPause);
    }
}

void AudioControllerLink::OnGameResume()
{
    if (AudioController* audio = Controller()) {
        audio->OnResumeGame();
    }
}

void AudioControllerLink::PlayDetonateSwitch()
{
    if (AudioController* audio = Controller()) {
        audio->Play(GameSound::OnDetonateSwitch);
    }
}

void AudioControllerLink::PlayBrickExplode()
{
    if (AudioController* audio = Controller()) {
        audio->Play(GameSound::OnBrickExplode);
    }
}

} // namespace kelvane
