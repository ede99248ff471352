/*
 * Drives the title screen and the passage between it and its sub-menus. Awake wakes the sub-menus,
 * binds the buttons and builds the fades; Start plays the opening fade, and OnFadeInEnd starts the
 * idle effects each time the menu is back. m_activeMenu names the menu that has the focus, which
 * is this one when no sub-menu is open. It changes in the fade-out callbacks, so during a fade-out
 * it still names the menu being left. OpenSubMenu fades this menu out and the sub-menu in, and
 * CloseSubMenu does the reverse.
 */
#include "ui/MainMenu.h"

#include <cmath>

#include <glm/gtc/quaternion.hpp>

#include "foundation/AudioController.h"
#include "foundation/CameraTools.h"
#include "foundation/GamepadController.h"
#include "foundation/DeviceTools.h"
#include "foundation/ScreenController.h"
#include "foundation/Tools.h"
#include "platform/input/Input.h"
#include "platform/input/PointerRaycaster2D.h"
#include "platform/objects/GameObject.h"
#include "platform/objects/Log.h"
#include "platform/objects/Runtime.h"
#include "platform/objects/Scene.h"
#include "platform/objects/TagsAndLayers.h"
#include "platform/objects/Time.h"
#include "platform/objects/Transform.h"
#include "platform/render/LensFlare.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/services/Analytics.h"
#include "platform/text/TextRenderer.h"
#include "progress/DataManager.h"
#include "progress/GPGManager.h"
#include "ui/AnimationTools.h"
#include "ui/ButtonHandler.h"
#include "ui/ButtonInvisible.h"
#include "ui/HUD.h"
#include "ui/LevelSelectionMenu.h"
#include "ui/MainMenuDecor.h"
#include "ui/MenuStarField.h"
#include "ui/MultiFaderItems.h"
#include "ui/QuitMenu.h"
#include "ui/LevelResumeMessage.h"
#include "ui/RateUsMessage.h"
#include "ui/SystemMessageController.h"
#include "ui/UpgradesMenu.h"

