#include "app/PlayLinks.h"

#include <memory>

#include "core/GameManager.h"
#include "core/LevelCameras.h"
#include "core/LevelLayoutService.h"
#include "foundation/LocalizationManager.h"
#include "foundation/ServiceSlot.h"
#include "platform/objects/Runtime.h"
#include "foundation/VibrationManager.h"
#include "play/BallController.h"
#include "foundation/ScreenController.h"
#include "ui/StarsBar.h"

namespace kelvane {

void PlayLinks::SceneFlow::LoadDefaultScene() { Runtime::Current().Quit(); }

void PlayLinks::SceneFlow::ReloadCurrentScene()
{
    Runtime& run = Runtime::Current();
    run.scenes().LoadScene(run.scenes().activeSceneIndex());
}

void PlayLinks::SceneFlow::GetSceneServicesReady()
{
    // Made now rather than at first use: the cameras are fitted before the fly-in, the vibration
    // manager never starts inside a contact callback, and the localization manager's start tells
    // every listener the language.
    ScreenController::instance();
    VibrationManager::instance();
    LocalizationManager::instance();
}

int PlayLinks::LevelIndicators::GetStars() const
{
    if (!GameManager::IsInstanced()) {
        return 0;
    }
    const GameManager& game = *GameManager::instance();
    return StarsBar::EarnedStars(
        StarsBar::FillWidth(game.score(), game.totalBricksBaseScorePoints(), game.totalExplosiveBricksSpawned()));
}

int PlayLinks::LevelIndicators::speedRate() const
{
    return BallController::IsInstanced() ? BallController::instance()->GetSpeedRate() : 1;
}

void PlayLinks::Plug()
{
    ServiceSlot<GameManagerLinks::UI>::Set(std::make_shared<LevelIndicators>());
    ServiceSlot<GameManagerLinks::SceneFlow>::Set(std::make_shared<SceneFlow>());
    LevelCameras::Plug();
    LevelLayoutService::Plug();
}

} // namespace kelvane
