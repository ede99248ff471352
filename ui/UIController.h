#pragma once
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "foundation/MultilanguageString.h"
#include "foundation/Singleton.h"
#include "platform/render/Image.h"
#include "platform/services/Analytics.h"
#include "platform/render/Sprite.h"
#include "platform/text/TextGradient.h"
#include "ui/ComboDisplay.h"
#include "ui/FloatingTexts.h"

namespace kelvane {

class Camera;
class ContinueMenu;
class LevelClearedMenu;
class LevelFailedMenu;
class GameObject;
class MultilanguageFieldFormat;
class SpriteRenderer;
class TextRenderer;

// The play scene's interface hub: score, lives, coins, the level caption, the ball-speed bar, the
// three-star bar and the frame-rate counter; the back key; the end-of-level menus over a dimmed field;
// the floating texts (FloatingTexts) and the combo display (ComboDisplay), which it owns. The game
// manager pushes every change of score, lives, coins and combo into it (through the UI link plugged in
// app/); it reads only the ball speed itself.
class UIController : public Singleton<UIController> {
public:
    static constexpr const char* LAYER_UI = "UI";
    static constexpr const char* LAYER_UI_GAMEPERSPECTIVE = "UI - GamePerspective";
    static constexpr const char* TAG_MENU_CAMERA = "MenuCamera";
    // The stored preference that shows the frame-rate counter (0 off, the default on the desktop; 1 on).
    static constexpr const char* PrefsKey_ShowFPS = "showFPS";
    static constexpr float SPEED_BAR_INACTIVE_WIDTH = 8.0f; // local units: rate 9 fills it

    // What the UI controller cannot do itself: the menus and messages of the level's end and of the pause
    // (plugged in app/ once they exist). The defaults have no menus: nothing is open, nothing opens.
    class Menus {
    public:
        virtual ~Menus() = default;
        virtual bool IsSystemMessageOpen() const { return false; }
        // Closes the topmost system message as its back key would.
        virtual void CloseActiveMessage() {}
        virtual bool IsContinueMenuOpen() const { return false; }
        // The continue menu's close button: the continue is declined.
        virtual void CloseContinueMenu() {}
        // Opens or closes the pause menu (or its settings).
        virtual void OnPressPauseBackKey(bool /*gamepadMenuBackButton*/, bool /*autoCaptureScreenshot*/) {}
        virtual bool CanContinue() const { return false; }
        virtual void OpenContinueMenu() {}
        virtual void OpenLevelFailedMenu() {}
        virtual void OpenLevelClearedMenu(bool /*isHighscore*/, int /*previousHighscore*/) {}
    };

    struct ScoreAnimationParameters {
        float duration = 0.15f;      // seconds of game time
        float fontSizeChange = 1.5f; // the pulse's starting size factor
    };

    // Scene data (InLevelInterface builds them).
    bool enableFPS_display = false;
    // Moved to the screen's top-left corner, top middle and top-right corner when the controller wakes.
    Ref<GameObject> topLeftAnchor;
    Ref<GameObject> topAnchor;
    Ref<GameObject> topRightAnchor;
    // Stretched to the screen's width: the strip behind the indicators and the line under it.
    Ref<SpriteRenderer> strip;
    Ref<SpriteRenderer> topLine;
    Ref<Camera> menuCamera;
    Ref<SpriteRenderer> menuOverlay;
    Ref<ContinueMenu> continueMenu;
    Ref<LevelFailedMenu> levelFailedMenu;
    Ref<LevelClearedMenu> levelClearedMenu;
    Ref<MultilanguageFieldFormat> levelField;
    Ref<TextRenderer> scoreShadowText;
    Ref<TextRenderer> scoreText;
    Ref<TextRenderer> livesText;
    Ref<TextRenderer> fpsText;
    Ref<TextRenderer> coinsText;
    Ref<GameObject> speedContainer;
    float speedContainerOffsetXOnCoin2Digits = 0.2f; // local x
    float coinFontSizeOn3Digits = 5.0f;
    float coinCharSpacingOn3Digits = -3.0f;
    Ref<SpriteRenderer> speedBarActive;
    Ref<SpriteRenderer> speedBarInactive;
    Ref<SpriteRenderer> starsBarActive;
    std::vector<Ref<SpriteRenderer>> stars;
    Sprite starDisabled;
    glm::vec4 starDisabledColor{1.0f, 1.0f, 1.0f, 0.25f};
    float ballSpeedUpdateEventInterval = 1.0f; // seconds of game time
    float fpsUpdateInterval = 0.25f;           // seconds of game time
    ScoreAnimationParameters scoreAnimationParameters;
    FloatingTexts floatingTexts;
    ComboDisplay combo;

    static Menus& menus();

