/*
 * Creates the shop's objects in two stages. Build makes an inactive root with the fixed parts and
 * stores references to them in the menu's fields. Awake then uses those fields to copy the slot
 * and tab templates, connect the buttons, record the open positions and default looks, and set up
 * navigation and fades. The windows' clipping and the reports to the pad's navigation are here
 * too, and the click and slide code calls them while the menu runs.
 */
#include "ui/UpgradesMenu.h"

// The shop's objects: its templates (a slot, a tab), the two windows, the rows and tabs, the
// navigation and the opening animations.

#include <cmath>
#include <cstdio>

#include "foundation/AudioController.h"
#include "foundation/EventHandler.h"
#include "foundation/GamepadController.h"
#include "foundation/ScreenController.h"
#include "foundation/TextSubstitution.h"
#include "foundation/TextTable.h"
#include "platform/objects/GameObject.h"
#include "platform/objects/Log.h"
#include "platform/objects/Runtime.h"
#include "platform/objects/Scene.h"
#include "platform/objects/TemplateLibrary.h"
#include "platform/objects/Time.h"
#include "platform/objects/Transform.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/text/TextRenderer.h"
#include "progress/UpgradeConfiguration.h"
#include "ui/ButtonBuilder.h"
#include "ui/ButtonHandler.h"
#include "ui/HUD.h"
#include "ui/MenuPalette.h"
#include "ui/MenuScreens.h"
#include "ui/MenuStarField.h"
#include "ui/MultiFaderItems.h"
#include "ui/UpgradeSlot.h"

