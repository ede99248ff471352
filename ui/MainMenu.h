#pragma once
#include <functional>
#include <vector>

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "foundation/GameSound.h"
#include "platform/objects/Ref.h"
#include "platform/objects/SequenceScheduler.h"
#include "ui/Menu.h"

namespace kelvane {

class ButtonHandler;
class ButtonInvisible;
class GameObject;
class LensFlare;
class LevelSelectionMenu;
class MainMenuDecor;
class MenuStarField;
class PointerRaycaster2D;
class SpriteRenderer;
class TextRenderer;

// The root menu of the main-menu scene: the title with its sweeping shine and flare, the pulsing start
// message over the decor (paddle, glowing ball, bricks flying over the stars), the buttons, and the
// transitions to and from its sub-menus. A tap on the start area, Return, or the pad's X or Start opens
// level selection. It owns the scene's back key.
//
// The settings, upgrades, power-ups and quit menus are scene data like the level selection; while one is
// not set, its button does nothing but log it. The back key on the main menu opens the quit menu ("Quit the
// game?"); a scene built without one ends the run at once. At the end of each fade-in the rate-us prompt
// opens when the rate data allows it and no system message is open.
class MainMenu : public Cloneable<MainMenu, Menu> {
public:
    static constexpr float LOGO_SHINE_DURATION = 0.6f;  // seconds of game time, one sweep
    static constexpr float LOGO_SHINE_WAITTIME = 2.4f;  // seconds of game time between sweeps
    static constexpr float BACKGROUND_SPEED_DEFAULT = 0.1f;
    static constexpr float BACKGROUND_SPEED_TURBO = 7.5f;
    static constexpr float STARTUP_ANIMATION_DURATION = 1.5f; // seconds, the first fade-in of the scene
    static constexpr glm::vec3 SETTINGS_ICON_ROTATION_VELOCITY{0.0f, 0.0f, -90.0f}; // degrees per second
    static constexpr const char* LayerUI = "UI";
    static constexpr const char* LayerUIMenu = "UI - Menu";

    // Scene data.
    Ref<LevelSelectionMenu> levelSelectionMenu;
    Ref<Menu> settingsMenu;
    Ref<Menu> upgradesMenu;
    Ref<Menu> powerUpsMenu;
    Ref<Menu> quitMenu;
    Ref<ButtonHandler> settingsButton;
    Ref<ButtonHandler> upgradesButton;
    Ref<ButtonHandler> powerUpsButton;
    Ref<ButtonHandler> googlePlayGamesButton;
    Ref<ButtonHandler> leaderboardsButton;
    Ref<ButtonHandler> achievementsButton;
    Ref<ButtonHandler> rateAppButton;
    Ref<GameObject> googlePlayGamesSubcontainer;
    Ref<GameObject> rateAppButtonContainer;
    Ref<SpriteRenderer> rateAppIconGlow;
    Ref<GameObject> upgradesButtonContainer;
    glm::vec4 upgradesButtonColorMorph{1.0f, 0.86f, 0.35f, 1.0f}; // the upgrades button's flash
    Ref<GameObject> settingsIconRotableTransform;
    Ref<GameObject> titleContainer; // the title, its subtitle and shine
    Ref<LensFlare> titleFlare;
    Ref<SpriteRenderer> logoShineSprite;
    std::vector<Ref<TextRenderer>> startMessage;
    std::vector<Ref<SpriteRenderer>> startMessageSprites;
    Ref<SpriteRenderer> ballSubParticle; // the decor ball's halo, pulsing with the start message
    Ref<GameObject> ballParticle;
    Ref<ButtonInvisible> tapToStartButton;
    Ref<SpriteRenderer> overlay;
    Ref<PointerRaycaster2D> raycaster;
    Ref<MenuStarField> background;
    Ref<MainMenuDecor> decor;
    Ref<GameObject> paddleContainer;
    float paddleMovementOffsetY = -7.0f; // local units the paddle starts (and leaves) below its rest
    Ref<GameObject> HUDcontainer;
    Ref<GameObject> gamepadInfoContainer; // what the pad's buttons do here, shown while a pad is connected

    void Awake() override;
    void Start() override;
    void Update() override;
    void RemapReferences(const CloneMap& map) override;

    // Opens level selection (the start area, Return, X, Start); false when refused.
    bool OpenLevelSelection();
    // The scene's back key: a sub-menu closes, else the quit menu opens.
    void OnBackKey();
    // Opens `menu` over the main menu (its fade-in after the main menu's fade-out); refused while the
    // main menu animates, while a sub-menu is open, or without the menu.
    bool OpenSubMenu(Menu* menu, bool enableOverlay, GameSound openSound);
    bool CloseSubMenu(Menu* menu, bool playClickSound, GameSound closeSound);

    Menu* activeMenu() const { return m_activeMenu.get(); }
    bool showRateButton() const { return m_showRateButton; }

private:
    void BindButtons();
    void BuildFaders();
    void SetOverlayMode(bool enableOverlay, bool paddleAway = false);
    void OnFadeInEnd();
    void PlaceStartMessageMarks();
    void StopLoops();
    void ToggleGameServicesSubMenu();
    void RateApp();
    bool AnySubMenuOpen() const;
    static bool IsSystemMessageOpen();
    Sequence StartMessagePulse(bool sceneLoading);
    Sequence LogoShine();
    Sequence RateGlow();
    // The upgrades button flashes and swells briefly once per 1.9 s (game time).
    Sequence UpgradesButtonCallToAction();
    void ResetUpgradesButton();
    void SetUpgradesButtonColor(const glm::vec4& color);
    Sequence HudFadeIn();

    Ref<Menu> m_activeMenu;
    SequenceHandle m_startMessagePulse;
    SequenceHandle m_logoShine;
    SequenceHandle m_rateGlow;
    SequenceHandle m_upgradesButtonFlash;
    glm::vec3 m_upgradesContainerScale{1.0f};
    glm::vec4 m_upgradesButtonColor{1.0f};
    glm::vec3 m_logoShineDefault{0.0f};
    glm::vec3 m_paddleRest{0.0f};
    float m_overlayAlpha = 0.0f;
    int m_layerUI = -1;
    int m_layerUIMenu = -1;
    bool m_showRateButton = false;
    bool m_overlayMode = false;
    // The fade items that run only when a sub-menu covers the main menu with the overlay, and those
    // that run only when it does not (the star speed).
    std::vector<MultiFader::MultiFaderItem*> m_overlayOnItems;
    std::vector<MultiFader::MultiFaderItem*> m_overlayOffItems;
    // The paddle's slide: with the overlay off, and for a sub-menu that fills the screen (the power-ups).
    std::vector<MultiFader::MultiFaderItem*> m_paddleItems;
};

} // namespace kelvane
