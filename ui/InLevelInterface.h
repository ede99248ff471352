#pragma once
#include <string>

namespace kelvane {

class Scene;
class TemplateLibrary;
class UIController;
class UISharedConfiguration;

// Builds the play scene's interface: the indicator strip along the top of the screen (lives and the level
// on the left, the score over the three-star bar in the middle, the level's coins over the ball-speed bar
// on the right), the combo number, the saved-coins HUD (hidden while playing), the launch hint under the
// paddle, and the templates of the floating texts. Everything is drawn by the game itself (shapes and
// distance-field text) on the "UI" layer.
class InLevelInterface {
public:
    static constexpr const char* SCORE_POPUP_TEMPLATE = "ScorePopupText";
    static constexpr const char* POWER_UP_TEXT_TEMPLATE = "PowerUpText";
    static constexpr const char* COMBO_MESSAGE_TEMPLATE = "ComboMessageText";
    // Text objects are drawn at this scale, so their font sizes read as points of the indicator layout.
    static constexpr float TEXT_SCALE = 0.035f;
    // The strip's height, world units: the space above the ball area's top line.
    static constexpr float STRIP_HEIGHT = 2.0f;

    static void RegisterTemplates(TemplateLibrary& templates);
    static UIController& Build(Scene& scene);
    // The difficulty looks the interface shares (star, star-bar fill, colour), where the scene set none.
    static void FillDifficultyLooks(UISharedConfiguration& shared);
};

} // namespace kelvane