namespace kelvane {
namespace {
// The layer the parts are built with. Awake later writes the menu's `sortingLayer` over it on
// every renderer below the root.
constexpr const char* SORTING = "UI - Menu";
using menu_palette::WHITE;
constexpr glm::vec4 PANEL{0.05f, 0.06f, 0.15f, 0.94f};
using menu_palette::PANEL_RIM;
constexpr glm::vec4 LIMIT{0.55f, 0.65f, 1.0f, 0.9f};
using menu_palette::LABEL;
using menu_palette::GOLD;
using menu_palette::GOLD_RIM;
constexpr glm::vec4 GREEN{0.20f, 0.72f, 0.40f, 1.0f};
using menu_palette::SLATE;
// Applies to the sliding panel and what hangs from it. The details window's lower edge, 8.25 units
// below the panel's centre, is therefore 6.27 world units below it. The back button hangs from the
// unscaled root and is placed in world units.
constexpr float PANEL_SCALE = 0.76f;  // the shop's local units to world units
// A rectangle set on such a text is in the text's own units, so a width in panel units has to be
// divided by this scale.
constexpr float TEXT_OBJECT_SCALE = 0.1f; // the shop's texts: font sizes of a few units
// With SLOTS_SEPARATION at 2.675, neighbouring slots have a gap of 0.375 between them.
constexpr float SLOT_SIZE = 2.3f;
// Both windows: the fourth slot, scaled up while selected, keeps its ring inside the window's rim.
constexpr float WINDOW_WIDTH = 11.3f;

using MS = MenuScreens;

// Takes the layer from the parent at the moment of creation, so a root must have its layer set
// before its parts are added.
GameObject& Part(Scene& scene, Transform& parent, const std::string& name, glm::vec3 position)
{
    GameObject& object = scene.CreateObject(name, &parent);
    object.SetLayer(parent.gameObject().layer());
    object.transform().SetLocalPosition(position);
    return object;
}

// Starts with an empty string, as the words depend on the language and on the selected kind.
// `position` is in the parent's units and is not affected by the small scale.
TextRenderer& ShopText(Scene& scene, Transform& parent, const std::string& name, glm::vec3 position, float size,
                       glm::vec4 color, int order, TextRenderer::Alignment alignment = TextRenderer::Alignment::Center)
{
    GameObject& object = Part(scene, parent, name, position);
    TextRenderer& text = MS::AddText(object, "", size, color, order, alignment, SORTING);
    object.transform().SetLocalScale(glm::vec3(TEXT_OBJECT_SCALE));
    return text;
}

SpriteRenderer& Panel(Scene& scene, Transform& parent, const std::string& name, glm::vec3 position, glm::vec2 size,
                      glm::vec4 color, int order, const char* shape = "RoundedRect")
{
    GameObject& object = Part(scene, parent, name, position);
    SpriteRenderer& sprite = MS::AddSprite(object, Sprite::Shape(shape, {1.6f, 1.6f}), color, order, SORTING);
    sprite.drawMode = SpriteRenderer::DrawMode::Sliced;
    sprite.size = size;
    return sprite;
}

// The caption is passed as a bilingual text, not as a resolved string. The sorting order of 10
// puts the button over the windows' backdrop and rim at -20 and -19.
ButtonHandler& ShopButton(Scene& scene, Transform& parent, const std::string& id, const MultilanguageString& caption,
                          glm::vec3 position, glm::vec2 size, glm::vec4 color, float fontSize)
{
    ButtonStyle style;
    style.id = id;
    style.size = size;
    style.color = color;
    style.fontSize = fontSize;
    style.sortingLayer = SORTING;
    style.sortingOrder = 10;
    style.layer = parent.gameObject().layer();
    return ButtonBuilder::BuildBilingual(scene, &parent, position, style, caption);
}

// The id is the part of the key after the prefix: "backButton" reads "UpgradesMenu.backButton".
const MultilanguageString& Text(const char* id) { return TextTable::Text(std::string("UpgradesMenu.") + id); }

// A slot: the body is the button (coloured by the kind), the icon and the price on it, the level badge
// at its top right corner and the ring shown while it is selected.
void BuildSlot(GameObject& root)
{
    Scene& scene = *root.scene();
    // Comes first because Part copies the layer from its parent.
    root.SetLayer(MS::Layer(scene, SORTING));
    UpgradeSlot& slot = root.AddComponent<UpgradeSlot>();
    ButtonStyle style;
    style.id = "Slot";
    style.caption = "0";
    style.size = glm::vec2(SLOT_SIZE);
    style.color = SLATE;
    style.glow = false;
    style.sortingLayer = SORTING;
    style.sortingOrder = 10;
    style.layer = root.layer();
    ButtonHandler& button = ButtonBuilder::Build(scene, &root.transform(), glm::vec3(0.0f), style);
    slot.button = button.refAs<ButtonHandler>();
    slot.backgroundRenderer = button.gameObject().GetComponent<SpriteRenderer>()->refAs<SpriteRenderer>();
    // The caption gets the scale of the shop's other texts, so its font size and rectangle are set
    // again in those units: 2.3 / 0.1 makes a rectangle 23 units wide, the width of the slot.
    if (TextRenderer* price = button.textMesh.get()) {
        price->transform().SetLocalPosition({0.0f, -0.72f, -0.01f});
        price->transform().SetLocalScale(glm::vec3(TEXT_OBJECT_SCALE));
        price->fontSize = 5.0f;
        price->rectSize = glm::vec2(SLOT_SIZE / TEXT_OBJECT_SCALE);
        price->colorGradient = VertexGradient::Vertical(WHITE, GOLD_RIM);
        slot.priceText = price->refAs<TextRenderer>();
    }
    // The parts are stacked by sorting order over the body at 10: the dark disc at 14, the icon at
    // 16, the badge at 17, its number at 18 and the selection ring at 19.
    GameObject& icon = Part(scene, button.transform(), "Icon", {0.0f, 0.2f, -0.01f});
    slot.iconRenderer = MS::AddSprite(icon, Sprite::Shape("Star", {1.15f, 1.15f}), WHITE, 16, SORTING).refAs<SpriteRenderer>();
    slot.spriteMask = MS::AddSprite(Part(scene, button.transform(), "Mask", {0.0f, 0.2f, -0.005f}),
                                    Sprite::Shape("Circle", {1.5f, 1.5f}), {0.0f, 0.0f, 0.05f, 0.35f}, 14, SORTING)
                          .refAs<SpriteRenderer>();
    GameObject& badge = Part(scene, button.transform(), "Level", {0.82f, 0.82f, -0.02f});
    // The badge has two shapes, a filled circle and a ring, and starts with the ring.
    slot.levelActive = Sprite::Shape("Circle", {0.72f, 0.72f});
    slot.levelInactive = Sprite::Shape("Ring", {0.72f, 0.72f});
    slot.levelRenderer = MS::AddSprite(badge, slot.levelInactive, SLATE, 17, SORTING).refAs<SpriteRenderer>();
    slot.levelContainer = badge.ref();
    TextRenderer& level = ShopText(scene, badge.transform(), "Number", {0.0f, 0.0f, -0.01f}, 7.5f, WHITE, 18);
    slot.levelText = level.refAs<TextRenderer>();
    // Hangs from the root, not from the button like the icon and the badge. At 2.4 units it
    // reaches 0.05 beyond the body on each side.
    GameObject& mark = Part(scene, root.transform(), "Selected", {0.0f, 0.0f, -0.03f});
    SpriteRenderer& ring = MS::AddSprite(mark, Sprite::Shape("RoundedOutline", {1.6f, 1.6f}), GOLD, 19, SORTING);
    ring.drawMode = SpriteRenderer::DrawMode::Sliced;
    ring.size = glm::vec2(SLOT_SIZE + 0.1f);
    // Hidden in the template, so a new slot starts without the mark.
    mark.SetActive(false);
    slot.selectedMark = mark.ref();
    const Sprite body = Sprite::Shape("RoundedRect", glm::vec2(SLOT_SIZE));
    // The two lists have the same layout and differ in their fourth sprite: a circle with a price,
    // a star without.
    slot.withPriceSprites = {body, body, body, Sprite::Shape("Circle", {1.5f, 1.5f})};
    slot.noPriceSprites = {body, body, body, Sprite::Shape("Star", {1.5f, 1.5f})};
}

// A tab: its button shows the category's name with the counter below it; a bar under it lights up
// while the tab is open.
void BuildTab(GameObject& root)
{
    Scene& scene = *root.scene();
    // Set before any part is added, as in BuildSlot.
    root.SetLayer(MS::Layer(scene, SORTING));
    UpgradeTab& tab = root.AddComponent<UpgradeTab>();
    ButtonStyle style;
    style.id = "Tab";
    // The longest category name, so every caption fits in both languages.
    std::string longest;
    for (const MultilanguageString& name : TextTable::List("UpgradeTab.UpgradeCategoryNames")) {
        for (const std::string& text : {name.english(), name.spanish()}) {
            // size() counts bytes, not the drawn width, so this is an estimate of the longest
            // name. On a tie the earlier one stays.
            longest = text.size() > longest.size() ? text : longest;
        }
    }
    style.caption = longest;
    style.size = {3.4f, 1.5f};
    style.color = SLATE;
    style.fontSize = 0.5f;
    style.glow = false;
    style.sortingLayer = SORTING;
    style.sortingOrder = 10;
    style.layer = root.layer();
    ButtonHandler& button = ButtonBuilder::Build(scene, &root.transform(), glm::vec3(0.0f), style);
    tab.button = button.refAs<ButtonHandler>();
    if (TextRenderer* title = button.textMesh.get()) {
        // Moved above the middle to leave room for the counter, which sits at -0.35.
        title->transform().SetLocalPosition({0.0f, 0.2f, -0.01f});
        tab.title = title->refAs<TextRenderer>();
    }
    TextRenderer& counter = ShopText(scene, button.transform(), "Counter", {0.0f, -0.35f, -0.01f}, 3.6f, LABEL, 16);
    counter.enableVertexGradient = true;
    counter.colorGradient = VertexGradient::Vertical(WHITE, LABEL);
    tab.counter = counter.refAs<TextRenderer>();
    // The look for the open tab, in contrast to the plainer label gradient just given to the
    // counter.
    tab.activeTextGradient = VertexGradient::Vertical(WHITE, GOLD_RIM);
    // The open and closed marks share one place, 0.23 below the button's lower edge (-0.98 against
    // -0.75). The open one has a bar and a diamond, the closed one a smaller grey diamond alone.
    GameObject& active = Part(scene, root.transform(), "Active", {0.0f, -0.98f, 0.0f});
    MS::AddSprite(active, Sprite::Shape("RoundedRect", {3.0f, 0.16f}), GOLD, 12, SORTING);
    GameObject& activeIcon = Part(scene, active.transform(), "Icon", {0.0f, 0.0f, -0.01f});
    tab.iconActive = MS::AddSprite(activeIcon, Sprite::Shape("Diamond", {0.42f, 0.42f}), WHITE, 13, SORTING).refAs<SpriteRenderer>();
    tab.activeContainer = active.ref();
    GameObject& inactive = Part(scene, root.transform(), "Inactive", {0.0f, -0.98f, 0.0f});
    GameObject& inactiveIcon = Part(scene, inactive.transform(), "Icon", {0.0f, 0.0f, -0.01f});
    tab.iconInactive = MS::AddSprite(inactiveIcon, Sprite::Shape("Diamond", {0.3f, 0.3f}), SLATE, 13, SORTING).refAs<SpriteRenderer>();
    tab.inactiveContainer = inactive.ref();
}

} // namespace

// ---- building ----

void UpgradesMenu::RegisterTemplates(Scene& scene)
{
    // The library belongs to the runtime and not to the scene, so a template may already be there
    // from an earlier call. The check keeps it from being registered twice.
    TemplateLibrary& templates = scene.runtime().templates();
    if (!templates.IsRegistered(SLOT_TEMPLATE)) {
        templates.Register(SLOT_TEMPLATE, [](GameObject& root) { BuildSlot(root); });
    }
    if (!templates.IsRegistered(TAB_TEMPLATE)) {
        templates.Register(TAB_TEMPLATE, [](GameObject& root) { BuildTab(root); });
    }
}

UpgradesMenu& UpgradesMenu::Build(Scene& scene, MenuStarField* stars)
{
    // Has to come before the two Get calls below, whose results are dereferenced at once.
    RegisterTemplates(scene);
    GameObject& root = scene.CreateObject("UpgradesMenu");
    // Done before the component is added: Awake reads the fields filled in below, so it must not
    // run until Build is through.
    root.SetActive(false); // wakes when the main menu opens it
    root.SetLayer(MS::Layer(scene, SORTING));
    root.transform().SetPosition({0.0f, 0.0f, -1.0f});
    UpgradesMenu& menu = root.AddComponent<UpgradesMenu>();
    menu.categoriesConfiguration = CategoryConfigurations();
    menu.slotTemplate = scene.runtime().templates().Get(SLOT_TEMPLATE)->ref();
    menu.tabTemplate = scene.runtime().templates().Get(TAB_TEMPLATE)->ref();
    // Without a star field the reference stays empty, and SetupOpenCloseAnimations leaves out the
    // change of scrolling speed.
    if (stars) {
        menu.mainMenuBackground = stars->refAs<MenuStarField>();
    }
    menu.onPurchaseUpgradeSound = GameSound::CoinPickup;

    // What slides with the opening hangs from this panel. SetupOpenCloseAnimations moves this one
    // transform.
    GameObject& panel = Part(scene, root.transform(), "Background", {0.0f, 0.0f, 0.0f});
    panel.transform().SetLocalScale(glm::vec3(PANEL_SCALE));
    menu.backgroundContainer = panel.ref();
    Transform& p = panel.transform();

    GameObject& tabs = Part(scene, p, "Tabs", {0.0f, 7.15f, 0.0f});
    menu.tabsWindow = tabs.ref();

    // The slots' window slides out from under the line below the tabs.
    SpriteRenderer& tabsLimit = Panel(scene, p, "TabsLimit", {0.0f, 5.95f, -0.05f}, {WINDOW_WIDTH - 0.4f, 0.14f}, LIMIT, 20);
    // The y given here is the open position: PrepareWindow reads it back from the transform in
    // Awake.
    GameObject& slotsWindow = Part(scene, p, "UpgradesWindow", {0.0f, 4.35f, 0.0f});
    Panel(scene, slotsWindow.transform(), "Backdrop", {0.0f, -1.82f, 0.1f}, {WINDOW_WIDTH, 7.0f}, PANEL, -20);
    Panel(scene, slotsWindow.transform(), "Rim", {0.0f, -1.82f, 0.09f}, {WINDOW_WIDTH, 7.0f}, PANEL_RIM, -19, "RoundedOutline");
    GameObject& rows = Part(scene, slotsWindow.transform(), "Rows", {0.0f, 0.0f, 0.0f});
    menu.rowsContainer = rows.ref();
    menu.upgradesWindow.window = slotsWindow.ref();
    // The backdrop spans -0.97 to 6.03 when open. Raised by 7.6 its lower edge is at 6.63, above
    // the line's lower edge at 5.88, so the closed window is clipped away completely. A taller
    // window needs a longer travel.
    menu.upgradesWindow.closedPosY = 4.35f + 7.6f;
    menu.upgradesWindow.animationDuration = 0.35f;
    menu.upgradesWindow.soundOpen = GameSound::OnChangeWorld;
    // Move skips the sound for None, so closing is silent.
    menu.upgradesWindow.soundClose = GameSound::None;
    menu.upgradesWindow.spriteAboveWindowLimit = tabsLimit.refAs<SpriteRenderer>();

    // The details window slides out from under the line below the slots.
    SpriteRenderer& slotsLimit = Panel(scene, p, "SlotsLimit", {0.0f, -1.25f, -0.05f}, {WINDOW_WIDTH - 0.4f, 0.14f}, LIMIT, 20);
    // As with the slots' window, this y is the open position. The backdrop then spans -8.25 to
    // -1.65, just under the line at -1.25.
    GameObject& details = Part(scene, p, "DetailsWindow", {0.0f, -4.95f, 0.0f});
    Transform& d = details.transform();
    Panel(scene, d, "Backdrop", {0.0f, 0.0f, 0.1f}, {WINDOW_WIDTH, 6.6f}, PANEL, -20);
    Panel(scene, d, "Rim", {0.0f, 0.0f, 0.09f}, {WINDOW_WIDTH, 6.6f}, PANEL_RIM, -19, "RoundedOutline");
    menu.upgradeDetailsWindow.window = details.ref();
    // Closed, the lower edge is at 3.05 - 3.3 = -0.25, above the line's lower edge at -1.32, so
    // nothing of the window shows.
    menu.upgradeDetailsWindow.closedPosY = -4.95f + 8.0f;
    menu.upgradeDetailsWindow.animationDuration = 0.35f;
    menu.upgradeDetailsWindow.soundOpen = GameSound::OnSelectButton;
    menu.upgradeDetailsWindow.soundClose = GameSound::None;
    menu.upgradeDetailsWindow.spriteAboveWindowLimit = slotsLimit.refAs<SpriteRenderer>();

    UpgradeDetails& info = menu.upgradeDetails;
    TextRenderer& name = ShopText(scene, d, "Name", {0.0f, 2.55f, 0.0f}, 6.0f, WHITE, 12);
    name.enableVertexGradient = true;
    name.colorGradient = VertexGradient::Vertical(WHITE, GOLD_RIM);
    info.name = name.refAs<TextRenderer>();
    TextRenderer& description = ShopText(scene, d, "Description", {0.0f, 1.35f, 0.0f}, 4.3f, LABEL, 12);
    description.wordWrapping = true;
    // 104 by 20 in the text's units, which is 10.4 by 2 in panel units and so narrower than the
    // window. Longer descriptions wrap inside it.
    description.rectSize = {10.4f / TEXT_OBJECT_SCALE, 2.0f / TEXT_OBJECT_SCALE};
    info.description = description.refAs<TextRenderer>();
    // Placed outside the two containers below, so the present effect is still shown when the kind
    // is at its maximum.
    info.currentEffect = ShopText(scene, d, "CurrentEffect", {0.0f, 0.2f, 0.0f}, 4.8f, WHITE, 12).refAs<TextRenderer>();

    // "Purchase" and "Purchased" both sit at the window's origin and use the same area. FillData
    // activates one and hides the other.
    GameObject& purchase = Part(scene, d, "Purchase", {0.0f, 0.0f, 0.0f});
    info.purchaseContainer = purchase.ref();
    TextRenderer& increment = ShopText(scene, purchase.transform(), "NextLevel", {0.0f, -0.8f, 0.0f}, 4.8f, WHITE, 12);
    increment.enableVertexGradient = true;
    // Awake remembers this gradient as the default, which ResetDetails restores after the colour
    // animation.
    increment.colorGradient = VertexGradient::Vertical(WHITE, GREEN);
    info.nextLevelIncrement = increment.refAs<TextRenderer>();
    GameObject& coin = Part(scene, purchase.transform(), "Coin", {-4.2f, -2.3f, 0.0f});
    MS::AddSprite(coin, Sprite::Shape("Circle", {0.75f, 0.75f}), GOLD, 12, SORTING);
    MS::AddSprite(Part(scene, coin.transform(), "Rim", {0.0f, 0.0f, -0.01f}), Sprite::Shape("Ring", {0.75f, 0.75f}), GOLD_RIM, 13,
                  SORTING);
    // Aligned left, so longer prices grow away from the coin, whose right edge is at -3.825,
    // towards the button, which starts at 0.5.
    TextRenderer& price = ShopText(scene, purchase.transform(), "Price", {-3.6f, -2.3f, 0.0f}, 6.5f, GOLD_RIM, 12,
                                   TextRenderer::Alignment::Left);
    info.price = price.refAs<TextRenderer>();
    info.purchaseButton = ShopButton(scene, purchase.transform(), "Purchase", Text("purchaseButton"), {2.6f, -2.3f, 0.0f},
                                     {4.2f, 1.35f}, GREEN, 0.55f)
                              .refAs<ButtonHandler>();
    // The far end of the button's colour swing. The near end is the button's own colour, which
    // Awake reads from it.
    info.purchaseButtonColorMorph = {0.45f, 0.95f, 0.55f, 1.0f};
    GameObject& purchased = Part(scene, d, "Purchased", {0.0f, 0.0f, 0.0f});
    info.purchasedText = ShopText(scene, purchased.transform(), "Text", {0.0f, -1.7f, 0.0f}, 5.5f, GOLD_RIM, 12).refAs<TextRenderer>();
    info.purchasedContainer = purchased.ref();

    // The back button stays on the screen's bottom; it only fades.
    menu.backButton = ShopButton(scene, root.transform(), "Back", Text("backButton"), {0.0f, -7.05f, 0.0f}, {2.8f, 0.95f},
                                 SLATE, 0.4f)
                          .refAs<ButtonHandler>();
    return menu;
}

// The order of the steps matters. Rows and tabs come first because the clipping reaches existing
// renderers alone and the navigation reads m_slots and m_tabs. The open positions are recorded
// while the windows are still where Build put them, before OnEnable moves them to their closed
// places. The sorting layer comes last so that it covers the copies too.
void UpgradesMenu::Awake()
{
    // The details: remembered defaults and the purchase.
    UpgradeDetails& info = upgradeDetails;
    if (TextRenderer* price = info.price.get()) {
        // FillData shrinks the font for long prices, so the built size is kept to return to.
        info.defaultPriceFontSize = price->fontSize;
    }
    if (TextRenderer* increment = info.nextLevelIncrement.get()) {
        info.defaultIncrementGradient = increment->colorGradient;
    }
    // The buttons' callbacks hold this Ref and not `this`, so a click that arrives after the menu
    // is gone does nothing.
    const Ref<UpgradesMenu> self = refAs<UpgradesMenu>();
    if (ButtonHandler* purchase = info.purchaseButton.get()) {
        // Read before any animation has changed it. It is the start of the colour swing and what
        // ResetDetails restores.
        info.defaultButtonColor = purchase->rendererColor();
        purchase->SetOnClickCallback([self] {
            if (UpgradesMenu* menu = self.get()) {
                menu->OnClickPurchaseButton();
            }
        });
    }
    if (ButtonHandler* back = backButton.get()) {
        back->SetOnClickCallback([self] {
            // The stored callback is looked up at the click, so one set after Awake is used as
            // well.
            if (UpgradesMenu* menu = self.get(); menu && menu->m_backCallback) {
                menu->m_backCallback();
            }
        });
    }
    BuildRows();
    BuildTabs();
    PrepareWindow(upgradesWindow);
    PrepareWindow(upgradeDetailsWindow);
    BuildNavigation();
    CheckNavigationDataIntegrity();
    SetupOpenCloseAnimations();
    // The number of unit names in the text table goes along, so that the configurations can be
    // checked against it.
    upgradesSource().CheckConfigurationIntegrity(static_cast<int>(TextTable::List("UpgradesMenu.UpgradeUnitNames").size()));
    // Passing true includes inactive objects, such as the hidden selection rings.
    for (Renderer* renderer : gameObject().GetComponentsInChildren<Renderer>(true)) {
        renderer->SetSortingLayerName(sortingLayer);
    }
    m_built = true;
}

// Looked up at each call and not cached. A source given through `upgrades` must live as long as
// the menu uses it.
const Upgrades& UpgradesMenu::upgradesSource() const { return upgrades ? *upgrades : Upgrades::Current(); }

const UpgradeConfiguration* UpgradesMenu::GetConfiguration(UpgradeTypes type) const
{
    return upgradesSource().GetConfiguration(type);
}

void UpgradesMenu::BuildRows()
{
    GameObject* container = rowsContainer.get();
    // m_slots then stays empty and the loops over it do nothing, so the menu opens without slots.
    if (!container || !slotTemplate) {
        Log::Error("[UpgradesMenu] No rows container or slot template");
        return;
    }
    Scene& scene = *container->scene();
    for (int r = 0; r < MAX_ROWS; ++r) {
        // A copy of the constant, because the argument is filled in place: "Row {0}" becomes "Row
        // 0".
        std::string rowName = ROW_NAME;
        TextSubstitution::FillArguments(rowName, {std::to_string(r)});
        // The row starts 1.5 separations left of the centre, at -4.0125. Its four slots follow at
        // steps of 2.675, the last at +4.0125, so the row is centred. The second row is 3.65
        // lower.
        GameObject& row = Part(scene, container->transform(), rowName,
                               {-1.5f * SLOTS_SEPARATION, static_cast<float>(r) * ROWS_SEPARATION, 0.0f});
        for (int k = 0; k < SLOTS_PER_ROW; ++k) {
            GameObject& copy = Instantiate(*slotTemplate, &row.transform());
            std::string slotName = SLOT_NAME;
            TextSubstitution::FillArguments(slotName, {std::to_string(k)});
            copy.SetName(slotName);
            copy.transform().SetLocalPosition({static_cast<float>(k) * SLOTS_SEPARATION, 0.0f, 0.0f});
            copy.SetActive(true);
            UpgradeSlot* slot = copy.GetComponent<UpgradeSlot>();
            if (!slot) {
                Log::Error("[UpgradesMenu] The slot template has no UpgradeSlot");
                continue;
            }
            if (ButtonHandler* button = slot->button.get()) {
                // Counted across both rows, as the object names start again at 0 in each: row 1,
                // column 2 is "Slot6".
                button->id = "Slot" + std::to_string(r * SLOTS_PER_ROW + k);
            }
            slot->Init(*this);
            // Filled row by row from the left. OnClickTab hands out a tab's kinds in this order,
            // and BuildNavigation finds a slot by r * SLOTS_PER_ROW + k.
            m_slots.push_back(slot);
        }
    }
}

void UpgradesMenu::BuildTabs()
{
    GameObject* window = tabsWindow.get();
    // As with the slots, the menu goes on with an empty m_tabs.
    if (!window || !tabTemplate) {
        Log::Error("[UpgradesMenu] No tabs window or tab template");
        return;
    }
    // Centres the tabs: with three categories the first is at -(1.5 - 0.5) * 3.75 = -3.75, and the
    // others at 0 and 3.75.
    GameObject& categories = Part(*window->scene(), window->transform(), "Categories",
                                  {-(UPGRADE_CATEGORIES_SIZE * 0.5f - 0.5f) * TABS_SEPARATION, 0.0f, 0.0f});
    for (int i = 0; i < UPGRADE_CATEGORIES_SIZE; ++i) {
        const UpgradeCategories category = static_cast<UpgradeCategories>(i);
        GameObject& copy = Instantiate(*tabTemplate, &categories.transform());
        std::string tabName = TAB_NAME;
        TextSubstitution::FillArguments(tabName, {std::to_string(i)});
        copy.SetName(tabName);
        copy.transform().SetLocalPosition({static_cast<float>(i) * TABS_SEPARATION, 0.0f, 0.0f});
        copy.SetActive(true);
        UpgradeTab* tab = copy.GetComponent<UpgradeTab>();
        if (!tab) {
            Log::Error("[UpgradesMenu] The tab template has no UpgradeTab");
            continue;
        }
        if (ButtonHandler* button = tab->button.get()) {
            button->id = "Tab" + std::to_string(i);
        }
        // Keeps the order of the configurations, which becomes the order of the slots when the tab
        // is opened.
        std::vector<UpgradeTypes> kinds;
        for (const UpgradeConfiguration& configuration : upgradesSource().configurations()) {
            if (configuration.category == category) {
                kinds.push_back(configuration.type);
            }
        }
        // Points into categoriesConfiguration and is used before the loop's round ends. Should a
        // category be listed twice, the later entry is taken.
        const UpgradeTab::Configuration* look = nullptr;
        for (const UpgradeTab::Configuration& c : categoriesConfiguration) {
            if (c.category == category) {
                look = &c;
            }
        }
        // Logged but not fatal: the tab is built with the default look, white and with circle
        // icons. Its category is passed to Init separately, so it is right even then.
        if (!look) {
            Log::Error("[[GetCategoryConfiguration] Configuration not found for category " + std::to_string(i));
        }
        tab->Init(*this, category, look ? *look : UpgradeTab::Configuration{}, std::move(kinds));
        m_tabs.push_back(tab);
    }
}

// Must run before the window is first moved, since the position found here is taken as the open
// one.
void UpgradesMenu::PrepareWindow(Window& window)
{
    if (GameObject* object = window.window.get()) {
        window.openPosY = object->transform().localPosition().y;
    }
    ApplyClipping(window);
}

void UpgradesMenu::ApplyClipping(Window& window)
{
    GameObject* object = window.window.get();
    SpriteRenderer* limit = window.spriteAboveWindowLimit.get();
    // A window without a limit sprite is not clipped.
    if (!object || !limit) {
        return;
    }
    // The lower edge of the line the window comes out from. The line stays put while its window
    // slides, so the edge needs no update then. It moves with the whole panel, which is why Update
    // calls this during the menu's own animation.
    const float top = limit->bounds().min().y;
    for (Renderer* renderer : object->GetComponentsInChildren<Renderer>(true)) {
        // Just the upper side is meant to cut. The 100 units on the other sides are far beyond the
        // panel. Inactive renderers are included, so a slot shown later is already clipped.
        renderer->SetClipRect({-100.0f, -100.0f}, {100.0f, top});
    }
}

void UpgradesMenu::SetupOpenCloseAnimations()
{
    SetupFadeAnimations();
    using Activation = MultiFader::ActivationSetting;
    using Smooth = MultiFaderItem_TransformMove::SmoothType;
    if (GameObject* background = backgroundContainer.get()) {
        // Without a screen controller the height comes from the menu camera's orthographic size,
        // which is half the visible height.
        const float height = ScreenController::IsInstanced() ? ScreenController::instance()->GetScreenHeight()
                                                               : 2.0f * MenuScreens::ORTHOGRAPHIC_SIZE;
        const glm::vec3 away(0.0f, height * BACKGROUND_MOVEMENT_SCREENMULTIPLIER, 0.0f);
        // Opening brings the panel from `away` to its place, closing takes it back. With a height
        // of 16 it starts 19.2 units up. It is activated as the first begins and deactivated when
        // the second ends, so it is visible for the whole of both.
        m_fadeIn->Add<MultiFaderItem_TransformMove>(background->transform(), away, glm::vec3(0.0f), Smooth::Sin,
                                                    Activation::ActivateOnBegin);
        m_fadeOut->Add<MultiFaderItem_TransformMove>(background->transform(), glm::vec3(0.0f), away, Smooth::Cos,
                                                     Activation::DeactivateOnEnd);
    }
    if (MenuStarField* stars = mainMenuBackground.get()) {
        using Direction = MultiFaderItem_BackgroundScrollerSpeed::ScrollingDirection;
        // The stars slow from 7.5 to a drift of 0.1 while the menu opens. The closing starts from
        // that same 0.1, so there is no jump, and ends at -7.5, in the opposite direction.
        m_fadeIn->items().emplace_back(MultiFaderItem_BackgroundScrollerSpeed::For(
            *stars, 7.5f, 0.1f, Direction::Vertical, Direction::Vertical, Activation::None));
        m_fadeOut->items().emplace_back(MultiFaderItem_BackgroundScrollerSpeed::For(
            *stars, 0.1f, -7.5f, Direction::Vertical, Direction::Vertical, Activation::None));
    }
}

void UpgradesMenu::BuildNavigation()
{
    // Rows for every button the menu can show; the pad skips the hidden ones (slots past the tab's kinds,
    // the slots while their window is away, the purchase button while no details show one).
    m_navigationData = std::make_unique<NavigationData>();
    // One list is used for the tabs and then for each row of slots, cleared in between.
    std::vector<ButtonHandler*> row;
    for (UpgradeTab* tab : m_tabs) {
        if (ButtonHandler* button = tab->button.get()) {
            row.push_back(button);
        }
    }
    m_navigationData->Add(row);
    for (int r = 0; r < MAX_ROWS; ++r) {
        row.clear();
        for (int k = 0; k < SLOTS_PER_ROW; ++k) {
            const std::size_t i = static_cast<std::size_t>(r * SLOTS_PER_ROW + k);
            // The index is checked because m_slots can hold fewer than SLOTS entries when the
            // template or the container was missing.
            if (ButtonHandler* button = i < m_slots.size() ? m_slots[i]->button.get() : nullptr) {
                row.push_back(button);
            }
        }
        m_navigationData->Add(row);
    }
    // Single buttons form rows of their own. From top to bottom the order is tabs, two rows of
    // slots, purchase, back, as on the screen.
    m_navigationData->Add(upgradeDetails.purchaseButton.get());
    m_navigationData->Add(backButton.get());
}

void UpgradesMenu::NotifyVisibilityChange(std::vector<const Component*> buttons)
{
    // With no gamepad controller there is no navigation to inform.
    if (GamepadController::IsInstanced()) {
        GamepadController::instance()->OnNavigationItemVisibilityChange(buttons);
    }
}

void UpgradesMenu::PutAway(GameObject& window)
{
    // Hidden first and reported afterwards, so the navigation finds the buttons in their new
    // state. The search has to include inactive objects, as the window has just become one.
    window.SetActive(false);
    std::vector<const Component*> buttons;
    for (const ButtonHandler* button : window.GetComponentsInChildren<ButtonHandler>(true)) {
        buttons.push_back(button);
    }
    NotifyVisibilityChange(buttons);
}

// Lists the buttons of shown and hidden slots alike, because a change of tab can turn either into
// the other.
std::vector<const Component*> UpgradesMenu::SlotButtons() const
{
    std::vector<const Component*> buttons;
    for (const UpgradeSlot* slot : m_slots) {
        buttons.push_back(slot->button.get());
    }
    return buttons;
}

} // namespace kelvane
