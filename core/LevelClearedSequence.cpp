/*
 * Finishes a cleared level in stages: wait for the combo message, wait for flying coins, record
 * the result, then report it and open the menu. The first stage ends either by the message's own
 * callback or by a watchdog, and the shared waiting flag lets just one of them start the save. The
 * sequences hold a reference to the game manager and look it up again after waiting, so they stop
 * quietly if it is gone.
 */
#include "core/LevelClearedSequence.h"

#include "core/Coin.h"
#include "core/GameManager.h"
#include "core/LevelAnalytics.h"
#include "foundation/ServiceSlot.h"
#include "platform/objects/Log.h"
#include "platform/objects/Time.h"
#include "progress/DataManager.h"
#include "progress/GPGManager.h"
#include "progress/SettingsManager.h"

namespace kelvane {

using Links = GameManagerLinks;

void LevelClearedSequence::Run(GameManager& owner, bool comboVisible)
{
    if (!comboVisible) {
        Start(owner);
        return;
    }
    m_waitingForComboMessage = true;
    owner.StartSequence(ComboMessageWatchdog(owner.refAs<GameManager>()));
}

void LevelClearedSequence::OnComboMessageDisappears(GameManager& owner)
{
    if (m_waitingForComboMessage) {
        // Cleared before starting, so that the watchdog finds nothing to do when its time is up
        // and the level is not recorded twice.
        m_waitingForComboMessage = false;
        Start(owner);
    }
}

void LevelClearedSequence::Start(GameManager& owner) { owner.StartSequence(Save(owner.refAs<GameManager>())); }

Sequence LevelClearedSequence::ComboMessageWatchdog(Ref<GameManager> owner)
{
    co_await Seconds(GameManager::LEVEL_CLEARED_COMBO_MESSAGE_TIMEOUT);
    GameManager* manager = owner.get();
    if (manager && manager->m_levelCleared.m_waitingForComboMessage) {
        Log::Warning("[OnLevelCleared] Combo messages still shown 3 s after the clear; saving the result anyway");
        manager->m_levelCleared.m_waitingForComboMessage = false;
        manager->m_levelCleared.Start(*manager);
    }
}

Sequence LevelClearedSequence::Save(Ref<GameManager> owner)
{
    float waited = 0.0f; // seconds of game time
    while (Coin::HasCoinsInFlight()) {
        // Running out of time does not cancel the save; the loop is left and the result is
        // recorded with the coins still in flight. With no coins at the start the loop is skipped
        // without waiting a frame.
        if (waited >= GameManager::LEVEL_CLEARED_COIN_WAIT_TIMEOUT) {
            Log::Error("[OnLevelCleared] Coin wait timed out!");
            break;
        }
        co_await NextFrame();
        GameManager* manager = owner.get();
        if (!manager) {
            co_return;
        }
        waited += manager->time().deltaTime();
    }
    GameManager* manager = owner.get();
    if (!manager) {
        co_return;
    }
    manager->m_levelCleared.m_waiting = false;

    const int worldId = GameManager::CurrentWorldId();
    const int levelId = GameManager::CurrentLevelId();
    const int difficulty = static_cast<int>(SettingsManager::instance()->difficulty());
    Links::UI& ui = Link<Links::UI>();
    // Read after the wait, so the stars and the figures below are those at the moment of saving,
    // not of the clear.
    const int stars = manager->EarnedStars();
    const bool perfect = manager->IsPerfectGame();
    // The level's coins, bricks and best combo, then the clear in the slot of the current difficulty, then
    // the save file written.
    DataManager* data = DataManager::instance();
    const LevelClearResult result =
        data ? data->RecordLevelCleared({worldId, levelId, stars, manager->score(), manager->MaxCombo(), perfect,
                                         manager->coins(), manager->BricksDestroyed()})
             : LevelClearResult{};
    // A clear the save file could not take leaves the level kept, so a kill now still offers it again.
    if (!data || result.saved) {
        // Also reached without a data manager, where the result is just the default one.
        manager->m_resume.End();
    }
    // The event, the menu and the progress report follow even when the save failed. The menu takes
    // its highscore values from the result, so it has to come after the recording.
    LevelAnalytics().LevelComplete(manager->GetCurrentLevelIndex(), worldId, levelId, difficulty, stars, perfect);
    ui.ShowLevelClearedMenu(result.isHighscore, result.previousHighscore);
    GPGManager::instance()->ReportAllProgress({manager->MaxCombo(), manager->BricksDestroyedByLaser(),
                                               manager->CoinsSpawned(), manager->GetCoinsNotPickedUp()});
}

} // namespace kelvane
