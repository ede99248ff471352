/*
 * Runs the settings panel: clicks change SettingsManager, and the panel is redrawn from what the
 * manager then holds, so the menu keeps no copy of a setting's value. Awake binds the buttons,
 * matches the rows to the settings and builds the gamepad grid. Two rows can disappear: the
 * visibility methods hide the row, shift the rows below with Move, then call FitPanel, which
 * resizes the frame and calls Place to fit the menu into the camera's view. OnEnable refreshes the
 * captions and listens for language and sign-in changes until OnDisable.
 */
#include "ui/SettingsMenu.h"

#include "foundation/Tools.h"

#include <algorithm>
#include "platform/services/DeviceServices.h"
#include "ui/AnalyticsOptOutHandler.h"
#include "ui/GamepadHints.h"

#include "foundation/AudioController.h"
#include "foundation/EventHandler.h"
#include "foundation/GamepadController.h"
#include "foundation/LocalizationManager.h"
#include "foundation/MultilanguageField.h"
#include "foundation/TextTable.h"
#include "foundation/VibrationManager.h"
#include "platform/objects/GameObject.h"
#include "platform/objects/Scene.h"
#include "platform/objects/Transform.h"
#include "platform/render/Camera.h"
#include "platform/render/SpriteRenderer.h"
#include "progress/CloudQuery.h"
#include "progress/GPGManager.h"
#include "progress/SettingsManager.h"
#include "ui/ButtonBuilder.h"
#include "ui/ButtonHandler.h"
#include "ui/MenuPalette.h"
#include "ui/MenuScreens.h"

namespace kelvane {
namespace {
constexpr glm::vec4 ON_COLOR = menu_palette::GREEN;
constexpr glm::vec4 OFF_COLOR{0.45f, 0.47f, 0.56f, 1.0f};
constexpr int MAX_LEVEL = SettingsManager::TouchSensitivityLevelMax;
SettingsManager* Settings() { return SettingsManager::instance(); }

bool IsOn(SettingsMenu::Toggle toggle)
{
    const SettingsManager* s = Settings();
    // Without a settings manager every toggle reads as off.
    if (!s) {
        return false;
    }
    switch (toggle) {
    case SettingsMenu::Toggle::Sound: return s->enableSoundFX();
    case SettingsMenu::Toggle::Voices: return s->enableVoices();
    case SettingsMenu::Toggle::Music: return s->enableMusic();
    case SettingsMenu::Toggle::Vibration: return s->enableVibration();
    case SettingsMenu::Toggle::OneHandedMode: return s->useOneHandedMode();
    }
    return false;
}
} // namespace

// The direction is held in `positive`, not passed in, so calls must strictly alternate between
// hiding and showing. With movementY 1.1 a row at -0.175 goes up to 0.925, and the next call
// brings it back. The direction flips even when no object resolves.
void SettingsMenu::ObjectMovements::Move()
{
    for (const Ref<GameObject>& object : objects) {
        if (GameObject* o = object.get()) {
            glm::vec3 p = o->transform().localPosition();
            p.y += positive ? movementY : -movementY;
            o->transform().SetLocalPosition(p);
        }
    }
    positive = !positive;
}

// Copies the text without anything from a '<' to the next '>', then cuts leading spaces: "<b>
// Back</b>" gives "Back". A '<' with no '>' after it is kept as an ordinary character. Trailing
// spaces stay, and a text of nothing but tags and spaces gives an empty string.
std::string SettingsMenu::PlainText(const std::string& text)
{
    std::string plain;
    plain.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '<') {
            const std::size_t end = text.find('>', i);
            if (end != std::string::npos) {
                // The loop's own ++i then steps past the '>'.
                i = end;
                continue;
            }
        }
        plain += text[i];
    }
    const std::size_t first = plain.find_first_not_of(' ');
    return first == std::string::npos ? std::string() : plain.substr(first);
}

void SettingsMenu::FitPanel()
{
    ButtonHandler* back = backButton.get();
    const Transform* row = back ? back->transform().parent() : nullptr;
    if (!row) {
        return;
    }
    const float bottom = row->localPosition().y - 0.85f;
    panelBottom = bottom;
    for (const Ref<SpriteRenderer>& frame : {panel, panelRim}) {
        if (SpriteRenderer* f = frame.get()) {
            f->size.y = panelTop - bottom;
            glm::vec3 p = f->transform().localPosition();
            p.y = (panelTop + bottom) * 0.5f;
            f->transform().SetLocalPosition(p);
        }
    }
    Place();
}

