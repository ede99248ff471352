/*
 * Creates the whole settings panel in one pass, from the title down. A running y marks the next
 * row, and each step places a row there and lowers y by that row's height. On the way the rows are
 * gathered into two lists, those below the vibration row and those below the one-handed
 * sensitivity, which the menu later shifts when one of these rows is hidden. Every row is laid out
 * as if shown; Awake then hides what does not apply. The last step fits the frame to the rows, so
 * it needs the refs filled before it.
 */
#include "ui/SettingsMenu.h"

// The settings panel's objects: its rows of toggles, the sensitivity bars, the language, sign-in and
// privacy buttons, and back.

#include "foundation/Tools.h"

#include <algorithm>
#include "platform/services/DeviceServices.h"
#include "ui/AnalyticsOptOutHandler.h"
#include "ui/GamepadHints.h"

#include "foundation/AudioController.h"
#include "foundation/EventHandler.h"
#include "foundation/GamepadController.h"
#include "foundation/LocalizationManager.h"
#include "foundation/TextTable.h"
#include "foundation/VibrationManager.h"
#include "platform/objects/GameObject.h"
#include "platform/objects/Scene.h"
#include "platform/objects/Transform.h"
#include "platform/render/Camera.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/text/TextRenderer.h"
#include "progress/CloudQuery.h"
#include "progress/GPGManager.h"
#include "progress/SettingsManager.h"
#include "ui/ButtonBuilder.h"
#include "ui/ButtonHandler.h"
#include "ui/MenuPalette.h"
#include "ui/MenuScreens.h"

