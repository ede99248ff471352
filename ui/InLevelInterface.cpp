/*
 * Builds the play scene's indicators in code and stores references to them in a UIController.
 * Build registers the floating-text templates, hangs the indicators under three anchors and the
 * root, adds the saved-coins HUD, lets InLevelMenus add the menus, and only then wakes the root.
 * That order matters: the root stays inactive until the references are stored, and the templates
 * must be registered before they are fetched. The sprite and text helpers put what they make on
 * the "UI" sorting layer, where sortingOrder decides what covers what. FillDifficultyLooks stands
 * apart and only completes a shared configuration.
 */
#include "ui/InLevelInterface.h"

#include <glm/vec4.hpp>

#include "foundation/MultilanguageFieldFormat.h"
#include "foundation/ScreenController.h"
#include "foundation/TextTable.h"
#include "platform/objects/GameObject.h"
#include "platform/objects/Runtime.h"
#include "platform/objects/Scene.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/objects/TagsAndLayers.h"
#include "platform/objects/TemplateLibrary.h"
#include "platform/text/TextRenderer.h"
#include "platform/objects/Transform.h"
#include "ui/HUD.h"
#include "ui/InLevelMenus.h"
#include "ui/LaunchHint.h"
#include "ui/MenuPalette.h"
#include "ui/UIController.h"
#include "ui/StarsBar.h"
#include "ui/UISharedConfiguration.h"