// Scales the panel down if it is taller than the free room, then puts its centre on the room's
// centre. Example: a panel from 7 to -5 in a view from 8 to -8 with clearance 1.75 has room from 6
// to -7. The height 12 fits in 13, so the scale is 1, and y is -0.5 - 1 = -1.5; the panel then
// spans 5.5 to -6.5. A panel 14 high would be scaled by 13/14.
SettingsMenu::Placement SettingsMenu::PlaceIn(float top, float bottom, float viewTop, float viewBottom, float clearance)
{
    const float roomTop = viewTop - clearance - TOP_GAP;
    const float roomBottom = viewBottom + BOTTOM_ROOM;
    const float height = top - bottom;
    Placement placement;
    // An empty panel or a view with no free room gives the defaults, y 0 and scale 1; this also
    // keeps the division below from meeting a zero height.
    if (height <= 0.0f || roomTop <= roomBottom) {
        return placement;
    }
    placement.scale = std::min(1.0f, (roomTop - roomBottom) / height);
    // The panel's own centre is scaled before it is subtracted, because the scale acts around the
    // menu's origin and not around the panel's centre.
    placement.y = (roomTop + roomBottom) * 0.5f - (top + bottom) * 0.5f * placement.scale;
    return placement;
}

void SettingsMenu::Place()
{
    // The camera that draws the menu's layer (the topmost orthographic one): without one, the menu stays put.
    Scene* scene = gameObject().scene();
    if (!scene) {
        return;
    }
    const int layer = gameObject().layer();
    const Camera* view = nullptr;
    // The greatest depth wins; between equal depths the first camera found is kept.
    for (const Camera* camera : scene->FindObjectsOfType<Camera>()) {
        if (camera->orthographic && camera->SeesLayer(layer) && (!view || camera->depth > view->depth)) {
            view = camera;
        }
    }
    if (!view) {
        return;
    }
    const float viewTop = view->ViewportToWorldPoint({0.5f, 1.0f, 0.0f}).y;
    const float viewBottom = view->ViewportToWorldPoint({0.5f, 0.0f, 0.0f}).y;
    const Placement placement = PlaceIn(panelTop, panelBottom, viewTop, viewBottom, topClearance);
    Transform& t = transform();
    // Only y changes; x and z stay as they were. The y is a world position while the scale is
    // local, so the result fits only under an unscaled parent; Build makes the menu a root object.
    glm::vec3 p = t.position();
    p.y = placement.y;
    t.SetPosition(p);
    t.SetLocalScale({placement.scale, placement.scale, 1.0f});
}

