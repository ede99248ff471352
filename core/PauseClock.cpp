/*
 * Flips a level between paused and running and decides how time comes back. Toggle stops any
 * restore still under way, then either freezes the clock or gives time back, at once or through
 * RestoreTimeScale, which raises the scale frame by frame. m_timesPaused counts the resumes and
 * shortens each restore.
 */
#include "core/PauseClock.h"

#include "core/GameManager.h"
#include "foundation/AudioController.h"
#include "foundation/ServiceSlot.h"
#include "platform/objects/Time.h"

namespace kelvane {

using Links = GameManagerLinks;

void PauseClock::Toggle(GameManager& owner)
{
    m_paused = !m_paused;
    // A restore left running would keep raising the time scale during the new pause.
    if (m_restoreTimeScale) {
        owner.StopSequence(m_restoreTimeScale);
        m_restoreTimeScale = {};
    }
    Time& clock = owner.time();
    if (m_paused) {
        clock.SetSleepTimeout(GameManager::SLEEP_TIMEOUT_WHEN_PAUSED);
        clock.SetTimeScale(0.0f);
        if (AudioController::IsInstanced()) {
            // An application sent to the background pauses its sounds two frames later.
            AudioController::instance()->OnPauseGame(owner.IsApplicationPauseExecution);
        }
        return;
    }
    clock.SetSleepTimeout(-1);
    if (AudioController::IsInstanced()) {
        AudioController::instance()->OnResumeGame();
    }
    const bool restore = Link<Links::Balls>().HasActiveBalls() &&
                         m_timesPaused < GameManager::TIMES_PAUSED_UNTIL_RESTORE_TIMESCALE_DISABLED;
    // Raised before the sequence starts, so the first resume already counts as 1 and takes 1.4
    // seconds; halfway, after 0.7, time runs at half speed. Resumes without active balls count
    // too.
    m_timesPaused += 1;
    if (restore) {
        m_restoreTimeScale = owner.StartSequence(RestoreTimeScale(owner.refAs<GameManager>()));
    } else {
        clock.SetTimeScale(1.0f);
    }
}

// Resume n restores over 1.5 - 0.1 n seconds of real time; the duration is read afresh every frame.
Sequence PauseClock::RestoreTimeScale(Ref<GameManager> owner)
{
    float elapsed = 0.0f;
    while (GameManager* manager = owner.get()) {
        PauseClock& pause = manager->m_pauseClock;
        const float duration = pause.m_timesPaused < GameManager::TIMES_PAUSED_UNTIL_RESTORE_TIMESCALE_DISABLED
                                   ? GameManager::UNPAUSE_RESTORE_TIMESCALE_DURATION -
                                         GameManager::UNPAUSE_RESTORE_TIMESCALE_STEP * static_cast<float>(pause.m_timesPaused)
                                   : 0.0f;
        Time& clock = manager->time();
        // Tested before the division below, so a duration of 0 gives full speed without dividing
        // by it.
        if (elapsed >= duration) {
            clock.SetTimeScale(1.0f);
            pause.m_restoreTimeScale = {};
            co_return;
        }
        clock.SetTimeScale(elapsed / duration);
        co_await NextFrame();
        // Real time, since scaled time stands still at scale 0 and the restore would never
        // advance.
        elapsed += clock.unscaledDeltaTime();
    }
}

} // namespace kelvane