namespace kelvane {
namespace {
constexpr const char* SORTING = "UI - Menu";
using menu_palette::PANEL;
using menu_palette::PANEL_RIM;
using menu_palette::WHITE;
using menu_palette::LABEL;
constexpr glm::vec4 ON_COLOR = menu_palette::GREEN;
using menu_palette::BLUE;
using menu_palette::VIOLET;
using menu_palette::SLATE;
using menu_palette::GOLD;
constexpr glm::vec4 BAR_OFF{0.16f, 0.18f, 0.30f, 1.0f};
constexpr int MAX_LEVEL = SettingsManager::TouchSensitivityLevelMax;
constexpr float BOTTOM_ROW_POINTS = 0.28f; // the privacy buttons' caption; back's is a little larger

// Both tables are indexed by the Toggle value, so their order must follow the enum. A new toggle
// needs an entry in each: a missing one would be a null pointer, and the row's name is built from
// it.
constexpr const char* TOGGLE_IDS[SettingsMenu::TOGGLE_COUNT] = {"Sound", "Voices", "Music", "Vibration", "OneHandedMode"};
constexpr const char* TOGGLE_TEXTS[SettingsMenu::TOGGLE_COUNT] = {"SettingsMenu.soundLabel", "SettingsMenu.voicesLabel",
                                                                  "SettingsMenu.musicLabel", "SettingsMenu.vibrationLabel",
                                                                  "SettingsMenu.oneHandedModeLabel"};

// The layer is copied from the parent at creation, so a parent must have its layer before its
// parts are made. Place picks the camera by this layer.
GameObject& Part(Scene& scene, Transform& parent, const std::string& name, glm::vec3 position)
{
    GameObject& object = scene.CreateObject(name, &parent);
    object.SetLayer(parent.gameObject().layer());
    object.transform().SetLocalPosition(position);
    return object;
}

// The look shared by both kinds of button below; the caption is left out, since each kind sets it
// in its own way.
ButtonStyle Style(const Transform& parent, const std::string& id, glm::vec2 size, glm::vec4 color, float fontSize, bool wrap)
{
    ButtonStyle style;
    style.wrapCaption = wrap;
    style.id = id;
    style.size = size;
    style.color = color;
    style.fontSize = fontSize;
    style.glow = false;
    style.sortingLayer = SORTING;
    style.sortingOrder = 10;
    style.layer = parent.gameObject().layer();
    return style;
}

// For a caption that depends on a state, such as ON or OFF. The menu must set it again on a
// language change, which a BilingualButton does not need.
ButtonHandler& MakeButton(Scene& scene, Transform& parent, const std::string& id, const std::string& caption,
                          glm::vec3 position, glm::vec2 size, glm::vec4 color, float fontSize, bool wrap = false)
{
    ButtonStyle style = Style(parent, id, size, color, fontSize, wrap);
    style.caption = caption;
    style.keepFitted = true; // the menu sets its caption as the state and the language change
    return ButtonBuilder::Build(scene, &parent, position, style);
}

// A button whose caption follows the language, without the markup the table's texts carry.
ButtonHandler& BilingualButton(Scene& scene, Transform& parent, const std::string& id, const MultilanguageString& caption,
                               glm::vec3 position, glm::vec2 size, glm::vec4 color, float fontSize, bool wrap = false)
{
    // Both languages are stripped here, once, because the button later switches between them
    // without going through PlainText.
    const MultilanguageString plain(SettingsMenu::PlainText(caption.english()), SettingsMenu::PlainText(caption.spanish()));
    return ButtonBuilder::BuildBilingual(scene, &parent, position, Style(parent, id, size, color, fontSize, wrap), plain);
}

void Label(Scene& scene, Transform& parent, const char* textId, glm::vec3 position, float points)
{
    GameObject& object = Part(scene, parent, "Label", position);
    MenuScreens::AddBilingualText(object, TextTable::Text(textId), points, LABEL, 12, TextRenderer::Alignment::Left, SORTING);
}

} // namespace

SettingsMenu& SettingsMenu::Build(Scene& scene, bool inGame)
{
    GameObject& root = scene.CreateObject("SettingsMenu");
    // Awake binds only the refs it finds set, so it must not run before Build has filled them. The
    // root is switched off before any component is added.
    root.SetActive(false);
    root.SetLayer(MenuScreens::Layer(scene, "UI - Menu"));
    // This y lasts only until FitPanel at the end calls Place, which replaces it if a camera draws
    // the menu's layer. The x and z stay.
    root.transform().SetPosition({0.0f, inGame ? 0.2f : 0.0f, inGame ? -2.5f : -1.0f});
    Transform& m = root.transform();
    SettingsMenu& menu = root.AddComponent<SettingsMenu>();
    // On the same object as the menu, because the cloud buttons' clicks look for it there.
    root.AddComponent<CloudQuery>();

    // The compact layout of a level's pause: closer rows and smaller captions on a smaller panel.
    const float row = inGame ? 0.95f : 1.1f;
    const float points = inGame ? 10.0f : 11.0f;
    // Only the width is final; FitPanel replaces the height with the one the rows need.
    const glm::vec2 panel{8.2f, inGame ? 14.4f : 15.4f};
    const float top = inGame ? 6.2f : 6.7f;

    GameObject& body = Part(scene, m, "Panel", {0.0f, 0.0f, 0.2f});
    SpriteRenderer& sprite = MenuScreens::AddSprite(body, Sprite::Shape("RoundedRect", {1.6f, 1.6f}), PANEL, -20, SORTING);
    sprite.drawMode = SpriteRenderer::DrawMode::Sliced;
    sprite.size = panel;
    GameObject& rim = Part(scene, m, "Rim", {0.0f, 0.0f, 0.19f});
    // One sorting step above the body, so the rim is drawn over it.
    SpriteRenderer& outline = MenuScreens::AddSprite(rim, Sprite::Shape("RoundedOutline", {1.6f, 1.6f}), PANEL_RIM, -19, SORTING);
    outline.drawMode = SpriteRenderer::DrawMode::Sliced;
    outline.size = panel;

    GameObject& title = Part(scene, m, "Title", {0.0f, top, 0.0f});
    MenuScreens::AddBilingualText(title, TextTable::Text("SettingsMenu.title"), inGame ? 22.0f : 26.0f, WHITE, 12,
                                  TextRenderer::Alignment::Center, SORTING);

    // The running centre of the next row. Outside a level, with top 6.7 and row 1.1, the language
    // button is at 5.325, the first toggle at 4.225 and the last at -0.175.
    float y = top - row * 1.25f;
    const float labelX = -3.6f;
    menu.languageButton = BilingualButton(scene, m, "Language", TextTable::Text("SettingsMenu.languageButton"),
                                          {0.0f, y, 0.0f}, {5.2f, 0.85f}, VIOLET, 0.36f)
                              .refAs<ButtonHandler>();
    y -= row;

    std::vector<Ref<GameObject>> rowsBelowVibration;
    std::vector<Ref<GameObject>> rowsBelowSensitivity;
    for (int i = 0; i < TOGGLE_COUNT; ++i) {
        GameObject& line = Part(scene, m, std::string(TOGGLE_IDS[i]) + "Row", {0.0f, y, 0.0f});
        Label(scene, line.transform(), TOGGLE_TEXTS[i], {labelX, 0.0f, 0.0f}, points);
        // The caption and colour are only starting values; UpdateButton replaces them from the
        // setting when the menu wakes.
        ButtonHandler& button = MakeButton(scene, line.transform(), TOGGLE_IDS[i], "OFF", {2.6f, 0.0f, 0.0f}, {1.8f, 0.8f},
                                           ON_COLOR, 0.36f);
        menu.toggles[i].container = line.ref();
        menu.toggles[i].button = button.refAs<ButtonHandler>();
        // Of the toggles only OneHandedMode comes after Vibration. Without a vibrator it rises
        // from -0.175 to 0.925, exactly the hidden row's place.
        if (i > static_cast<int>(Toggle::Vibration)) {
            rowsBelowVibration.push_back(line.ref());
        }
        y -= row;
    }

    // Works on the shared y and on rowsBelowVibration, so the order of the calls is the order on
    // screen.
    const auto sensitivity = [&](SensitivityRow& target, const std::string& id, const char* textId) {
        GameObject& line = Part(scene, m, id + "Row", {0.0f, y, 0.0f});
        Label(scene, line.transform(), textId, {labelX, 0.28f, 0.0f}, points * 0.8f);
        Transform& l = line.transform();
        const float barY = -0.2f;
        target.lowerSensitivityButton =
            MakeButton(scene, l, id + "Lower", "-", {-3.1f, barY, 0.0f}, {0.8f, 0.6f}, BLUE, 0.4f).refAs<ButtonHandler>();
        target.increaseSensitivityButton =
            MakeButton(scene, l, id + "Increase", "+", {3.1f, barY, 0.0f}, {0.8f, 0.6f}, BLUE, 0.4f).refAs<ButtonHandler>();
        // The left end of the full bar: with barUnit 0.3 and a maximum of 10 it is -1.5. The
        // inactive bar spans the full width, centred on 0.
        const float left = -menu.barUnit * static_cast<float>(MAX_LEVEL) * 0.5f;
        GameObject& inactive = Part(scene, l, "BarInactive", {0.0f, barY, 0.0f});
        SpriteRenderer& off = MenuScreens::AddSprite(inactive, Sprite::Shape("RoundedRect", {0.3f, 0.3f}), BAR_OFF, 11, SORTING);
        off.drawMode = SpriteRenderer::DrawMode::Sliced;
        off.size = {menu.barUnit * static_cast<float>(MAX_LEVEL), 0.3f};
        // Starts here with no width; UpdateSensitivityBar gives it its size and moves its centre
        // so that it grows to the right.
        GameObject& active = Part(scene, l, "Bar", {left, barY, -0.01f});
        SpriteRenderer& on = MenuScreens::AddSprite(active, Sprite::Shape("RoundedRect", {0.3f, 0.3f}), GOLD, 12, SORTING);
        on.drawMode = SpriteRenderer::DrawMode::Sliced;
        on.size = {0.0f, 0.3f};
        target.container = line.ref();
        target.sensitivityBarInactive = off.refAs<SpriteRenderer>();
        target.sensitivityBar = on.refAs<SpriteRenderer>();
        rowsBelowVibration.push_back(line.ref());
        // Must stay equal to movementsOnOneHandedToggle.movementY below, or hiding the one-handed
        // row would leave a gap or an overlap.
        y -= row * 1.1f;
        return line.ref();
    };
    sensitivity(menu.oneHandedSensitivity, "OneHandedSensitivity", "SettingsMenu.oneHandedSensitivityLabel");
    sensitivity(menu.gamepadSensitivity, "GamepadSensitivity", "SettingsMenu.gamepadSensitivityLabel");
    // The one-handed row is left out of this list, since it is the one being hidden. The rows from
    // the cloud buttons down join it later.
    rowsBelowSensitivity.push_back(menu.gamepadSensitivity.container);

    // The 0.1 is not taken off y itself, so it does not add up: this row and the two after it each
    // sit 0.1 below the running position. Outside a level that is -3.795, -4.95 and -6.215.
    GameObject& cloud = Part(scene, m, "CloudRow", {0.0f, y - 0.1f, 0.0f});
    menu.cloudSaveButton = BilingualButton(scene, cloud.transform(), "CloudSave", TextTable::Text("SettingsMenu.cloudSaveButton"),
                                           {-1.95f, 0.0f, 0.0f}, {3.6f, 0.85f}, BLUE, 0.32f)
                               .refAs<ButtonHandler>();
    menu.cloudLoadButton = BilingualButton(scene, cloud.transform(), "CloudLoad", TextTable::Text("SettingsMenu.cloudLoadButton"),
                                           {1.95f, 0.0f, 0.0f}, {3.6f, 0.85f}, BLUE, 0.32f)
                               .refAs<ButtonHandler>();
    y -= row * 1.05f;
    GameObject& sign = Part(scene, m, "SignInRow", {0.0f, y - 0.1f, 0.0f});
    // A starting caption in English; OnAuthenticationChange sets the right one for the language
    // and the sign-in state when the menu is enabled.
    ButtonHandler& signIn = MakeButton(scene, sign.transform(), "SignInOut",
                                       PlainText(TextTable::Text("SettingsMenu.GooglePlaySignInText").english()),
                                       {0.0f, 0.0f, 0.0f}, {7.6f, 0.85f}, VIOLET, 0.3f);
    menu.googlePlaySignInOutButton = signIn.refAs<ButtonHandler>();
    y -= row * 1.15f;
    // The lowest row: FitPanel takes the panel's bottom edge 0.85 below it. The gamepad hints hang
    // 1.4 below the row, so 0.55 under that edge, within the BOTTOM_ROOM that PlaceIn keeps free.
    GameObject& back = Part(scene, m, "BackRow", {0.0f, y - 0.1f, 0.0f});
    menu.backButton = BilingualButton(scene, back.transform(), "Back", TextTable::Text("SettingsMenu.backButton"),
                                      {0.0f, 0.0f, 0.0f}, {2.3f, 0.9f}, SLATE, BOTTOM_ROW_POINTS * 1.2f)
                          .refAs<ButtonHandler>();
    // The two privacy pages beside it; their long captions ("POLÍTICA DE PRIVACIDAD") take two lines rather
    // than a size of their own, so the row reads at one size.
    ButtonHandler& privacy = BilingualButton(scene, back.transform(), "DataPrivacy", TextTable::Text("SettingsMenu.dataPrivacyButton"),
                                             {-2.5f, 0.0f, 0.0f}, {2.3f, 0.9f}, SLATE, BOTTOM_ROW_POINTS, true);
    // This button's handler sits on its own object; SettingsMenu::Awake does not bind it.
    privacy.gameObject().AddComponent<AnalyticsOptOutHandler>();
    menu.dataPrivacyButton = privacy.refAs<ButtonHandler>();
    menu.privacyPolicyButton = BilingualButton(scene, back.transform(), "PrivacyPolicy",
                                               TextTable::Text("SettingsMenu.privacyPolicyButton"), {2.5f, 0.0f, 0.0f},
                                               {2.3f, 0.9f}, SLATE, BOTTOM_ROW_POINTS, true)
                                   .refAs<ButtonHandler>();
    // Under the panel, while a pad is connected: what its buttons do here.
    GamepadHints::Build(scene, back.transform(), "GamepadHints", {0.0f, -1.4f, 0.0f},
                        {{GamepadProfile::Button::A, "GamepadHints.select"}, {GamepadProfile::Button::B, "GamepadHints.back"}},
                        SORTING, 12);
    menu.panel = sprite.refAs<SpriteRenderer>();
    menu.panelRim = outline.refAs<SpriteRenderer>();
    // The title's centre plus a margin. This edge stays fixed when rows come and go; only the
    // bottom one moves.
    menu.panelTop = top + 0.95f;
    // These rows lie below both rows that can be hidden, so they are in both lists and can be
    // shifted twice.
    for (GameObject* o : {&cloud, &sign, &back}) {
        rowsBelowVibration.push_back(o->ref());
        rowsBelowSensitivity.push_back(o->ref());
    }
    menu.movementsOnNoVibrator.objects = rowsBelowVibration;
    // Equal to the step after each toggle row, so the rows below close the gap exactly: 1.1, or
    // 0.95 in a level.
    menu.movementsOnNoVibrator.movementY = row;
    menu.movementsOnOneHandedToggle.objects = rowsBelowSensitivity;
    menu.movementsOnOneHandedToggle.movementY = row * 1.1f;
    // Last, because it reads the back button's row, the two frame sprites and panelTop. Outside a
    // level the panel then spans 7.65 to -7.065; in a level, 7.15 to -5.8175.
    menu.FitPanel();
    return menu;
}

} // namespace kelvane