void SettingsMenu::Awake()
{
    const Ref<SettingsMenu> self = refAs<SettingsMenu>();
    // Actions are plain function pointers, so the lambdas passed in cannot capture anything and
    // reach the menu through their argument. A click whose menu no longer resolves does nothing.
    const auto bind = [&self](const Ref<ButtonHandler>& button, void (*action)(SettingsMenu&)) {
        if (ButtonHandler* b = button.get()) {
            b->SetOnClickCallback([self, action] {
                if (SettingsMenu* menu = self.get()) {
                    action(*menu);
                }
            });
        }
    };
    for (int i = 0; i < TOGGLE_COUNT; ++i) {
        if (ButtonHandler* button = toggles[i].button.get()) {
            const Toggle toggle = static_cast<Toggle>(i);
            // The sound toggle plays its own click after switching on; the vibration toggle its own pulse.
            if (toggle == Toggle::Sound) {
                button->playSound = false;
            }
            if (toggle == Toggle::Vibration) {
                button->SetEnableVibration(false);
            }
            button->SetOnClickCallback([self, toggle] {
                if (SettingsMenu* menu = self.get()) {
                    menu->OnClickToggle(toggle);
                }
            });
        }
        // Run even for a toggle without a button, where it returns at once.
        UpdateButton(static_cast<Toggle>(i));
    }
    bind(oneHandedSensitivity.lowerSensitivityButton, [](SettingsMenu& m) { m.ChangeOneHandedSensitivity(-1); });
    bind(oneHandedSensitivity.increaseSensitivityButton, [](SettingsMenu& m) { m.ChangeOneHandedSensitivity(1); });
    bind(gamepadSensitivity.lowerSensitivityButton, [](SettingsMenu& m) { m.ChangeGamepadSensitivity(-1); });
    bind(gamepadSensitivity.increaseSensitivityButton, [](SettingsMenu& m) { m.ChangeGamepadSensitivity(1); });
    bind(languageButton, [](SettingsMenu&) {
        if (LocalizationManager* localization = LocalizationManager::instance()) {
            localization->ChangeLanguage();
        }
    });
    // The query is looked up on the menu's own object at each click; without one the click does
    // nothing. The same holds for loading.
    bind(cloudSaveButton, [](SettingsMenu& m) {
        if (CloudQuery* query = m.gameObject().GetComponent<CloudQuery>()) {
            query->StartSave();
        }
    });
    bind(cloudLoadButton, [](SettingsMenu& m) {
        if (CloudQuery* query = m.gameObject().GetComponent<CloudQuery>()) {
            query->StartLoad();
        }
    });
    bind(googlePlaySignInOutButton, [](SettingsMenu& m) { m.OnClickSignInOut(); });
    bind(privacyPolicyButton, [](SettingsMenu&) {
        const std::string link = Tools::GetPrivacyPolicyLink();
        if (!link.empty()) {
            Runtime::Current().services().urlOpener().Open(link);
        }
    });
    // The callback is read at the click, so it may be set after Awake.
    bind(backButton, [](SettingsMenu& m) {
        if (m.m_backCallback) {
            m.m_backCallback();
        }
    });
    // With no manager the bars show the default level, so the rows still look complete.
    const SettingsManager* s = Settings();
    UpdateSensitivityBar(oneHandedSensitivity, s ? s->oneHandedModeSensitivityLevel() : SettingsManager::DEFAULT_SENSITIVITY_LEVEL);
    UpdateSensitivityBar(gamepadSensitivity, s ? s->gamepadSensitivityLevel() : SettingsManager::DEFAULT_SENSITIVITY_LEVEL);
    // Both calls compare with flags that start as true, which matches Build's layout with every
    // row in place. Each one therefore moves rows only if its row has to go.
    UpdateOneHandedVisibility();
    UpdateVibrationVisibility();
    BuildNavigation();
    SetupFadeAnimations();
}

void SettingsMenu::BuildNavigation()
{
    // Every row, shown or not: the grid skips hidden buttons, and keeps its identity for the gamepad
    // controller holding it while rows come and go.
    m_navigationData = std::make_unique<NavigationData>();
    const auto add = [this](const std::vector<ButtonHandler*>& buttons) { m_navigationData->Add(buttons); };
    // Rows are added from top to bottom and buttons from left to right as Build places them, so
    // that gamepad moves match the screen. Keep the two in step when adding a row.
    add({languageButton.get()});
    for (const ToggleRow& toggle : toggles) {
        add({toggle.button.get()});
    }
    add({oneHandedSensitivity.lowerSensitivityButton.get(), oneHandedSensitivity.increaseSensitivityButton.get()});
    add({gamepadSensitivity.lowerSensitivityButton.get(), gamepadSensitivity.increaseSensitivityButton.get()});
    add({cloudSaveButton.get(), cloudLoadButton.get()});
    add({googlePlaySignInOutButton.get()});
    add({dataPrivacyButton.get(), backButton.get(), privacyPolicyButton.get()});
    CheckNavigationDataIntegrity();
}

void SettingsMenu::SetBackButtonCallback(std::function<void()> callback) { m_backCallback = std::move(callback); }

bool SettingsMenu::GetBoolValue(Toggle toggle) { return IsOn(toggle); }