namespace kelvane {
namespace {
// Used for both the UIController root and the HUD object. Child offsets add to it, so the strip's
// 0.1 ends up at z = -0.9, a little behind its neighbours.
constexpr float DEPTH = -1.0f; // world units in front of the play plane
using menu_palette::WHITE;
const glm::vec4 SOFT_WHITE{0.86f, 0.89f, 0.97f, 0.85f};
const glm::vec4 PANEL{0.02f, 0.03f, 0.08f, 0.55f};
const glm::vec4 TRACK{0.10f, 0.12f, 0.22f, 0.9f};
using menu_palette::GOLD;
using menu_palette::GOLD_RIM;
const glm::vec4 SPEED{0.35f, 0.95f, 1.0f, 1.0f};

// The difficulty looks the menus share: easy in mint, normal in amber, hard in coral.
} // namespace

// Gives each difficulty without a star sprite a colour, a star and a bar fill. The star alone
// decides for the whole entry: a look with a star is left untouched, and a look without one gets
// all three values replaced, even if its colour was set.
void InLevelInterface::FillDifficultyLooks(UISharedConfiguration& shared)
{
    const glm::vec4 colors[UISharedConfiguration::DIFFICULTY_COUNT] = {
        {0.36f, 0.90f, 0.62f, 1.0f}, {1.0f, 0.74f, 0.26f, 1.0f}, {1.0f, 0.42f, 0.45f, 1.0f}};
    for (int i = 0; i < UISharedConfiguration::DIFFICULTY_COUNT; ++i) {
        auto& look = shared.difficultyColorSettings[static_cast<std::size_t>(i)];
        // A default-constructed Sprite supplies the "nothing set" texture to compare with, so the
        // test does not depend on how an empty texture is represented.
        if (look.starEnabled.texture != Sprite().texture) {
            continue; // set by the scene already
        }
        look.color = colors[i];
        look.starEnabled = Sprite::Shape("Star", {0.46f, 0.46f});
        look.starBarActive = Sprite::Shape("RoundedRect", {1.0f, 0.16f});
    }
}

namespace {

// Creates an object under a parent and places it relative to that parent, so a scaled parent also
// scales the offset. The layer is passed in and set on every object made here.
GameObject& Child(Scene& scene, Transform& parent, const std::string& name, glm::vec3 position, int layer)
{
    GameObject& object = scene.CreateObject(name, &parent);
    object.SetLayer(layer);
    object.transform().SetLocalPosition(position);
    return object;
}

SpriteRenderer& AddSprite(GameObject& object, const Sprite& sprite, glm::vec4 color, int order)
{
    SpriteRenderer& renderer = object.AddComponent<SpriteRenderer>();
    renderer.sprite = sprite;
    renderer.color = color;
    renderer.SetSortingLayerName("UI");
    renderer.sortingOrder = order;
    // A sprite with a border is drawn sliced, which keeps its edges unstretched, and its size then
    // comes from the renderer. The size is therefore copied from the sprite, or the two could
    // differ.
    if (sprite.border != glm::vec4(0.0f)) {
        renderer.drawMode = SpriteRenderer::DrawMode::Sliced;
        renderer.size = sprite.size;
    }
    return renderer;
}

// Adds an outlined, non-wrapping text on the "UI" sorting layer. It also overwrites the object's
// local scale with TEXT_SCALE, so children of a text object shrink with it and must allow for that
// in their offsets. A font size of 17 comes out as 17 × 0.035 = 0.595.
TextRenderer& AddText(GameObject& object, const std::string& text, float fontSize, TextRenderer::Alignment alignment,
                      glm::vec4 color, int order)
{
    object.transform().SetLocalScale(glm::vec3(InLevelInterface::TEXT_SCALE));
    TextRenderer& renderer = object.AddComponent<TextRenderer>();
    renderer.text = text;
    renderer.fontSize = fontSize;
    renderer.alignment = alignment;
    renderer.color = color;
    renderer.wordWrapping = false;
    renderer.outlineWidth = 0.06f;
    renderer.outlineColor = {0.0f, 0.0f, 0.05f, 0.8f};
    renderer.SetSortingLayerName("UI");
    renderer.sortingOrder = order;
    return renderer;
}

// A text shown in the current language, re-texted on a change.
void MakeBilingual(GameObject& object, TextRenderer& text, const MultilanguageString& string)
{
    // The renderer starts with the English text, while the field added beside it holds the Spanish
    // one.
    text.text = string.english();
    auto& field = object.AddComponent<MultilanguageField>();
    field.spanish.text = string.spanish();
}

// Looks up the UI layer's index. A negative result, meaning the layer was not found, becomes 0 so
// that SetLayer gets a usable index.
int UiLayer(const Scene& scene)
{
    const int layer = scene.runtime().tagsAndLayers().FindLayer(UIController::LAYER_UI);
    return layer < 0 ? 0 : layer;
}

// Fills a template's root with an empty, centred text. The root must already belong to a scene,
// because the layer is looked up through it. Order 20 puts these texts over the indicators, whose
// highest order is 6, and under the menus' dimming sheet at 50.
void BuildFloatingText(GameObject& root, float fontSize, glm::vec4 color)
{
    root.SetLayer(UiLayer(*root.scene()));
    TextRenderer& text = AddText(root, "", fontSize, TextRenderer::Alignment::Center, color, 20);
    text.outlineWidth = 0.12f;
}
} // namespace

// Registers each floating-text template only if its name is still free, so a template registered
// earlier is kept and repeated calls change nothing. The three differ only in font size: 8, 13 and
// 26, or 0.28, 0.455 and 0.91 after TEXT_SCALE.
void InLevelInterface::RegisterTemplates(TemplateLibrary& templates)
{
    if (!templates.IsRegistered(SCORE_POPUP_TEMPLATE)) {
        templates.Register(SCORE_POPUP_TEMPLATE, [](GameObject& root) { BuildFloatingText(root, 8.0f, WHITE); });
    }
    if (!templates.IsRegistered(POWER_UP_TEXT_TEMPLATE)) {
        templates.Register(POWER_UP_TEXT_TEMPLATE, [](GameObject& root) { BuildFloatingText(root, 13.0f, WHITE); });
    }
    if (!templates.IsRegistered(COMBO_MESSAGE_TEMPLATE)) {
        templates.Register(COMBO_MESSAGE_TEMPLATE, [](GameObject& root) { BuildFloatingText(root, 26.0f, WHITE); });
    }
}

// Creates the whole interface in the given scene and returns its controller, already awake.
// Positions are relative to the anchors, so the numbers below are insets from a screen edge or
// offsets from the middle, not places in the world.
UIController& InLevelInterface::Build(Scene& scene)
{
    Runtime& run = scene.runtime();
    RegisterTemplates(run.templates());
    // Colours that follow the difficulty are set when the controller wakes; white until then.
    const glm::vec4 difficulty = WHITE;
    const int layer = UiLayer(scene);

    // Built around three anchors at the screen's top edge (left corner, middle, right corner), which the
    // controller moves to the screen's edges when it wakes; the strip is stretched to the screen's width.
    const float top = 0.0f;
    // Both corners are zero because each side has its own anchor. Offsets on the left are
    // therefore positive and those on the right negative.
    const float left = 0.0f;
    const float right = 0.0f;
    // The two rows lie 0.38 above and below the strip's middle at -1.0, which gives -0.62 and
    // -1.38.
    const float row1 = top - 0.62f;
    const float row2 = top - 1.38f;

    GameObject& root = scene.CreateObject("UIController");
    root.SetActive(false); // configured first, woken last
    root.SetLayer(layer);
    root.transform().SetPosition({0.0f, 0.0f, DEPTH});
    UIController& ui = root.AddComponent<UIController>();
    GameObject& leftAnchor = Child(scene, root.transform(), "TopLeft", {0.0f, 0.0f, 0.0f}, layer);
    GameObject& middleAnchor = Child(scene, root.transform(), "Top", {0.0f, 0.0f, 0.0f}, layer);
    GameObject& rightAnchor = Child(scene, root.transform(), "TopRight", {0.0f, 0.0f, 0.0f}, layer);
    ui.topLeftAnchor = leftAnchor.ref();
    ui.topAnchor = middleAnchor.ref();
    ui.topRightAnchor = rightAnchor.ref();
    Transform& m = middleAnchor.transform();

    // The strip behind the indicators, and the ball area's top line under it (1 unit wide, stretched).
    GameObject& panel = Child(scene, m, "Strip", {0.0f, top - STRIP_HEIGHT * 0.5f, 0.1f}, layer);
    // A sprite is placed by its centre here, so half the height is subtracted: centred at -1.0
    // with height 2.0, the strip covers 0 down to -2.0. Order -10 keeps it behind every indicator,
    // and the line at its lower edge follows at -9.
    ui.strip = AddSprite(panel, Sprite::Shape("Square", {1.0f, STRIP_HEIGHT}), PANEL, -10).refAs<SpriteRenderer>();
    GameObject& line = Child(scene, m, "TopLine", {0.0f, top - STRIP_HEIGHT, 0.05f}, layer);
    ui.topLine = AddSprite(line, Sprite::Shape("Square", {1.0f, 0.035f}), glm::vec4(glm::vec3(difficulty), 0.55f), -9)
                     .refAs<SpriteRenderer>();

    // Left: lives, then the level.
    GameObject& lifeIcon = Child(scene, leftAnchor.transform(), "LifeIcon", {left + 0.45f, row1, 0.0f}, layer);
    AddSprite(lifeIcon, Sprite::Shape("Glow", {0.75f, 0.75f}), {0.6f, 0.8f, 1.0f, 0.45f}, 0);
    GameObject& lifeBall = Child(scene, lifeIcon.transform(), "Ball", {0.0f, 0.0f, 0.0f}, layer);
    AddSprite(lifeBall, Sprite::Shape("Circle", {0.34f, 0.34f}), WHITE, 1);
    GameObject& lives = Child(scene, leftAnchor.transform(), "Lives", {left + 0.78f, row1, 0.0f}, layer);
    ui.livesText = AddText(lives, "0", 17.0f, TextRenderer::Alignment::Left, WHITE, 2).refAs<TextRenderer>();
    GameObject& level = Child(scene, leftAnchor.transform(), "Level", {left + 0.22f, row2, 0.0f}, layer);
    const MultilanguageString& caption = TextTable::Text("UIController.levelCaption");
    TextRenderer& levelText = AddText(level, caption.english(), 11.0f, TextRenderer::Alignment::Left, SOFT_WHITE, 2);
    levelText.characterSpacing = 0.06f;
    auto& levelField = level.AddComponent<MultilanguageFieldFormat>();
    levelField.spanish.text = caption.spanish();
    // The controller receives the format field rather than the renderer, because this caption is a
    // format in two languages and not a fixed text.
    ui.levelField = levelField.refAs<MultilanguageFieldFormat>();

    // Middle: the score with its shadow, over the three-star bar.
    GameObject& shadow = Child(scene, m, "ScoreShadow", {0.05f, row1 - 0.05f, 0.02f}, layer);
    ui.scoreShadowText = AddText(shadow, "0", 27.0f, TextRenderer::Alignment::Center, difficulty, 1).refAs<TextRenderer>();
    // The shadow is a second copy of the score, 0.05 to the right and below, one order behind it.
    // It has no outline, which would otherwise make it look thicker than the score's own edge.
    ui.scoreShadowText->outlineWidth = 0.0f;
    GameObject& score = Child(scene, m, "Score", {0.0f, row1, 0.0f}, layer);
    ui.scoreText = AddText(score, "0", 27.0f, TextRenderer::Alignment::Center, WHITE, 2).refAs<TextRenderer>();

    GameObject& starsBar = Child(scene, m, "StarsBar", {0.0f, row2, 0.0f}, layer);
    GameObject& track = Child(scene, starsBar.transform(), "Track", {0.0f, 0.0f, 0.01f}, layer);
    // The track is 0.16 wider than the full bar and 0.10 taller than the fill, leaving a rim of
    // 0.08 at the ends and 0.05 above and below.
    AddSprite(track, Sprite::Shape("RoundedRect", {StarsBar::MAX_VALUE + 0.16f, 0.26f}), TRACK, 0);
    GameObject& fill = Child(scene, starsBar.transform(), "Fill", {-StarsBar::MAX_VALUE * 0.5f, 0.0f, 0.0f}, layer);
    Sprite fillSprite = Sprite::Shape("RoundedRect", {1.0f, 0.16f});
    // With the pivot on its left edge and the object at the bar's left end, the fill grows to the
    // right when it is widened. A centred pivot would make it spread both ways.
    fillSprite.pivot = {0.0f, 0.5f};
    ui.starsBarActive = AddSprite(fill, fillSprite, difficulty, 1).refAs<SpriteRenderer>();
    ui.starDisabled = Sprite::Shape("Star", {0.40f, 0.40f});
    ui.starDisabledColor = {0.55f, 0.60f, 0.75f, 0.55f};
    for (int i = 0; i < StarsBar::STARS; ++i) {
        // Splits the bar into equal parts and puts a star at the end of each. For the last star
        // the fraction is 1, so x is +MAX_VALUE / 2, the bar's right end. The cast makes the
        // division a float one. Stars are pushed from left to right, so index i holds the object
        // named with i + 1.
        const float x = -StarsBar::MAX_VALUE * 0.5f + StarsBar::MAX_VALUE * static_cast<float>(i + 1) / StarsBar::STARS;
        GameObject& star = Child(scene, starsBar.transform(), "Star" + std::to_string(i + 1), {x - 0.05f, 0.0f, -0.01f}, layer);
        ui.stars.push_back(AddSprite(star, ui.starDisabled, ui.starDisabledColor, 3).refAs<SpriteRenderer>());
    }

    // Right: the level's coins, then the ball speed.
    GameObject& coinIcon = Child(scene, rightAnchor.transform(), "CoinIcon", {right - 0.42f, row1, 0.0f}, layer);
    AddSprite(coinIcon, Sprite::Shape("Circle", {0.36f, 0.36f}), GOLD, 1);
    GameObject& coinRim = Child(scene, coinIcon.transform(), "Rim", {0.0f, 0.0f, -0.01f}, layer);
    AddSprite(coinRim, Sprite::Shape("Ring", {0.36f, 0.36f}), GOLD_RIM, 2);
    GameObject& coins = Child(scene, rightAnchor.transform(), "Coins", {right - 0.74f, row1, 0.0f}, layer);
    ui.coinsText = AddText(coins, "0", 17.0f, TextRenderer::Alignment::Right, GOLD_RIM, 2).refAs<TextRenderer>();
    // Smaller and tighter than the size of 17 with default spacing that the text starts with.
    ui.coinFontSizeOn3Digits = 14.0f;
    ui.coinCharSpacingOn3Digits = -0.03f; // em
    ui.speedContainerOffsetXOnCoin2Digits = 0.0f;

    const float speedScale = 0.25f; // the 8-unit bar drawn 2 units wide
    // The bar's pivot is on its left, so the container is moved left by the drawn width to end at
    // the inset: -0.22 - 8 × 0.25 = -2.22, and the bar runs from there to -0.22. This mirrors the
    // level caption's inset of 0.22 on the left.
    GameObject& speed = Child(scene, rightAnchor.transform(), "Speed", {right - 0.22f - UIController::SPEED_BAR_INACTIVE_WIDTH * speedScale, row2, 0.0f}, layer);
    speed.transform().SetLocalScale({speedScale, speedScale, 1.0f});
    ui.speedContainer = speed.ref();
    GameObject& speedTrack = Child(scene, speed.transform(), "Inactive", {0.0f, 0.0f, 0.01f}, layer);
    Sprite trackSprite = Sprite::Shape("RoundedRect", {UIController::SPEED_BAR_INACTIVE_WIDTH, 0.9f});
    trackSprite.pivot = {0.0f, 0.5f};
    ui.speedBarInactive = AddSprite(speedTrack, trackSprite, TRACK, 0).refAs<SpriteRenderer>();
    GameObject& speedFill = Child(scene, speed.transform(), "Active", {0.0f, 0.0f, 0.0f}, layer);
    // The fill starts with no width and its object is switched off below, so only the empty track
    // shows at first. The left pivot lets it grow to the right, as in the stars bar.
    Sprite speedSprite = Sprite::Shape("RoundedRect", {0.0f, 0.62f});
    speedSprite.pivot = {0.0f, 0.5f};
    ui.speedBarActive = AddSprite(speedFill, speedSprite, SPEED, 1).refAs<SpriteRenderer>();
    speedFill.SetActive(false);

    // The frame-rate counter, under the strip on the right (a setting; off by default on the desktop).
    GameObject& fps = Child(scene, rightAnchor.transform(), "FPS", {right - 0.2f, top - STRIP_HEIGHT - 0.3f, 0.0f}, layer);
    ui.fpsText = AddText(fps, "", 9.0f, TextRenderer::Alignment::Right, SOFT_WHITE, 2).refAs<TextRenderer>();

    // The combo: its number and caption under the strip, its messages from the middle of the field.
    const float comboY = top - STRIP_HEIGHT - 1.0f;
    GameObject& comboNumber = Child(scene, m, "Combo", {0.0f, comboY, 0.0f}, layer);
    ui.combo.comboText = AddText(comboNumber, "", 40.0f, TextRenderer::Alignment::Center, difficulty, 6).refAs<TextRenderer>();
    ui.combo.comboText->outlineWidth = 0.1f;
    // The label hangs under a text object already scaled by TEXT_SCALE, so the offset is divided
    // by it: -0.85 / 0.035 is about -24.3 local units, which is 0.85 below the number on screen.
    GameObject& comboLabel = Child(scene, comboNumber.transform(), "Label", {0.0f, -0.85f / TEXT_SCALE, 0.0f}, layer);
    // Scale 1 keeps the parent's TEXT_SCALE from being applied twice. AddText would set it again,
    // which is why this renderer is configured by hand.
    comboLabel.transform().SetLocalScale(glm::vec3(1.0f));
    TextRenderer& labelText = comboLabel.AddComponent<TextRenderer>();
    labelText.fontSize = 12.0f;
    labelText.color = SOFT_WHITE;
    labelText.wordWrapping = false;
    labelText.characterSpacing = 0.25f;
    labelText.outlineWidth = 0.08f;
    labelText.SetSortingLayerName("UI");
    labelText.sortingOrder = 6;
    MakeBilingual(comboLabel, labelText, TextTable::Text("UIController.comboLabel"));
    ui.combo.comboLabelText = labelText.refAs<TextRenderer>();
    // Switching off the number hides the label too, since the label is its child.
    comboNumber.SetActive(false);
    // Parented to the root and not to the top anchor, so moving the anchors to the screen's edge
    // leaves the messages' origin in place.
    GameObject& messages = Child(scene, root.transform(), "ComboMessages", {0.0f, 0.0f, 0.0f}, layer);
    ui.combo.comboMessagesContainer = messages.ref();

    TemplateLibrary& templates = run.templates();
    // These lookups rely on RegisterTemplates having run at the start of this method.
    ui.floatingTexts.scorePopupParameters.templateObject = templates.Get(SCORE_POPUP_TEMPLATE);
    ui.floatingTexts.powerUpAnimationParameters.templateObject = templates.Get(POWER_UP_TEXT_TEMPLATE);
    ui.combo.comboMessageAnimationParameters.templateObject = templates.Get(COMBO_MESSAGE_TEMPLATE);

    // The launch hint under the paddle, until the first launch of the run.
    GameObject& hint = Child(scene, root.transform(), "LaunchHint", {0.0f, 0.0f, 0.0f}, layer);
    TextRenderer& hintText = AddText(hint, "", 15.0f, TextRenderer::Alignment::Center, WHITE, 4);
    MakeBilingual(hint, hintText, TextTable::Text("UIController.launchHint"));
    hint.AddComponent<LaunchHint>().text = hintText.refAs<TextRenderer>();

    // The saved coins, shown only during a continue offer in a level.
    GameObject& hudObject = scene.CreateObject("HUD");
    hudObject.SetLayer(layer);
    hudObject.transform().SetPosition({0.0f, 0.0f, DEPTH});
    HUD& hud = hudObject.AddComponent<HUD>();
    // The HUD component sits on an object of its own, but its visuals hang under the right anchor,
    // so they move with that corner and need the controller's root to be active as well as this
    // container. No exclusiveCamera is set, which the HUD allows.
    GameObject& hudContainer = Child(scene, rightAnchor.transform(), "SavedCoins", {0.0f, 0.0f, 0.0f}, layer);
    GameObject& hudCoin = Child(scene, hudContainer.transform(), "Coin", {right - 0.42f, top - STRIP_HEIGHT - 0.5f, 0.0f}, layer);
    AddSprite(hudCoin, Sprite::Shape("Circle", {0.4f, 0.4f}), GOLD, 61); // over the menus' dimmed field
    GameObject& hudCoins = Child(scene, hudContainer.transform(), "Coins", {right - 0.74f, top - STRIP_HEIGHT - 0.5f, 0.0f}, layer);
    // Orders 61 and 62 lift the coin and its number over the dimming sheet at 50, so the total
    // stays bright during an offer.
    hud.coinsText = AddText(hudCoins, "0", 17.0f, TextRenderer::Alignment::Right, GOLD_RIM, 62).refAs<TextRenderer>();
    hud.container = hudContainer.ref();

    // Must come before the root is woken, because it stores the menu camera, the overlay and the
    // menus in the controller.
    InLevelMenus::Build(scene, ui);
    root.SetActive(true);
    return ui;
}

} // namespace kelvane
