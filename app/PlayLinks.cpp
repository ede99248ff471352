#include "app/PlayLinks.h"

#include <memory>

#include "core/GameManager.h"
#include "core/LevelCameras.h"
#include "foundation/LocalizationManager.h"
#include "foundation/SceneLoader.h"
#include "foundation/GamepadController.h"
#include "foundation/ServiceSlot.h"
#include "platform/objects/Runtime.h"
#include "foundation/VibrationManager.h"
#include "play/BallController.h"
#include "play/BallLinks.h"
#include "play/PowerUpLinks.h"
#include "ui/InLevelMenus.h"
#include "ui/PauseSettings.h"
#include "foundation/ScreenController.h"
#include "ui/SystemMessageLinks.h"
#include "ui/UIControllerLink.h"

namespace kelvane {

void PlayLinks::SceneFlow::LoadDefaultScene() { SceneLoader::LoadDefaultScene(); }

void PlayLinks::SceneFlow::ReloadCurrentScene() { SceneLoader::Reload(); }

void PlayLinks::SceneFlow::GetSceneServicesReady()
{
    // Made now rather than at first use: the cameras are fitted before the fly-in, the vibration
    // manager never starts inside a contact callback, and the localization manager's start tells
    // every listener the language.
    ScreenController::instance();
    GamepadController::instance();
    VibrationManager::instance();
    LocalizationManager::instance();
}

void PlayLinks::Plug()
{
    // Lower folders' links answered in the folder above: the balls' and paddle's (play).
    BallLinks::Plug();
    PowerUpLinks::Plug();
    ServiceSlot<GameManagerLinks::UI>::Set(std::make_shared<UIControllerLink>());
    ServiceSlot<UIController::Menus>::Set(std::make_shared<InLevelMenus>());
    PauseSettings::Plug();
    PlugSystemMessages();
    ServiceSlot<GameManagerLinks::SceneFlow>::Set(std::make_shared<SceneFlow>());
}

} // namespace kelvane