void SettingsMenu::OnClickToggle(Toggle toggle)
{
    SettingsManager* s = Settings();
    if (!s) {
        return;
    }
    // Taken from the stored setting, not from the button's look. The check above matters here:
    // without a manager, off would be a made-up value.
    const bool value = !IsOn(toggle);
    switch (toggle) {
    case Toggle::Sound:
        s->SetEnableSoundFX(value);
        // Only switching on is confirmed with a sound, after the setting is stored. Switching off
        // stays silent.
        if (AudioController* audio = AudioController::instance(); value && audio) {
            audio->Play(GameSound::OnClickButton);
        }
        break;
    case Toggle::Voices: s->SetEnableVoices(value); break;
    case Toggle::Music: s->SetEnableMusic(value); break;
    case Toggle::Vibration:
        s->SetEnableVibration(value);
        // Same pattern as the sound: a pulse on switching on, none on switching off.
        if (VibrationManager* vibration = VibrationManager::instance(); value && vibration) {
            vibration->Vibrate(VIBRATION_PULSE_MS, VIBRATION_PULSE_AMPLITUDE);
        }
        break;
    case Toggle::OneHandedMode:
        s->SetUseOneHandedMode(value);
        UpdateOneHandedVisibility();
        break;
    }
    // Last, because it reads the setting back to choose the caption and colour.
    UpdateButton(toggle);
}

void SettingsMenu::UpdateButton(Toggle toggle)
{
    ButtonHandler* button = toggles[static_cast<int>(toggle)].button.get();
    if (!button) {
        return;
    }
    const bool on = IsOn(toggle);
    const MultilanguageString& text = TextTable::Text(on ? "UISharedConfiguration.ButtonOnText" : "UISharedConfiguration.ButtonOffText");
    button->SetCaption(text.GetString());
    button->SetRendererColor(on ? ON_COLOR : OFF_COLOR);
    button->Reset();
}

void SettingsMenu::UpdateSensitivityBar(SensitivityRow& row, int level)
{
    if (SpriteRenderer* bar = row.sensitivityBar.get()) {
        // The sprite is centred on its object: the bar grows from the inactive bar's left end.
        bar->size.x = barUnit * static_cast<float>(level);
        glm::vec3 p = bar->transform().localPosition();
        // Example with barUnit 0.3 and a maximum of 10: the full bar spans -1.5 to 1.5. Level 4 is
        // 1.2 wide, so its centre goes to -1.5 + 0.6 = -0.9 and its left end stays at -1.5.
        p.x = -barUnit * static_cast<float>(MAX_LEVEL) * 0.5f + bar->size.x * 0.5f;
        bar->transform().SetLocalPosition(p);
        // At level 0 the bar has no width, so its object is switched off.
        bar->gameObject().SetActive(level > 0);
    }
}

void SettingsMenu::ChangeOneHandedSensitivity(int delta)
{
    if (SettingsManager* s = Settings()) {
        s->SetOneHandedModeSensitivityLevel(s->oneHandedModeSensitivityLevel() + delta);
        // Drawn from the level read back from the manager, not from the sum, so the bar shows what
        // was really kept.
        UpdateSensitivityBar(oneHandedSensitivity, s->oneHandedModeSensitivityLevel());
    }
}

void SettingsMenu::ChangeGamepadSensitivity(int delta)
{
    if (SettingsManager* s = Settings()) {
        s->SetGamepadSensitivityLevel(s->gamepadSensitivityLevel() + delta);
        UpdateSensitivityBar(gamepadSensitivity, s->gamepadSensitivityLevel());
    }
}

void SettingsMenu::UpdateOneHandedVisibility()
{
    const bool show = IsOn(Toggle::OneHandedMode);
    // This return is what keeps Move in step: a second call for the same state would shift the
    // rows the wrong way.
    if (show == m_oneHandedShown) {
        return;
    }
    m_oneHandedShown = show;
    if (GameObject* container = oneHandedSensitivity.container.get()) {
        container->SetActive(show);
    }
    // Move comes before FitPanel, which reads the back row's new position. Outside a level hiding
    // this row lifts the rows below by 1.21, so the back row goes from -6.215 to -5.005 and the
    // panel's bottom from -7.065 to -5.855.
    movementsOnOneHandedToggle.Move();
    FitPanel();
    if (GamepadController::IsInstanced()) {
        GamepadController::instance()->OnNavigationItemVisibilityChange(
            {oneHandedSensitivity.lowerSensitivityButton.get(), oneHandedSensitivity.increaseSensitivityButton.get()});
    }
}

void SettingsMenu::UpdateVibrationVisibility()
{
    const VibrationManager* vibration = VibrationManager::instance();
    // A missing vibration manager counts as no vibrator, so the row is hidden.
    const bool has = vibration && vibration->HasVibrator();
    if (has == m_vibrationShown) {
        return;
    }
    m_vibrationShown = has;
    if (GameObject* container = toggles[static_cast<int>(Toggle::Vibration)].container.get()) {
        container->SetActive(has);
    }
    // This shift adds to the one-handed one: with both rows hidden outside a level, the back row
    // is 1.1 + 1.21 = 2.31 higher than Build put it.
    movementsOnNoVibrator.Move();
    FitPanel();
    if (GamepadController::IsInstanced()) {
        GamepadController::instance()->OnNavigationItemVisibilityChange({toggles[static_cast<int>(Toggle::Vibration)].button.get()});
    }
}

