#include "core/GameLinks.h"

#include <memory>

#include "core/AudioControllerLink.h"
#include "core/Coin.h"
#include "core/DataManagerLink.h"
#include "core/GameServicesLink.h"
#include "progress/UpgradeAchievementsLink.h"
#include "foundation/ServiceSlot.h"
#include "foundation/ScreenController.h"

namespace kelvane {

namespace {
// The shake of the play scene's main camera; nothing while no screen controller has been made.
class ScreenCameraLink final : public GameManagerLinks::Camera {
public:
    void ShakeCamera() override
    {
        if (ScreenController::IsInstanced()) {
            ScreenController::instance()->ShakeCamera();
        }
    }
};
} // namespace

void GameLinks::Install()
{
    ServiceSlot<GameManagerLinks::Progress>::Set(std::make_shared<DataManagerLink>());
    ServiceSlot<GameManagerLinks::Audio>::Set(std::make_shared<AudioControllerLink>());
    ServiceSlot<GameManagerLinks::Camera>::Set(std::make_shared<ScreenCameraLink>());
    ServiceSlot<GameManagerLinks::Coins>::Set(std::make_shared<Coin::GameManagerLink>());
    ServiceSlot<GameManagerLinks::GameServices>::Set(std::make_shared<GameServicesLink>());
    ServiceSlot<Upgrades::Achievements>::Set(std::make_shared<UpgradeAchievementsLink>());
}

} // namespace kelvane
