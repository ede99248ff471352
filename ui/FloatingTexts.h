#pragma once
#include <memory>

#include <glm/vec3.hpp>

#include "foundation/MultilanguageString.h"
#include "platform/objects/Ref.h"
#include "platform/objects/Sequence.h"
#include "platform/text/TextGradient.h"

namespace kelvane {

class GameObject;
class TextRenderer;
class UIController;

// The points of a destroyed brick and the name of a caught power-up, floating up and fading where they
// happened. Pooled text objects (sized at level start), animated by TextTweens; owned by the UI controller,
// on whose sequences they run.
class FloatingTexts {
public:
    struct ScorePopupParameters {
        GameObject* templateObject = nullptr; // the score text, pooled
        float fontSizeFor2Digits = 14.0f;     // points below 100
        float fontSizeFor3Digits = 10.0f;     // points 100 to 999
        float animationDuration = 1.0f;       // seconds of game time
        glm::vec3 animationMovement{0.0f, 2.0f, 0.0f};
        float animationStartFontSizeMultiplier = 0.5f;
        float animationEndFontSizeMultiplier = 1.0f;
        float animationSizeBeginT = 0.8f;
        float animationAlphaBeginT = 0.8f;
        float animationToAlpha = 0.0f;
    };
    struct PowerUpAnimationParameters {
        GameObject* templateObject = nullptr; // the power-up name, pooled
        float duration = 1.0f;
        glm::vec3 movement{0.0f, 3.0f, 0.0f};
        float startFontSizeMultiplier = 1.0f;
        float endFontSizeMultiplier = 0.25f;
        float sizeBeginT = 0.7f;
        float alphaBeginT = 0.7f;
        float toAlpha = 0.0f;
    };

    static constexpr int POWER_UP_TEXT_POOL_SIZE = 4;
    static constexpr int SCORE_POPUP_POOL_BASE = 25;
    static constexpr int SCORE_POPUP_POOL_EXPLOSIVE_MAX = 45;
    static constexpr float POPUP_DEPTH = -1.0f; // world z of every floating text

    ScorePopupParameters scorePopupParameters;
    PowerUpAnimationParameters powerUpAnimationParameters;

    // At the controller's creation: the templates' own sizes.
    void ReadDefaults();
    // At level start: the pools, then the preload of both templates.
    void CreatePools(UIController& owner, int explosiveBricks);

    void ShowScorePopupText(UIController& owner, int points, glm::vec3 position,
                            const std::shared_ptr<TextGradientPreset>& gradient, float brickScale);
    void ShowPowerUpText(UIController& owner, const MultilanguageString& text, glm::vec3 position,
                         const std::shared_ptr<TextGradientPreset>& gradient);

    // The size a score popup of `points` starts from, before the brick's scale.
    float ScorePopupFontSize(int points) const;
    float scorePopupDefaultFontSize() const { return m_scorePopupDefaultFontSize; }
    float powerUpTextDefaultFontSize() const { return m_powerUpTextDefaultFontSize; }

private:
    static Sequence Popup(Ref<TextRenderer> text, Ref<UIController> owner, float duration, glm::vec3 movement,
                          float startMultiplier, float endMultiplier, float sizeBeginT, float alphaBeginT,
                          float toAlpha, bool gradient, bool multilingual);
    static Sequence Preload(Ref<GameObject> scorePopup, Ref<GameObject> powerUpText);

    float m_scorePopupDefaultFontSize = 1.0f;
    float m_powerUpTextDefaultFontSize = 1.0f;
};

} // namespace kelvane
