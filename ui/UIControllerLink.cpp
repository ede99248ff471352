/*
 * Passes the game's interface calls on to the scene's UI controller. The controller is looked up
 * anew on each call and no pointer is kept, so nothing here has to be reset when a scene goes
 * away. Without a controller the commands do nothing and the combo query answers false. Hiding the
 * HUD and asking whether play can continue bypass that lookup: the first goes to the HUD itself,
 * the second to the controller's static menus.
 */
#include "ui/UIControllerLink.h"

#include "ui/ContinueMenu.h"

#include "core/Brick.h"
#include "progress/BrickColorConfiguration.h"
#include "core/GameManager.h"
#include "foundation/SingletonRegistry.h"
#include "platform/objects/Transform.h"
#include "ui/HUD.h"
#include "ui/UIController.h"

namespace kelvane {
namespace {
// The scene's controller, or null in a scene without one (never made on the way).
UIController* Controller()
{
    // The registered instance is tested first, so the search through live objects runs only when
    // none is registered. A scene that holds a controller not yet registered still gets it through
    // the second test.
    if (UIController::IsInstanced() || !FindLiveObjectsOfType<UIController>().empty()) {
        return UIController::instance();
    }
    return nullptr;
}
} // namespace

void UIControllerLink::UpdateAll()
{
    if (UIController* ui = Controller()) {
        ui->UpdateAll();
    }
}

void UIControllerLink::UpdateLevel(int worldId, int levelId)
{
    if (UIController* ui = Controller()) {
        ui->UpdateLevel(worldId, levelId);
    }
}

void UIControllerLink::UpdateLives()
{
    if (UIController* ui = Controller()) {
        ui->UpdateLives();
    }
}

void UIControllerLink::UpdateScore()
{
    if (UIController* ui = Controller()) {
        ui->UpdateScore();
    }
}

void UIControllerLink::UpdateCoins()
{
    if (UIController* ui = Controller()) {
        ui->UpdateCoins();
    }
}

void UIControllerLink::UpdateCombo()
{
    if (UIController* ui = Controller()) {
        ui->UpdateCombo();
    }
}

void UIControllerLink::StopActiveCombo()
{
    if (UIController* ui = Controller()) {
        ui->StopActiveCombo();
    }
}

bool UIControllerLink::isComboVisible() const
{
    // No controller reads as no visible combo.
    const UIController* ui = Controller();
    return ui && ui->isComboVisible();
}

void UIControllerLink::UpdateSpeed()
{
    if (UIController* ui = Controller()) {
        ui->UpdateSpeed();
    }
}

void UIControllerLink::StartUpdatingSpeed()
{
    if (UIController* ui = Controller()) {
        ui->StartUpdatingSpeed();
    }
}

void UIControllerLink::StopUpdatingSpeed()
{
    if (UIController* ui = Controller()) {
        ui->StopUpdatingSpeed();
    }
}

void UIControllerLink::ShowFloatingScore(const Brick& brick, int points)
{
    UIController* ui = Controller();
    if (!ui) {
        return;
    }
    // A brick without a colour configuration still gets its popup, with a null gradient. The brick
    // is read here and now; only its values and the gradient go on to the controller, not the
    // brick.
    const BrickColorConfiguration* colors = brick.GetColorConfiguration();
    ui->ShowScorePopupText(points, brick.transform().position(), colors ? colors->vertexGradientWrapper() : nullptr,
                           brick.GetDefaultScale());
}

void UIControllerLink::ShowPowerUpText(const MultilanguageString& text, glm::vec3 position,
                                       const std::shared_ptr<TextGradientPreset>& gradient)
{
    if (UIController* ui = Controller()) {
        ui->ShowPowerUpText(text, position, gradient);
    }
}

void UIControllerLink::CreatePools()
{
    if (UIController* ui = Controller()) {
        ui->CreatePools();
    }
}

void UIControllerLink::HideHUD()
{
    // The same guard as in Controller(), applied to the HUD: instance() is reached only when one
    // is registered or live in the scene. It does not ask for a UI controller, so a scene with
    // just a HUD can hide it.
    if (HUD::IsInstanced() || !FindLiveObjectsOfType<HUD>().empty()) {
        HUD::instance()->Hide();
    }
}

void UIControllerLink::ShowLevelClearedMenu(bool isHighScore, int previousHighScore)
{
    if (UIController* ui = Controller()) {
        ui->ShowLevelClearedMenu(isHighScore, previousHighScore);
    }
}

// The answer comes from a static accessor, so it does not depend on a controller being in the
// scene.
bool UIControllerLink::CanContinue() const { return UIController::menus().CanContinue(); }

void UIControllerLink::ShowContinueMenu()
{
    if (UIController* ui = Controller()) {
        ui->ShowContinueMenu();
    }
}

void UIControllerLink::ShowLevelFailedMenu()
{
    if (UIController* ui = Controller()) {
        ui->ShowLevelFailedMenu();
    }
}

} // namespace kelvane
