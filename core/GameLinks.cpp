#include "core/GameLinks.h"

#include <memory>

#include "core/AudioControllerLink.h"
#include "core/DataManagerLink.h"
#include "core/LevelAnalytics.h"
#include "foundation/ServiceSlot.h"

namespace kelvane {

void GameLinks::Install()
{
    ServiceSlot<GameManagerLinks::Progress>::Set(std::make_shared<DataManagerLink>());
    ServiceSlot<GameManagerLinks::Audio>::Set(std::make_shared<AudioControllerLink>());
    ServiceSlot<GameManagerLinks::Analytics>::Set(std::make_shared<LevelAnalytics>());
}

} // namespace kelvane
