#pragma once
#include "core/GameManagerLinks.h"

namespace kelvane {

// The game manager's and the ball controller's way into the level's interface: each call goes to the
// scene's UI controller. Without one (a test of the rules alone) the stars still follow the three-star rule
// and the speed shown is the ball controller's.
class UIControllerLink final : public GameManagerLinks::UI {
public:
    void UpdateAll() override;
    void UpdateLevel(int worldId, int levelId) override;
    void UpdateLives() override;
    void UpdateScore() override;
    void UpdateCoins() override;
    void UpdateCombo() override;
    void StopActiveCombo() override;
    bool isComboVisible() const override;
    void UpdateSpeed() override;
    void StartUpdatingSpeed() override;
    void StopUpdatingSpeed() override;
    void ShowFloatingScore(const Brick& brick, int points) override;
    void ShowPowerUpText(const MultilanguageString& text, glm::vec3 position,
                         const std::shared_ptr<TextGradientPreset>& gradient) override;
    void CreatePools() override;
    void HideHUD() override;
    void ShowLevelClearedMenu(bool isHighScore, int previousHighScore) override;
    bool CanContinue() const override;
    void ShowContinueMenu() override;
    void ShowLevelFailedMenu() override;
};

} // namespace kelvane
