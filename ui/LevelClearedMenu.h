#pragma once
#include <memory>
#include <vector>

#include <glm/vec3.hpp>

#include "platform/objects/Ref.h"
#include "platform/render/Material.h"
#include "platform/objects/SequenceScheduler.h"
#include "ui/Menu.h"

namespace kelvane {

class ButtonHandler;
class GameObject;
struct Image;
class MultilanguageFieldFormat;
class SpriteRenderer;
class TextRenderer;

// The end of a cleared level: its name, the score, coins and best combo counting up, the earned stars
// flying in one by one, a perfect banner for a perfect game, the new-high-score or best-score line, light
// rays behind a full set of stars; then the sub-menu with next, retry and menu, capture and rate. A capture
// shows the play field as a preview with a share button beside it, in place of the rate button.
class LevelClearedMenu : public Cloneable<LevelClearedMenu, Menu> {
public:
    static constexpr int SCORE_ANIMATION_FRAMES = 65;
    static constexpr int SCORE_ANIMATION_SOUND_SKIP_FRAMES = 2;
    static constexpr float SCORE_POSTANIMATION_WAIT_TIME = 0.25f; // seconds of game time
    static constexpr float STARS_ANIMATION_INTERVAL = 0.45f;
    static constexpr float STAR_SUBANIMATION_START_T = 0.65f;
    static constexpr float STAR_SCALEANIMATION_MULTIPLIER = 2.0f;
    static constexpr float STAR_ANIMATION_POSITION_Z = -7.7f;
    static constexpr float STAR_GLOWALPHA_MAX = 0.5f;
    static constexpr float LIGHT_RAYS_ALPHA = 0.6f;
    static constexpr float PERFECT_DURATION = 1.0f;
    static constexpr float PERFECT_STARS_TINT_DURATION = 0.25f;

    struct Star {
        Ref<SpriteRenderer> starEnabled;
        Ref<SpriteRenderer> starDisabled;
        Ref<SpriteRenderer> starGlow;
        Ref<SpriteRenderer> starPerfectGlow; // the sheen a perfect game lights, through perfectStarGlowMaterial
    };

    // Scene data.
    float lightRaysRotationSpeed = -35.0f; // degrees per second
    Ref<MultilanguageFieldFormat> levelClearedFormat; // arguments: world id, level id
    Ref<MultilanguageFieldFormat> bestScoreFormat;    // argument: the previous high score
    Ref<TextRenderer> scoreText;
    Ref<TextRenderer> newHighscoreText;
    Ref<TextRenderer> perfectText;
    Ref<TextRenderer> coinsText;
    Ref<TextRenderer> maxComboText;
    Ref<SpriteRenderer> lightRays;
    std::vector<Star> stars;
    std::shared_ptr<Material> perfectStarGlowMaterial;
    Ref<GameObject> scoreContainer;
    float scoreContainerPosYOffset_IfNotBestOrHighscore = -0.3f;
    Ref<GameObject> subMenu; // the buttons, faded in at the end of the main animation
    Ref<ButtonHandler> nextButton;
    Ref<ButtonHandler> retryButton;
    Ref<ButtonHandler> menuButton;
    Ref<ButtonHandler> captureScreenshotButton;
    Ref<ButtonHandler> shareScreenshotButton;
    Ref<ButtonHandler> rateAppButton;
    Ref<GameObject> shareScreenshotContainer; // the preview and its share button, while a picture is held
    Ref<SpriteRenderer> screenshotRenderer;   // the preview quad

    // From the UI controller, before the menu is shown.
    void UpdateValues(bool isHighscore, int previousHighscore);
    // Shows the menu; the main animation starts when its fade-in ends.
    void Show();
    // The value a count-up of `target` adds each frame.
    static int CountStep(int target) { return target / SCORE_ANIMATION_FRAMES > 1 ? target / SCORE_ANIMATION_FRAMES : 1; }
    // Counts `text` up to `target` by CountStep a frame, a coin sound every third frame from the first,
    // then waits SCORE_POSTANIMATION_WAIT_TIME; a target of 0 (or less) leaves the text and goes on at once.
    static Sequence CountUp(Ref<TextRenderer> text, int target);
    bool mainAnimationFinished() const { return m_mainAnimationFinished; }

    void Awake() override;
    void Update() override;

private:
    Sequence MainAnimation();
    Sequence StarFlyIn(Star star);
    // The banner's flight, then the stars turn from white to the difficulty's colour and their sheen lights.
    Sequence PerfectAnimation();
    void ShowSubMenu();
    void UpdateRateButton();
    void Capture();
    // The share area with the picture, or hidden without one; the rate button follows.
    void ShowScreenshot(const Image* picture);
    void Share();
    void Rate();
    void SendEvent(const char* name) const;

    bool m_lightRaysTurning = false;
    bool m_perfectGlowScrolling = false;
    bool m_mainAnimationFinished = false;
};

} // namespace kelvane
