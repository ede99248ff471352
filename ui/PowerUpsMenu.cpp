/*
 * Shows the power-up controller's templates as a two-column list of icons with names. Build makes
 * the inactive skeleton: title, back button, empty container and a hidden label to copy. Awake
 * measures the title and the button, then has CreateItems lay the entries out between them and
 * copy an icon and a label for each. The icon list feeds the fades; the descriptor list feeds
 * RefreshTexts, which writes the names on each enable and each language change.
 */
#include "ui/PowerUpsMenu.h"

#include <algorithm>

#include "foundation/EventHandler.h"
#include "foundation/ScreenController.h"
#include "foundation/TextTable.h"
#include "platform/objects/GameObject.h"
#include "platform/objects/Log.h"
#include "platform/objects/Scene.h"
#include "platform/objects/Transform.h"
#include "platform/render/Renderer.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/text/TextRenderer.h"
#include "play/PowerUp.h"
#include "play/PowerUpController.h"
#include "ui/ButtonBuilder.h"
#include "ui/ButtonHandler.h"
#include "ui/MenuPalette.h"
#include "ui/MenuScreens.h"
#include "ui/MultiFaderItems.h"

namespace kelvane {
namespace {
constexpr const char* SORTING = "UI - Menu";
using menu_palette::WHITE;
using menu_palette::SLATE;
constexpr float TEXT_POINTS = 10.0f;
constexpr float TEXT_MARGIN = 0.15f; // world units kept from the screen edge and the next column
constexpr float DEFAULT_SCREEN_WIDTH = 9.0f; // world units of the 9:16 frame

using MS = MenuScreens;

// Setting a layer here covers one object at a time, so the walk goes down through all the children
// of a copied icon.
void SetLayerRecursively(GameObject& object, int layer)
{
    object.SetLayer(layer);
    for (Transform* child : object.transform().children()) {
        SetLayerRecursively(child->gameObject(), layer);
    }
}
} // namespace

// Example: 5 entries, top 6, bottom -6, width 9. Two go left at x -3.15 and three go right at x
// 1.125. Three rows give a step of (12 - 4.125) / 2 + 1.375 = 5.3125, so the rows' centres lie at
// 5.3125, 0 and -5.3125, and the outer rows just touch top and bottom. A count of zero or less
// gives an empty list.
std::vector<glm::vec2> PowerUpsMenu::LayoutEntries(int count, float top, float bottom, float screenWidth)
{
    std::vector<glm::vec2> out;
    if (count <= 0) {
        return out;
    }
    const int left = count / 2;
    // Fitted to the taller column: with an odd count the right one has a row more.
    const int rows = std::max(left, count - left);
    float step = POWERUP_HEIGHT;
    // With one or two entries there is a single row, and the division by rows - 1 below would be
    // by zero.
    if (left < 2) {
        Log::Warning("[PowerUpsMenu] " + std::to_string(count) + " power-ups: too few to spread, rows keep a fixed step");
    } else {
        // The height left over by the rows is shared among the gaps between them; adding one row
        // height turns a gap into a distance from centre to centre.
        step = (top - bottom - static_cast<float>(rows) * POWERUP_HEIGHT) / static_cast<float>(rows - 1) + POWERUP_HEIGHT;
    }
    const float y0 = top - POWERUP_HEIGHT * 0.5f;
    for (int i = 0; i < count; ++i) {
        const bool inLeft = i < left;
        const int row = inLeft ? i : i - left;
        out.push_back({(inLeft ? -0.35f : 0.125f) * screenWidth, y0 - static_cast<float>(row) * step});
    }
    return out;
}

PowerUpsMenu& PowerUpsMenu::Build(Scene& scene)
{
    GameObject& root = scene.CreateObject("PowerUpsMenu");
    root.SetActive(false); // wakes when the main menu opens it
    const int layer = MS::Layer(scene, SORTING);
    root.SetLayer(layer);
    // Awake reads the references filled in below, so they must all be set before the root is first
    // switched on.
    PowerUpsMenu& menu = root.AddComponent<PowerUpsMenu>();

    GameObject& top = MS::Child(scene, root.transform(), "Top", {0.0f, 6.3f, 0.0f});
    menu.topContainer = top.ref();
    GameObject& titleObject = MS::Child(scene, top.transform(), "Title", {0.0f, 0.0f, 0.0f});
    TextRenderer& title = MS::AddBilingualText(titleObject, TextTable::Text("PowerUpsMenu.title"), 26.0f, WHITE, 12,
                                               TextRenderer::Alignment::Center, SORTING);
    title.enableVertexGradient = true;
    title.colorGradient = VertexGradient::Vertical(WHITE, {0.55f, 0.8f, 1.0f, 1.0f});
    menu.title = title.refAs<TextRenderer>();

    GameObject& bottom = MS::Child(scene, root.transform(), "Bottom", {0.0f, -7.0f, 0.0f});
    menu.bottomContainer = bottom.ref();
    const MultilanguageString& back = TextTable::Text("PowerUpsMenu.backButton");
    ButtonStyle style;
    style.id = "Back";
    style.size = {2.8f, 0.95f};
    style.color = SLATE;
    style.fontSize = 0.4f;
    style.sortingLayer = SORTING;
    style.sortingOrder = 10;
    style.layer = layer;
    ButtonHandler& button = ButtonBuilder::BuildBilingual(scene, &bottom.transform(), glm::vec3(0.0f), style, back);
    menu.backButton = button.refAs<ButtonHandler>();

    GameObject& items = MS::Child(scene, root.transform(), "Items", {0.0f, 0.0f, 0.0f});
    menu.itemsContainer = items.ref();
    // The name template: left-aligned, two lines at most, coloured by the power-up's gradient.
    GameObject& text = MS::Child(scene, root.transform(), "PowerUpTextTemplate", {0.0f, 0.0f, 0.0f});
    TextRenderer& name = MS::AddText(text, "", TEXT_POINTS, WHITE, 12, TextRenderer::Alignment::Left, SORTING);
    name.lineSpacing = 0.9f;
    name.outlineWidth = 0.1f;
    // The template itself stays hidden; CreateItems switches on each copy.
    text.SetActive(false);
    menu.powerUpTextTemplate = text.ref();
    return menu;
}

void PowerUpsMenu::Awake()
{
    PowerUpController* controller = PowerUpController::instance();
    if (controller) {
        // CreateItems reads the controller's templates further down, so the controller has to be
        // awake by then. Without one the menu still opens, with its title and back button alone.
        controller->MakeSureItsAwake();
    } else {
        Log::Error("[PowerUpsMenu] No power-up controller in the scene: no power-up to show");
    }
    for (const Ref<GameObject>& container : {topContainer, bottomContainer}) {
        if (GameObject* object = container.get()) {
            object->SetActive(false);
            object->SetActive(true);
        }
    }
    if (ButtonHandler* back = backButton.get()) {
        const Ref<PowerUpsMenu> self = refAs<PowerUpsMenu>();
        // The callback is read at the click, so SetBackButtonCallback may be called before or
        // after Awake. Until one is set, the button does nothing.
        back->SetOnClickCallback([self] {
            if (PowerUpsMenu* menu = self.get(); menu && menu->m_backCallback) {
                menu->m_backCallback();
            }
        });
    }
    CreateItems();
    // Comes after CreateItems so that the copied icons and labels get the menu's sorting layer as
    // well.
    for (Renderer* renderer : gameObject().GetComponentsInChildren<Renderer>(true)) {
        renderer->SetSortingLayerName(sortingLayerForItems);
    }
    // The scale items below are added to the fades, so these must be set up first, and the icons
    // must already exist.
    SetupFadeAnimations();
    std::vector<Transform*> icons;
    for (const Ref<GameObject>& icon : m_iconList) {
        if (GameObject* object = icon.get()) {
            icons.push_back(&object->transform());
        }
    }
    using Activation = MultiFader::ActivationSetting;
    // The icons grow in x and y from 0 to 1 as the menu appears and shrink back as it leaves; z
    // stays at 1.
    m_fadeIn->Add<MultiFaderItem_TransformScaleArray>(ICONS_SCALE_FROM, ICONS_SCALE_TO, Activation::None, icons);
    m_fadeOut->Add<MultiFaderItem_TransformScaleArray>(ICONS_SCALE_TO, ICONS_SCALE_FROM, Activation::None, icons);
    m_navigationData = std::make_unique<NavigationData>();
    if (ButtonHandler* back = backButton.get()) {
        m_navigationData->Add(back);
    }
    CheckNavigationDataIntegrity();
}

// Appends to both lists without clearing them, so it is meant to run once, from Awake. If the
// container, the label template or the controller is missing, the lists stay empty.
void PowerUpsMenu::CreateItems()
{
    GameObject* container = itemsContainer.get();
    GameObject* textTemplate = powerUpTextTemplate.get();
    PowerUpController* controller = PowerUpController::instance();
    if (!container || !textTemplate || !controller) {
        return;
    }
    TextRenderer* heading = title.get();
    ButtonHandler* back = backButton.get();
    float top = 6.0f;
    float bottom = -6.0f;
    if (heading) {
        // The text's mesh is brought up to date first, as its bounds are read on the next line.
        heading->ForceMeshUpdate();
        // A title 1 unit high at y 6.3 gives a top of 6.3 - 1 - 0.75 = 4.55.
        top = heading->transform().position().y - heading->bounds().size().y - PADDING;
    }
    if (back) {
        if (const Renderer* body = back->gameObject().GetComponent<Renderer>()) {
            // A button body 0.95 high at y -7 gives a bottom of -7 + 0.475 + 0.75 = -5.775.
            // Without a button or its renderer the limit stays at -6.
            bottom = back->transform().position().y + body->bounds().size().y * 0.5f + PADDING;
        }
    }
    const float width = ScreenController::IsInstanced() ? ScreenController::instance()->GetScreenWidth() : DEFAULT_SCREEN_WIDTH;
    const std::vector<PowerUpController::PowerUpTemplate>& entries = controller->templates;
    // Places are worked out for all the entries, including those skipped below, so index i fits
    // both lists and a skipped entry leaves a gap in its column.
    const std::vector<glm::vec2> places = LayoutEntries(static_cast<int>(entries.size()), top, bottom, width);
    const int layer = gameObject().layer();
    for (std::size_t i = 0; i < entries.size(); ++i) {
        GameObject* original = entries[i].templateObject.get();
        PowerUp* powerUp = entries[i].powerUp;
        if (!original || !powerUp) {
            continue;
        }
        const glm::vec3 at(places[i].x, places[i].y, Z_OFFSET);
        GameObject& icon = Instantiate(*original, at, glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
        icon.transform().SetParent(&container->transform(), true);
        SetLayerRecursively(icon, layer);
        // Static mode is set before the copy is switched on, so it does not start out as a falling
        // token.
        if (PowerUp* copy = icon.GetComponent<PowerUp>()) {
            copy->SetStaticMode(true);
        }
        icon.SetActive(true);
        m_iconList.push_back(icon.ref());

        GameObject& label = Instantiate(*textTemplate, &container->transform());
        // The label starts 0.9375 units right of the icon's centre: half a row height plus a gap
        // of 0.25.
        label.transform().SetPosition({at.x + POWERUP_HEIGHT * 0.5f + 0.25f, at.y, Z_OFFSET});
        label.SetActive(true);
        TextRenderer* text = label.GetComponent<TextRenderer>();
        if (text) {
            text->enableVertexGradient = true;
            text->colorGradient = controller->GetVertexGradient(powerUp->pickupEffectColor)->colorGradient;
            text->colorGradientPreset = nullptr;
        }
        // To the next column, or to the screen's edge.
        const float textX = at.x + POWERUP_HEIGHT * 0.5f + 0.25f;
        // A negative x marks the left column. At width 9 a left label starts at -2.2125 and ends
        // at 0.4375, which leaves 2.5 units after the margin; a right one runs from 2.0625 to 4.5
        // and leaves 2.2875.
        const float edge = places[i].x < 0.0f ? 0.125f * width - POWERUP_HEIGHT * 0.5f : 0.5f * width;
        // The descriptor keeps the template's power-up, not the copy's. A label without a text
        // renderer is still listed, with a null handle that RefreshTexts skips.
        m_descriptorList.push_back({powerUp, text ? text->refAs<TextRenderer>() : Ref<TextRenderer>(), edge - textX - TEXT_MARGIN});
    }
}

void PowerUpsMenu::RefreshTexts()
{
    for (PowerUpDescriptor& descriptor : m_descriptorList) {
        TextRenderer* text = descriptor.text.get();
        if (!text || !descriptor.powerUp) {
            continue;
        }
        std::string name = descriptor.powerUp->GetDescription().GetString();
        name.erase(std::remove(name.begin(), name.end(), '!'), name.end());
        text->SetText(name);
        // A long name (some Spanish ones) is made smaller to fit its column, never larger.
        text->fontSize = TEXT_POINTS;
        // The width has to be measured at the full size, so the font size is reset and the mesh
        // rebuilt first; a size shrunk for the previous language would otherwise carry over.
        text->ForceMeshUpdate();
        // Scaled to world units, the measure that `room` is in.
        const float width = text->textSize().x * text->transform().lossyScale().x;
        if (width > descriptor.room && descriptor.room > 0.0f) {
            // A name 3 units wide in a room of 2.5 goes from 10 points to about 8.3.
            text->fontSize *= descriptor.room / width;
        }
    }
}

void PowerUpsMenu::OnEnable()
{
    // The language may have changed while the menu was disabled and not subscribed, so the names
    // are written anew on each enable.
    RefreshTexts();
    EventHandler::OnLocalizationChange.Subscribe(this, &PowerUpsMenu::RefreshTexts);
}

// Pairs with the subscription in OnEnable, so a disabled menu is not called and enabling it again
// does not subscribe twice.
void PowerUpsMenu::OnDisable() { EventHandler::OnLocalizationChange.Unsubscribe(this, &PowerUpsMenu::RefreshTexts); }

void PowerUpsMenu::SetBackButtonCallback(std::function<void()> callback) { m_backCallback = std::move(callback); }

// Points a cloned menu's handles at its own title, button, template and containers instead of
// those of the menu it was copied from. A handle added to the scene data needs a line here too.
void PowerUpsMenu::RemapReferences(const CloneMap& map)
{
    title = map.Map(title);
    backButton = map.Map(backButton);
    powerUpTextTemplate = map.Map(powerUpTextTemplate);
    topContainer = map.Map(topContainer);
    bottomContainer = map.Map(bottomContainer);
    itemsContainer = map.Map(itemsContainer);
}

} // namespace kelvane