    // From the game manager.
    void UpdateAll();
    void UpdateLevel(int worldId, int levelId);
    void UpdateScore() { UpdateScoreImmediate(); }
    void UpdateScoreImmediate();
    void UpdateLives();
    void UpdateCoins();
    void UpdateCombo() { combo.UpdateCombo(); }
    void StopActiveCombo() { combo.StopActiveCombo(); }
    bool isComboVisible() const { return combo.isComboVisible(); }
    void CreatePools();

    // From the ball controller and the game manager.
    void StartUpdatingSpeed();
    void StopUpdatingSpeed();
    void UpdateSpeed();
    int speedRate() const { return m_speedRate; }
    // A different rate sets the bar (rate 1 empty, 9 full), becomes the play session's shown rate (what
    // the points of a brick multiply by) and raises SpeedChange.
    void SetSpeedRate(int value);
    bool IsMaxSpeed() const { return m_speedRate > 8; }

    int GetStars() const;
    // What the level menus' own events (capture, share, rate) carry: "level_index", "worldId",
    // "levelId", "difficulty", "stars", "perfect" and "maxCombo" of the level being played.
    Analytics::Parameters LevelMenuEventParameters() const;
    bool isStarEnabled(int index) const;
    int score() const { return m_score; }

    void ShowScorePopupText(int points, glm::vec3 position, const std::shared_ptr<TextGradientPreset>& gradient,
                            float brickScale)
    {
        floatingTexts.ShowScorePopupText(*this, points, position, gradient, brickScale);
    }
    void ShowPowerUpText(const MultilanguageString& text, glm::vec3 position,
                         const std::shared_ptr<TextGradientPreset>& gradient)
    {
        floatingTexts.ShowPowerUpText(*this, text, position, gradient);
    }

    void ShowContinueMenu();
    void ShowLevelFailedMenu();
    void ShowLevelClearedMenu(bool isHighscore, int previousHighscore);
    void OnOpenGameOverMenu();
    void OnCloseGameOverMenu();
    void SetMenuOverlayActive(bool active);
    float GetMenuOverlayDefaultAlpha();
    Camera* GetMenuCamera() const;

    // The frame as the player sees it, for sharing (pause menu, level-cleared menu): read back at the end
    // of the frame, or drawn again without the menu cameras (all cameras but those tagged "MenuCamera",
    // or only the main camera, and without the menus' dimming overlay). Where no frame can be read (headless, a driver fault) the capture is
    // cleared and logged: GetScreenshot() then gives null, never a stale or black picture.
    Sequence CaptureScreenshot_ReadPixels();
    Sequence CaptureScreenshot_RenderTexture(bool RENDER_ALL_CAMERAS);
    const Image* GetScreenshot() const { return m_screenshot.empty() ? nullptr : &m_screenshot; }

    // The back key, the pause button (false, true) and the application pause.
    void OnPressBackKey(bool gamepadMenuBackButton, bool autoCaptureScreenshot);

    // Floating texts on screen that a language change re-texts.
    void AddActiveMultilanguageText(TextRenderer& text, const MultilanguageString& string);
    void RemoveActiveMultilanguageText(TextRenderer& text);
    bool finishedPreloading() const { return m_finishedPreloading; }
    // The paddle's x as it last moved, world units (combo messages fly towards it).
    float paddleX() const { return m_paddleX; }
    void SetFinishedPreloading() { m_finishedPreloading = true; }

    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    void OnApplicationPause(bool paused) override;

private:
    void PreAwake();
    void PlaceOnScreen();
    void SetScore(int value);
    void RefreshStarsBar();
    void RefreshFps();
    void OnLocalizationChange();
    void OnPaddleMovePosition(glm::vec3 position) { m_paddleX = position.x; }
    Sequence SpeedRefresh();
    Sequence ScorePulse();

    int m_score = 0;
    int m_speedRate = 0; // the rate the bar draws; 0 before its first
    float m_fpsCacheSum = 0.0f;
    int m_fpsCacheFrames = 0;
    int m_lastFPS = 0;
    float m_fpsElapsed = 0.0f;
    SequenceHandle m_speedRefresh;
    SequenceHandle m_scorePulse;
    float m_scoreDefaultFontSize = 1.0f;
    glm::vec2 m_starsBarActiveSize{0.0f};
    int m_starsEarned = 0; // star icons lit by the last refresh
    float m_menuOverlayDefaultAlpha = 1.0f;
    bool m_preAwaked = false;
    bool m_finishedPreloading = false;
    int m_layerUI = -1;
    int m_layerUIGamePerspective = -1;
    float m_paddleX = 0.0f;
    std::vector<std::pair<Ref<TextRenderer>, MultilanguageString>> m_activeMultilanguageTextList;
    Image m_screenshot;
};

} // namespace kelvane