// The caption is not touched here; it changes in OnAuthenticationChange, when the authentication
// event arrives.
void SettingsMenu::OnClickSignInOut()
{
    GPGManager* gpg = GPGManager::instance();
    if (!gpg) {
        return;
    }
    GPGManager& services = *gpg;
    if (services.Authenticated()) {
        services.SignOut();
    } else {
        services.Authenticate(true);
    }
}

// Only the captions that depend on a state are set here; Build makes the other buttons with
// captions that follow the language themselves.
void SettingsMenu::OnLocalizationChange()
{
    for (int i = 0; i < TOGGLE_COUNT; ++i) {
        UpdateButton(static_cast<Toggle>(i));
    }
    OnAuthenticationChange();
}

void SettingsMenu::OnAuthenticationChange()
{
    ButtonHandler* button = googlePlaySignInOutButton.get();
    if (!button) {
        return;
    }
    const GPGManager* gpg = GPGManager::instance();
    // No game services manager reads as signed out, so the button offers to sign in.
    const bool signedIn = gpg && gpg->Authenticated();
    button->SetCaption(PlainText(
        TextTable::Text(signedIn ? "SettingsMenu.GooglePlaySignOutText" : "SettingsMenu.GooglePlaySignInText").GetString()));
    button->Reset();
}

void SettingsMenu::OnEnable()
{
    // Language and sign-in events are not heard while the menu is disabled, so the captions are
    // brought up to date before subscribing.
    OnLocalizationChange();
    UpdateVibrationVisibility();
    // Placed again on each enabling, so a topClearance set after Build takes effect and a changed
    // view is followed.
    Place();
    EventHandler::OnLocalizationChange.Subscribe(this, &SettingsMenu::OnLocalizationChange);
    EventHandler::OnGooglePlayGamesAuthenticationChange.Subscribe(this, &SettingsMenu::OnAuthenticationChange);
}

void SettingsMenu::OnDisable()
{
    EventHandler::OnLocalizationChange.Unsubscribe(this, &SettingsMenu::OnLocalizationChange);
    EventHandler::OnGooglePlayGamesAuthenticationChange.Unsubscribe(this, &SettingsMenu::OnAuthenticationChange);
}

// Polled, so a vibrator that comes or goes while the menu is open is noticed; when nothing
// changed, the call returns early.
void SettingsMenu::Update() { UpdateVibrationVisibility(); }

// Points the refs of a cloned menu at the clone's own objects. A new Ref field has to be added
// here too, or the clone would go on using the source menu's object.
void SettingsMenu::RemapReferences(const CloneMap& map)
{
    for (ToggleRow& toggle : toggles) {
        toggle.container = map.Map(toggle.container);
        toggle.button = map.Map(toggle.button);
    }
    for (SensitivityRow* row : {&oneHandedSensitivity, &gamepadSensitivity}) {
        row->container = map.Map(row->container);
        row->sensitivityBar = map.Map(row->sensitivityBar);
        row->sensitivityBarInactive = map.Map(row->sensitivityBarInactive);
        row->lowerSensitivityButton = map.Map(row->lowerSensitivityButton);
        row->increaseSensitivityButton = map.Map(row->increaseSensitivityButton);
    }
    for (Ref<ButtonHandler>* button : {&backButton, &languageButton, &cloudSaveButton, &cloudLoadButton, &googlePlaySignInOutButton,
                                       &dataPrivacyButton, &privacyPolicyButton}) {
        *button = map.Map(*button);
    }
    panel = map.Map(panel);
    panelRim = map.Map(panelRim);
    // The shifted rows need it as well: unmapped, the clone's Move would shift the source menu's
    // rows.
    for (ObjectMovements* movements : {&movementsOnNoVibrator, &movementsOnOneHandedToggle}) {
        for (Ref<GameObject>& object : movements->objects) {
            object = map.Map(object);
        }
    }
}

} // namespace kelvane
