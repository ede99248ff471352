/*
 * Passes the game manager's achievement unlocks and the end-of-level figures on to the GPGManager
 * instance, looking up the achievement ids in the current GameIds set at the moment of the call.
 */
#include "core/GameServicesLink.h"

#include "progress/GPGManager.h"
#include "progress/GameIds.h"

namespace kelvane {

void GameServicesLink::UnlockAchievement(Achievement achievement)
{
    const GameIds::Achievements& ids = GameIds::Current().achievements;
    switch (achievement) {
    case Achievement::Pyromaniac: GPGManager::instance()->UnlockAchievement(ids.Pyromaniac); break;
    case Achievement::Electrifying: GPGManager::instance()->UnlockAchievement(ids.Electrifying); break;
    }
}

void GameServicesLink::ReportAllProgress(const ClearedLevelReport& level) { GPGManager::instance()->ReportAllProgress(level); }

} // namespace kelvane
