#pragma once
#include "ui/UIController.h"

namespace kelvane {

class Scene;

// The menus of a level's end, opened by the UI controller: the continue offer and the level-failed menu,
// drawn by their own camera over the dimmed field. Build() makes them (and the camera and the overlay)
// in the play scene; the service answers the UI controller's questions about them.
class InLevelMenus final : public UIController::Menus {
public:
    static constexpr float OVERLAY_ALPHA = 0.72f;
    static constexpr float MENU_DEPTH = -2.0f; // world units in front of the play plane

    static void Build(Scene& scene, UIController& ui);

    bool IsSystemMessageOpen() const override;
    void CloseActiveMessage() override;
    bool IsContinueMenuOpen() const override;
    void CloseContinueMenu() override;
    bool CanContinue() const override;
    void OpenContinueMenu() override;
    void OpenLevelFailedMenu() override;
    void OpenLevelClearedMenu(bool isHighscore, int previousHighscore) override;
    void OnPressPauseBackKey(bool gamepadMenuBackButton, bool autoCaptureScreenshot) override;

private:
    // The overlay fades in behind the first menu; a menu following another keeps it as it is.
    static void DimTheField(UIController& ui);
    static void BuildLevelClearedMenu(Scene& scene, UIController& ui, int menuLayer);
    static void BuildPauseMenu(Scene& scene, int menuLayer);
};

} // namespace kelvane