namespace kelvane {
namespace {
// An alpha of 0.5 raised to this power is about 0.06, so the bricks are almost invisible at the
// middle of a fade.
constexpr float BRICK_FADE_ALPHA_EXPONENT = 4.0f;

// The profile's button went down this frame on an active pad.
bool Pad(GamepadProfile::Button button) { return GamepadController::GamepadActive() && GamepadController::ButtonDown(button); }
} // namespace

void MainMenu::Awake()
{
    DataManager& data = *DataManager::instance();
    // Read once here and kept: the layout below, the glow's fade item and the glow loop all follow
    // this one answer, so they cannot disagree while the menu lives.
    m_showRateButton = data.saveData().IsRateRequiredLevelCleared();
    if (!m_showRateButton) {
        if (GameObject* rate = rateAppButtonContainer.get()) {
            rate->SetActive(false);
        }
        if (SpriteRenderer* glow = rateAppIconGlow.get()) {
            glow->gameObject().SetActive(false);
        }
        // Alone on its row, the game-services button takes the middle.
        if (ButtonHandler* services = googlePlayGamesButton.get()) {
            glm::vec3 position = services->transform().localPosition();
            position.x = 0.0f;
            services->transform().SetLocalPosition(position);
            services->Reset();
        }
    }
    // Set explicitly, so the menu does not depend on the scale that an earlier scene left behind.
    time().SetTimeScale(1.0f);
    m_activeMenu = refAs<Menu>();

    const TagsAndLayers& layers = runtime().tagsAndLayers();
    m_layerUI = layers.FindLayer(LayerUI);
    if (m_layerUI < 0) {
        Log::Error("Error: Layer 'UI' not found.");
    }
    m_layerUIMenu = layers.FindLayer(LayerUIMenu);
    if (m_layerUIMenu < 0) {
        Log::Error("Error: Layer 'UI - Menu' not found.");
    }
    if (SpriteRenderer* dim = overlay.get()) {
        // The scene's alpha is the full strength of the dimming. It is kept before any fade
        // changes it, and BuildFaders uses it as the end value.
        m_overlayAlpha = dim->color.a;
        dim->gameObject().SetActive(false);
    }
    if (SpriteRenderer* shine = logoShineSprite.get()) {
        m_logoShineDefault = shine->transform().localPosition();
    }
    if (GameObject* paddle = paddleContainer.get()) {
        // Must be recorded before BuildFaders, which measures the paddle's hidden position from
        // it, and before Start moves the paddle there.
        m_paddleRest = paddle->transform().localPosition();
    }
    if (GameObject* upgrades = upgradesButtonContainer.get()) {
        m_upgradesContainerScale = upgrades->transform().localScale();
    }
    if (ButtonHandler* upgrades = upgradesButton.get()) {
        // Taken before the call-to-action flash can tint the button, so ResetUpgradesButton has
        // the true colour to return to.
        m_upgradesButtonColor = upgrades->rendererColor();
    }
    // Each sub-menu wakes now, while the scene loads, rather than on its first opening (a hitch then);
    // level selection also dresses the backdrop for the newest playable world.
    for (Menu* sub : {settingsMenu.get(), static_cast<Menu*>(levelSelectionMenu.get()), powerUpsMenu.get(), upgradesMenu.get()}) {
        if (sub) {
            // Switched off first, so that switching on is a real change even for a sub-menu the
            // scene left active. It must end inactive, because OpenSubMenu refuses to open
            // anything while level selection or settings is active.
            sub->gameObject().SetActive(false);
            sub->gameObject().SetActive(true);
            sub->gameObject().SetActive(false);
        }
    }
    BindButtons();
    // Needs the rest position, the overlay alpha and the rate flag gathered above.
    BuildFaders();
    m_navigationData = std::make_unique<NavigationData>();
    std::vector<ButtonHandler*> row;
    for (const Ref<ButtonHandler>& button : {settingsButton, upgradesButton, powerUpsButton}) {
        // A button missing from the scene is skipped, so the row closes up without a gap.
        if (ButtonHandler* handler = button.get()) {
            row.push_back(handler);
        }
    }
    m_navigationData->Add(row);
}

void MainMenu::BindButtons()
{
    Ref<MainMenu> self = refAs<MainMenu>();
    // Skips buttons the scene does not have. The menu is held as a Ref and looked up at click
    // time, so a click after the menu is gone does nothing, and each action receives a menu that
    // exists.
    auto bind = [self](const Ref<ButtonHandler>& button, std::function<void(MainMenu&)> action) {
        if (ButtonHandler* handler = button.get()) {
            handler->SetOnClickCallback([self, action] {
                if (MainMenu* menu = self.get()) {
                    action(*menu);
                }
            });
        }
    };
    if (ButtonInvisible* start = tapToStartButton.get()) {
        start->SetOnClickCallback([self] {
            if (MainMenu* menu = self.get()) {
                menu->OpenLevelSelection();
            }
        });
    }
    if (LevelSelectionMenu* levels = levelSelectionMenu.get()) {
        bind(levels->backButton, [](MainMenu& menu) {
            menu.CloseSubMenu(menu.levelSelectionMenu.get(), false, GameSound::OnOpenLevelSelectionMenu);
        });
    }
    bind(settingsButton, [](MainMenu& menu) { menu.OpenSubMenu(menu.settingsMenu.get(), true, GameSound::None); });
    bind(upgradesButton, [](MainMenu& menu) {
        menu.OpenSubMenu(menu.upgradesMenu.get(), false, GameSound::OnOpenLevelSelectionMenu);
    });
    bind(powerUpsButton, [](MainMenu& menu) { menu.OpenSubMenu(menu.powerUpsMenu.get(), true, GameSound::None); });
    bind(rateAppButton, [](MainMenu& menu) { menu.RateApp(); });
    // The quit menu is held as a plain Menu, so the cast finds out whether it offers a back-button
    // callback; if it is absent or of another type, nothing is bound.
    if (auto* quit = dynamic_cast<QuitMenu*>(quitMenu.get())) {
        quit->SetBackButtonCallback([self] {
            if (MainMenu* menu = self.get()) {
                menu->CloseSubMenu(menu->quitMenu.get(), true, GameSound::None);
            }
        });
    }
    bind(googlePlayGamesButton, [](MainMenu& menu) { menu.ToggleGameServicesSubMenu(); });
    bind(leaderboardsButton, [](MainMenu&) { GPGManager::instance()->ShowLeaderboardUI(); });
    bind(achievementsButton, [](MainMenu&) { GPGManager::instance()->ShowAchievementsUI(); });
}

void MainMenu::BuildFaders()
{
    SetupFadeAnimations();
    using Activation = MultiFader::ActivationSetting;
    if (MenuStarField* stars = background.get()) {
        using Direction = MultiFaderItem_BackgroundScrollerSpeed::ScrollingDirection;
        // Fading in slows the backdrop from turbo in the negative direction to its default speed,
        // and fading out speeds it up to positive turbo.
        auto& in = static_cast<MultiFaderItem&>(*m_fadeIn->items().emplace_back(MultiFaderItem_BackgroundScrollerSpeed::For(
            *stars, -BACKGROUND_SPEED_TURBO, BACKGROUND_SPEED_DEFAULT, Direction::Vertical, Direction::Vertical,
            Activation::None)));
        auto& out = static_cast<MultiFaderItem&>(*m_fadeOut->items().emplace_back(MultiFaderItem_BackgroundScrollerSpeed::For(
            *stars, BACKGROUND_SPEED_DEFAULT, BACKGROUND_SPEED_TURBO, Direction::Vertical, Direction::Vertical,
            Activation::None)));
        // These lists borrow items that the faders own, so an item must not be removed from its
        // fader while SetOverlayMode can still reach it.
        m_overlayOffItems.push_back(&in);
        m_overlayOffItems.push_back(&out);
    }
    if (GameObject* paddle = paddleContainer.get()) {
        // Start places the paddle at this same point, so the opening fade begins without a jump.
        const glm::vec3 away = m_paddleRest + glm::vec3(0.0f, paddleMovementOffsetY, 0.0f);
        using Smooth = MultiFaderItem_TransformMove::SmoothType;
        m_paddleItems.push_back(
            &m_fadeIn->Add<MultiFaderItem_TransformMove>(paddle->transform(), away, m_paddleRest, Smooth::Sin, Activation::None));
        m_paddleItems.push_back(
            &m_fadeOut->Add<MultiFaderItem_TransformMove>(paddle->transform(), m_paddleRest, away, Smooth::Cos, Activation::None));
    }
    if (GameObject* ball = ballParticle.get()) {
        // Read before any fade runs, since a fade-out leaves the scale at zero and that would then
        // be taken as the full size.
        const glm::vec3 scale = ball->transform().localScale();
        m_fadeIn->Add<MultiFaderItem_TransformScale>(ball->transform(), glm::vec3(0.0f), scale, Activation::ActivateOnBegin);
        m_fadeOut->Add<MultiFaderItem_TransformScale>(ball->transform(), scale, glm::vec3(0.0f), Activation::DeactivateOnEnd);
    }
    if (MainMenuDecor* bricks = decor.get()) {
        // The bricks come in late and go early, so none shows through a half-faded button.
        m_fadeIn->Add<MultiFaderItem_MaterialColor>(bricks->brickMaterial(), "_Color", 0.0f, 1.0f, Activation::None)
            .alphaExponent = BRICK_FADE_ALPHA_EXPONENT;
        m_fadeOut->Add<MultiFaderItem_MaterialColor>(bricks->brickMaterial(), "_Color", 1.0f, 0.0f, Activation::None)
            .alphaExponent = BRICK_FADE_ALPHA_EXPONENT;
    }
    if (SpriteRenderer* dim = overlay.get()) {
        // Runs opposite to the menu's own fade: the dimming clears as the menu comes in and builds
        // up as it goes out, staying on beneath an open sub-menu.
        m_overlayOnItems.push_back(&m_fadeIn->Add<MultiFaderItem_SpriteRenderer>(*dim, m_overlayAlpha, 0.0f,
                                                                                  Activation::DeactivateOnEnd));
        m_overlayOnItems.push_back(&m_fadeOut->Add<MultiFaderItem_SpriteRenderer>(*dim, 0.0f, m_overlayAlpha,
                                                                                   Activation::ActivateOnBegin));
    }
    if (SpriteRenderer* glow = rateAppIconGlow.get(); glow && m_showRateButton) {
        // Just the fade-out needs an item, because on the way back OnFadeInEnd starts RateGlow,
        // which takes over the glow.
        m_fadeOut->Add<MultiFaderItem_SpriteRenderer>(*glow, glow->color.a, 0.0f, Activation::None);
    }
    // The opening fade-in happens without an overlay, so the paddle and the backdrop must be
    // enabled for it and the dimming disabled.
    SetOverlayMode(false);
}

void MainMenu::SetOverlayMode(bool enableOverlay, bool paddleAway)
{
    for (MultiFaderItem* item : m_paddleItems) {
        // Without an overlay the paddle moves; with one it stays, unless paddleAway asks for it to
        // go. The flags hold until the next call, so the fade-in after closing a sub-menu brings
        // back exactly what its opening took away.
        item->enabled = !enableOverlay || paddleAway;
    }
    m_overlayMode = enableOverlay;
    for (MultiFaderItem* item : m_overlayOnItems) {
        item->enabled = enableOverlay;
    }
    for (MultiFaderItem* item : m_overlayOffItems) {
        item->enabled = !enableOverlay;
    }
}

void MainMenu::Start()
{
    // The game-services sub-menu starts hidden.
    if (GameObject* sub = googlePlayGamesSubcontainer.get()) {
        sub->SetActive(false);
    }
    AudioController::instance()->Play(GameMusic::MainMenu, false);
    time().SetTargetFrameRate(60);
    time().SetSleepTimeout(-1); // the screen never sleeps
    if (GameObject* paddle = paddleContainer.get()) {
        paddle->transform().SetLocalPosition(m_paddleRest + glm::vec3(0.0f, paddleMovementOffsetY, 0.0f));
    }
    m_startMessagePulse = StartSequence(StartMessagePulse(true));
    if (MainMenuDecor* bricks = decor.get()) {
        bricks->SpawnBricks();
    }
    // The longer or shorter startup time is meant for this one fade. The callback restores
    // FADE_DURATION, without which each return from a sub-menu would use the startup time as well.
    m_fadeIn->SetDuration(STARTUP_ANIMATION_DURATION);
    Ref<MainMenu> self = refAs<MainMenu>();
    FadeIn([self] {
        if (MainMenu* menu = self.get()) {
            menu->m_fadeIn->SetDuration(FADE_DURATION);
            menu->OnFadeInEnd();
        }
    });
    StartSequence(HudFadeIn());
    HUD::instance()->Show();
    ScreenController::instance();
    // A level the app was killed in is offered first, over the menu as it comes in.
    if (Scene* here = gameObject().scene()) {
        LevelResumeMessage::OpenIfKept(*here);
    }
}

Sequence MainMenu::HudFadeIn()
{
    GameObject* container = HUDcontainer.get();
    if (!container) {
        co_return;
    }
    std::vector<SpriteRenderer*> sprites = container->GetComponentsInChildren<SpriteRenderer>(true);
    std::vector<TextRenderer*> texts = container->GetComponentsInChildren<TextRenderer>(true);
    // Started alongside, while the text fade is awaited, so both run together; awaiting them in
    // turn would take twice as long.
    StartSequence(AnimationTools::Fade(0.0f, 1.0f, STARTUP_ANIMATION_DURATION, sprites));
    Sequence fade = AnimationTools::Fade(0.0f, 1.0f, STARTUP_ANIMATION_DURATION, texts);
    co_await std::move(fade);
}

void MainMenu::PlaceStartMessageMarks()
{
    // The marks sit just outside the message, whose width depends on the language.
    TextRenderer* text = startMessage.empty() ? nullptr : startMessage.front().get();
    if (!text) {
        return;
    }
    // The mesh is rebuilt first, so the size read next belongs to the current text.
    text->ForceMeshUpdate();
    const float half = text->textSize().x * 0.5f * text->transform().localScale().x;
    for (std::size_t i = 0; i < startMessageSprites.size(); ++i) {
        if (SpriteRenderer* mark = startMessageSprites[i].get()) {
            glm::vec3 position = mark->transform().localPosition();
            // The first mark goes left and the others right, measured from x = 0 of their parent.
            // A text 6 wide at scale 0.5 gives a half of 1.5, so the marks sit at -1.95 and 1.95.
            position.x = (i == 0 ? -1.0f : 1.0f) * (half + 0.45f);
            mark->transform().SetLocalPosition(position);
        }
    }
}

void MainMenu::OnFadeInEnd()
{
    m_logoShine = StartSequence(LogoShine());
    // Stops a flash that may still be running, so two of them cannot drive the same button.
    StopSequence(m_upgradesButtonFlash);
    m_upgradesButtonFlash = StartSequence(UpgradesButtonCallToAction());
    if (m_showRateButton) {
        m_rateGlow = StartSequence(RateGlow());
    }
    // The rate-us prompt, when the rate data allows it, and never over another message.
    DataManager* data = DataManager::instance();
    Scene* here = gameObject().scene();
    if (data && here && !IsSystemMessageOpen() && data->saveData().CanAskUserToRateUs()) {
        RateUsMessage::Create(*here).Open();
    }
}

void MainMenu::StopLoops()
{
    // The logo's shine is not stopped here: OpenSubMenu lets it run until the fade-out has ended.
    StopSequence(m_startMessagePulse);
    StopSequence(m_rateGlow);
    StopSequence(m_upgradesButtonFlash);
}

void MainMenu::ResetUpgradesButton()
{
    // A stopped flash can leave the button at an in-between tint and size, so both go back to the
    // values recorded in Awake.
    SetUpgradesButtonColor(m_upgradesButtonColor);
    if (GameObject* container = upgradesButtonContainer.get()) {
        container->transform().SetLocalScale(m_upgradesContainerScale);
    }
}

void MainMenu::Update()
{
    if (GameObject* icon = settingsIconRotableTransform.get()) {
        // Degrees per second times the frame's seconds, so the speed does not depend on the frame
        // rate: 90 degrees per second over 1/60 second is a step of 1.5 degrees.
        const glm::vec3 step = SETTINGS_ICON_ROTATION_VELOCITY * time().deltaTime();
        icon->transform().SetLocalRotation(icon->transform().localRotation() * glm::quat(glm::radians(step)));
    }
    const Input& input = Input::Of(runtime());
    // While a system message is open the start keys do nothing; B and Escape still reach the back key.
    if (IsSystemMessageOpen()) {
        if (Pad(GamepadProfile::Button::B) || input.GetKeyDown(KeyCode::Escape)) {
            OnBackKey();
        }
        return;
    }
    // From here the keys are tried in order and a handled one returns, so a single frame does not
    // both open a menu and go back.
    if (!DeviceTools::isMobileDevice && input.GetKeyDown(KeyCode::Return)) {
        OpenLevelSelection();
        return;
    }
    if (Pad(GamepadProfile::Button::X) || Pad(GamepadProfile::Button::Start)) {
        // The click sounds if the menu really opens; a press refused during a fade or under an
        // open sub-menu stays silent.
        if (OpenLevelSelection()) {
            AudioController::instance()->Play(GameSound::OnClickButton);
        }
        return;
    }
    if (Pad(GamepadProfile::Button::B)) {
        OnBackKey();
        return;
    }
    LevelSelectionMenu* levels = levelSelectionMenu.get();
    if (levels && m_activeMenu.get() == levels) {
        // A refused press does not return, so R, Escape and the rest are still checked in the same
        // frame.
        if (Pad(GamepadProfile::Button::L) && levels->OnPressPreviousWorldButton()) {
            return;
        }
        if (Pad(GamepadProfile::Button::R) && levels->OnPressNextWorldButton()) {
            return;
        }
    }
    if (input.GetKeyDown(KeyCode::Escape)) {
        OnBackKey();
    }
}

bool MainMenu::AnySubMenuOpen() const { return m_activeMenu.get() != this; }

bool MainMenu::IsSystemMessageOpen()
{
    // Checked first, so instance() is asked only of a controller that already exists.
    return SystemMessageController::IsInstanced() && SystemMessageController::instance()->IsActive();
}

bool MainMenu::OpenLevelSelection()
{
    if (IsSystemMessageOpen()) {
        return false;
    }
    // Only from the main menu itself: a start key while a sub-menu has the focus would open a second one.
    if (AnySubMenuOpen()) {
        return false;
    }
    return OpenSubMenu(levelSelectionMenu.get(), false, GameSound::OnOpenLevelSelectionMenu);
}

void MainMenu::OnBackKey()
{
    // One press undoes one layer, from the top down: the open message, then the sub-menu, then the
    // main menu itself.
    if (IsSystemMessageOpen()) {
        SystemMessageController::instance()->CloseActiveMessage(true);
        return;
    }
    Menu* active = m_activeMenu.get();
    if (active && active != this) {
        // Level selection and upgrades add the sound they open with to the click; the other
        // sub-menus close with the click alone.
        CloseSubMenu(active, true, (active == levelSelectionMenu.get() || active == upgradesMenu.get())
                                       ? GameSound::OnOpenLevelSelectionMenu
                                       : GameSound::None);
        return;
    }
    if (quitMenu) {
        // The quit menu opens as an ordinary sub-menu, so a second back press closes it through
        // the branch above.
        OpenSubMenu(quitMenu.get(), true, GameSound::OnClickButton);
        return;
    }
    if (!IsAnimationRunning()) {
        runtime().Quit(); // a scene without a quit menu: the back key on the main menu ends the run
    }
}

bool MainMenu::OpenSubMenu(Menu* menu, bool enableOverlay, GameSound openSound)
{
    if (!menu) {
        Log::Info("[MainMenu] That menu is not part of this game yet");
        return false;
    }
    // Both checks are needed: during a fade-out m_activeMenu still names this menu, so it is the
    // animation check that stops a second opening.
    if (IsAnimationRunning() || AnySubMenuOpen()) {
        return false;
    }
    LevelSelectionMenu* levels = levelSelectionMenu.get();
    if ((levels && levels->gameObject().activeSelf()) || (settingsMenu && settingsMenu->gameObject().activeSelf())) {
        return false;
    }
    // The power-ups list fills the screen down to its back button: the paddle would sit across its rows.
    SetOverlayMode(enableOverlay, menu == powerUpsMenu.get());
    // Just the colour is restored before the fade; the container's scale waits for
    // ResetUpgradesButton in the callback.
    SetUpgradesButtonColor(m_upgradesButtonColor);
    Ref<MainMenu> self = refAs<MainMenu>();
    Ref<Menu> target = menu->refAs<Menu>();
    // The callback runs when the fade has ended, long after this call returns, so it holds Refs
    // and gives up if either menu is gone by then.
    const bool started = FadeOut([self, target] {
        MainMenu* main = self.get();
        Menu* sub = target.get();
        if (!main || !sub) {
            return;
        }
        main->StopSequence(main->m_logoShine);
        main->ResetUpgradesButton();
        sub->gameObject().SetActive(true);
        if (auto* levelSelection = dynamic_cast<LevelSelectionMenu*>(sub)) {
            levelSelection->UpdateStarCounter();
        }
        sub->FadeIn();
        // The focus moves as the sub-menu starts to fade in. The back key reaches it from now on,
        // but CloseSubMenu refuses until that fade is over.
        main->m_activeMenu = target;
    });
    // Nothing below may run for a refused fade: the loops would stop and the pointer would change
    // layers with no callback to bring the sub-menu up.
    if (!started) {
        return false;
    }
    if (openSound != GameSound::None) {
        AudioController::instance()->Play(openSound);
    }
    // The pulse has to stop before the message fades, or both would write its alpha. The fade then
    // starts from the alpha the pulse left, so there is no jump; the marks follow the first text's
    // value, and without a text the fade runs from 0 to 0.
    StopLoops();
    std::vector<TextRenderer*> texts = Live(startMessage);
    std::vector<SpriteRenderer*> sprites = Live(startMessageSprites);
    const float alpha = texts.empty() ? 0.0f : texts.front()->color.a;
    StartSequence(AnimationTools::Fade(alpha, 0.0f, FADE_DURATION, texts));
    StartSequence(AnimationTools::Fade(alpha, 0.0f, FADE_DURATION, sprites));
    if (PointerRaycaster2D* rays = raycaster.get()) {
        // Switched as the fade starts and not at its end, so the buttons that are fading away no
        // longer take clicks.
        CameraTools::HideLayer(*rays, m_layerUI);
        CameraTools::ShowLayer(*rays, m_layerUIMenu);
    }
    return true;
}

bool MainMenu::CloseSubMenu(Menu* menu, bool playClickSound, GameSound closeSound)
{
    // The test is on the sub-menu's own animation, so one that is still fading in, or already
    // closing, cannot be closed.
    if (!menu || menu->IsAnimationRunning()) {
        return false;
    }
    Ref<MainMenu> self = refAs<MainMenu>();
    Ref<Menu> target = menu->refAs<Menu>();
    const bool started = menu->FadeOut([self, target] {
        MainMenu* main = self.get();
        if (!main) {
            return;
        }
        if (Menu* sub = target.get()) {
            // Made inactive before this menu fades in, since OpenSubMenu checks the active state
            // before it opens another.
            sub->gameObject().SetActive(false);
        }
        // This menu has the focus again from here, but its running fade-in still makes OpenSubMenu
        // refuse.
        main->m_activeMenu = main->refAs<Menu>();
        main->FadeIn([self] {
            if (MainMenu* again = self.get()) {
                again->OnFadeInEnd();
            }
        });
        // The handle is stored again, because StopLoops needs the new pulse and not the one
        // stopped at opening.
        main->m_startMessagePulse = main->StartSequence(main->StartMessagePulse(false));
    });
    if (!started) {
        return false;
    }
    // Undoes the layer switch made by OpenSubMenu, again at the start of the fade, so the closing
    // sub-menu takes no further clicks.
    if (PointerRaycaster2D* rays = raycaster.get()) {
        CameraTools::ShowLayer(*rays, m_layerUI);
        CameraTools::HideLayer(*rays, m_layerUIMenu);
    }
    // The two sounds are independent: a back key can play both, while the level selection's back
    // button passes false here and plays just the closing one.
    if (playClickSound) {
        AudioController::instance()->Play(GameSound::OnClickButton);
    }
    if (closeSound != GameSound::None) {
        AudioController::instance()->Play(closeSound);
    }
    if (auto* levels = dynamic_cast<LevelSelectionMenu*>(menu)) {
        levels->ResetPerfectStarGlowOffset();
    }
    if (auto* upgrades = dynamic_cast<UpgradesMenu*>(menu)) {
        upgrades->OnBeginClosingMenu();
    }
    return true;
}

void MainMenu::ToggleGameServicesSubMenu()
{
    if (GameObject* sub = googlePlayGamesSubcontainer.get()) {
        sub->SetActive(!sub->activeSelf());
        if (sub->activeSelf()) {
            LogButtons(); // the two buttons it shows are new on the screen
        }
    }
}

void MainMenu::RateApp()
{
    Tools::RateApplication();
    DataManager& data = *DataManager::instance();
    // Pressing the button counts as rated, whatever the player does next, and the save follows at
    // once so that the mark is not lost if the game is left from there.
    data.saveData().rateData.SetRatedByExternalEvent();
    data.Save();
    runtime().services().analytics().SendCustomEvent(
        "RateAppMainMenu", {{"totalLevelsCleared", static_cast<std::int64_t>(data.saveData().totalLevelsCleared)}});
}

void MainMenu::RemapReferences(const CloneMap& map)
{
    // Each scene reference has to be passed through the map, or a copied menu would act on the
    // original's objects; a new Ref field needs adding here. Values worked out in Awake, such as
    // rest positions and fader items, are not part of this.
    levelSelectionMenu = map.Map(levelSelectionMenu);
    settingsMenu = map.Map(settingsMenu);
    upgradesMenu = map.Map(upgradesMenu);
    powerUpsMenu = map.Map(powerUpsMenu);
    quitMenu = map.Map(quitMenu);
    for (Ref<ButtonHandler>* button : {&settingsButton, &upgradesButton, &powerUpsButton, &googlePlayGamesButton,
                                       &leaderboardsButton, &achievementsButton, &rateAppButton}) {
        *button = map.Map(*button);
    }
    for (Ref<GameObject>* object : {&googlePlayGamesSubcontainer, &rateAppButtonContainer, &upgradesButtonContainer,
                                    &settingsIconRotableTransform, &titleContainer, &ballParticle, &paddleContainer,
                                    &HUDcontainer}) {
        *object = map.Map(*object);
    }
    rateAppIconGlow = map.Map(rateAppIconGlow);
    titleFlare = map.Map(titleFlare);
    logoShineSprite = map.Map(logoShineSprite);
    ballSubParticle = map.Map(ballSubParticle);
    overlay = map.Map(overlay);
    for (Ref<TextRenderer>& text : startMessage) {
        text = map.Map(text);
    }
    for (Ref<SpriteRenderer>& sprite : startMessageSprites) {
        sprite = map.Map(sprite);
    }
    tapToStartButton = map.Map(tapToStartButton);
    raycaster = map.Map(raycaster);
    background = map.Map(background);
    decor = map.Map(decor);
}

} // namespace kelvane
