#include "core/GameLinks.h"

#include <memory>

#include "core/DataManagerLink.h"
#include "progress/UpgradeAchievementsLink.h"
#include "foundation/ServiceSlot.h"

namespace kelvane {

void GameLinks::Install()
{
    ServiceSlot<GameManagerLinks::Progress>::Set(std::make_shared<DataManagerLink>());
    ServiceSlot<Upgrades::Achievements>::Set(std::make_shared<UpgradeAchievementsLink>());
}

} // namespace kelvane
