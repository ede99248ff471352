/*
 * Forwards the two upgrade achievement calls to the game-services manager, looking up the current
 * game's ids each time one is unlocked.
 */
#include "progress/UpgradeAchievementsLink.h"

#include "progress/GPGManager.h"
#include "progress/GameIds.h"

namespace kelvane {

void UpgradeAchievementsLink::UnlockFirstUpgrade()
{
    GPGManager::instance()->UnlockAchievement(GameIds::Current().achievements.FirstUpgrade);
}

void UpgradeAchievementsLink::UnlockMaximumUpgrade()
{
    GPGManager::instance()->UnlockAchievement(GameIds::Current().achievements.MaximumUpgrade);
}

} // namespace kelvane
