/*
 * Sets an UpgradeAchievementsLink as the service behind the upgrades' achievements.
 */
#include "core/GameLinks.h"

#include <memory>

#include "progress/UpgradeAchievementsLink.h"
#include "foundation/ServiceSlot.h"

namespace kelvane {

void GameLinks::Install()
{
    ServiceSlot<Upgrades::Achievements>::Set(std::make_shared<UpgradeAchievementsLink>());
}

} // namespace kelvane
