/*
 * Builds the whole main-menu scene in code: sprites, texts, buttons and sub-menus are created as
 * objects, and references to them are stored in the fields of MainMenu and the other menus. Build
 * runs the sequence: templates, cameras and stars come first, then the main menu's own parts, then
 * the helpers that add decor, coin counter, level selection and quit menu, and last the settings,
 * upgrades and power-ups menus. The main menu's root stays inactive until its fields are set.
 * Nothing is animated here; the menu classes move and fade what they are handed.
 */
#include "ui/MainMenuInterface.h"

#include <string>

#include "foundation/GUIPositioner.h"
#include "foundation/GamepadStateVisibilityToggle.h"
#include "foundation/MultilanguageFieldFormat.h"
#include "foundation/TextTable.h"
#include "platform/input/PointerRaycaster2D.h"
#include "platform/objects/GameObject.h"
#include "platform/objects/Runtime.h"
#include "platform/objects/Scene.h"
#include "platform/objects/TemplateLibrary.h"
#include "platform/objects/Transform.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/render/Camera.h"
#include "platform/render/LensFlare.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/text/TextRenderer.h"
#include "play/LevelBackgroundBuilder.h"
#include "ui/BusySpinnerView.h"
#include "ui/ButtonBuilder.h"
#include "ui/ButtonHandler.h"
#include "ui/CaptionFit.h"
#include "ui/ButtonInvisible.h"
#include "ui/HUD.h"
#include "ui/LevelSelectionMenu.h"
#include "ui/MenuPalette.h"
#include "ui/SettingsMenu.h"
#include "ui/LevelSlot.h"
#include "ui/MainMenu.h"
#include "ui/MainMenuDecor.h"
#include "ui/GamepadHints.h"
#include "ui/MenuScreens.h"
#include "ui/MenuStarField.h"
#include "ui/PerfectStarSheen.h"
#include "play/PlayTemplates.h"
#include "play/PowerUpController.h"
#include "play/PowerUpTemplates.h"
#include "ui/PowerUpsMenu.h"
#include "ui/QuitMenu.h"
#include "ui/UpgradesMenu.h"

namespace kelvane {
namespace {
using menu_palette::WHITE;
constexpr glm::vec4 SOFT_WHITE{0.86f, 0.9f, 1.0f, 1.0f};
using menu_palette::GOLD;
using menu_palette::GOLD_RIM;
using menu_palette::BLUE;
using menu_palette::VIOLET;
constexpr glm::vec4 TEAL{0.10f, 0.72f, 0.78f, 1.0f};
constexpr glm::vec4 ORANGE{1.0f, 0.55f, 0.18f, 1.0f};
using menu_palette::SLATE;
constexpr glm::vec4 LOCKED_TILE{0.12f, 0.14f, 0.24f, 1.0f};
// The saved coin counter: its centre below the screen's top edge and its plate's height, world units.
constexpr float COINS_TOP = 0.8f;
constexpr float COINS_PLATE_HEIGHT = 0.8f;

using MS = MenuScreens;

// The positioner sits on this anchor object, and the contents go underneath it with local
// coordinates. Moving a child by animation therefore does not compete with the screen placement of
// its anchor.
GameObject& Positioned(Scene& scene, Transform& parent, const std::string& name, glm::vec2 screenOffset,
                       glm::vec3 position = glm::vec3(0.0f))
{
    GameObject& object = MS::Child(scene, parent, name, position);
    object.AddComponent<GUIPositioner>().screenOffset = screenOffset;
    return object;
}

ButtonHandler& Button(Scene& scene, Transform& parent, glm::vec3 position, const std::string& id,
                      const MultilanguageString& caption, glm::vec2 size, glm::vec4 color, float fontSize,
                      const std::string& sortingLayer)
{
    // The layer is read from the parent at this moment, so the parent needs its final layer before
    // a button is built under it. Order 10 is fixed for these buttons: art that belongs behind one
    // takes a lower order, such as the rate glow's 5, and art on top a higher one, such as the
    // gear's 16.
    ButtonStyle style;
    style.id = id;
    style.size = size;
    style.color = color;
    style.fontSize = fontSize;
    style.sortingLayer = sortingLayer;
    style.sortingOrder = 10;
    style.layer = parent.gameObject().layer();
    // Each language's caption is fitted to the body on its own (CaptionFit).
    return ButtonBuilder::BuildBilingual(scene, &parent, position, style, caption);
}

// A gear drawn from shapes: a ring with eight teeth round a hub; it spins about its centre.
GameObject& BuildGear(Scene& scene, Transform& parent, glm::vec3 position, float diameter, glm::vec4 color, int order,
                      const std::string& sortingLayer)
{
    GameObject& gear = MS::Child(scene, parent, "SettingsIcon", position);
    MS::AddSprite(gear, Sprite::Shape("Ring", glm::vec2(diameter * 0.78f)), color, order, sortingLayer);
    for (int i = 0; i < 8; ++i) {
        GameObject& tooth = MS::Child(scene, gear.transform(), "Tooth" + std::to_string(i), glm::vec3(0.0f));
        // The empty tooth object sits at the gear's centre and carries the rotation, so its block,
        // offset along the local y axis, lands on the rim at 45 degree intervals. With a diameter
        // of 0.5 the block's centre is 0.2 out and its height 0.1, so it reaches from 0.15 to
        // 0.25, exactly the gear's radius.
        tooth.transform().SetLocalEulerAngles({0.0f, 0.0f, 45.0f * static_cast<float>(i)});
        GameObject& block = MS::Child(scene, tooth.transform(), "Block", {0.0f, diameter * 0.4f, 0.0f});
        MS::AddSprite(block, Sprite::Shape("Square", {diameter * 0.17f, diameter * 0.2f}), color, order, sortingLayer);
    }
    GameObject& hub = MS::Child(scene, gear.transform(), "Hub", glm::vec3(0.0f));
    MS::AddSprite(hub, Sprite::Shape("Circle", glm::vec2(diameter * 0.26f)), color, order, sortingLayer);
    return gear;
}

// The tutorial's pointing hand, drawn from shapes: a finger pointing up over a palm, its tip at the
// object's origin (the point it shows).
GameObject& BuildPointingHand(Scene& scene, Transform& parent, glm::vec3 position, const std::string& sortingLayer)
{
    GameObject& hand = MS::Child(scene, parent, "WorldSelectorHand", position);
    const glm::vec4 skin{1.0f};
    const glm::vec4 outline{0.1f, 0.12f, 0.25f, 1.0f};
    struct Part {
        const char* name;
        const char* shape;
        glm::vec2 at;
        glm::vec2 size;
    };
    // The finger's centre is 0.42 below the origin and its half height 0.425, which puts its top
    // at 0.005. Changing either number alone moves the tip away from the point being shown.
    const Part parts[] = {{"Finger", "RoundedRect", {0.0f, -0.42f}, {0.3f, 0.85f}},
                          {"Palm", "RoundedRect", {0.2f, -1.05f}, {0.85f, 0.75f}},
                          {"Knuckles", "RoundedRect", {0.36f, -0.78f}, {0.55f, 0.3f}},
                          {"Thumb", "RoundedRect", {-0.18f, -1.0f}, {0.26f, 0.5f}}};
    // The rims are laid down at order 40 and the pieces go over them at 41. Where parts overlap,
    // the white of one covers the dark edge of its neighbour, which leaves a single outline round
    // the silhouette, 0.05 wide on each side.
    for (const Part& part : parts) {
        GameObject& rim = MS::Child(scene, hand.transform(), std::string(part.name) + "Rim", {part.at, 0.01f});
        MS::AddSprite(rim, Sprite::Shape(part.shape, part.size + glm::vec2(0.1f)), outline, 40, sortingLayer);
    }
    for (const Part& part : parts) {
        GameObject& piece = MS::Child(scene, hand.transform(), part.name, {part.at, 0.0f});
        MS::AddSprite(piece, Sprite::Shape(part.shape, part.size), skin, 41, sortingLayer);
    }
    hand.SetActive(false);
    return hand;
}

// A padlock drawn from shapes: the shackle ring behind a rounded body.
void BuildLock(Scene& scene, GameObject& parent, const std::string& sortingLayer)
{
    // The parts are stacked by rising order, 8 for the tile up to 12 for the keyhole, and z falls
    // in the same sequence from 0.02 to -0.02. The body at 11 hides the shackle ring between -0.16
    // and 0.18, so what remains visible above it is the arch.
    GameObject& tile = MS::Child(scene, parent.transform(), "Tile", {0.0f, 0.0f, 0.02f});
    MS::AddSprite(tile, Sprite::Shape("RoundedRect", glm::vec2(MainMenuInterface::SLOT_SIZE)), LOCKED_TILE, 8, sortingLayer);
    GameObject& rim = MS::Child(scene, parent.transform(), "Rim", {0.0f, 0.0f, 0.01f});
    MS::AddSprite(rim, Sprite::Shape("RoundedOutline", glm::vec2(MainMenuInterface::SLOT_SIZE)), {0.4f, 0.45f, 0.65f, 1.0f}, 9,
                  sortingLayer);
    GameObject& shackle = MS::Child(scene, parent.transform(), "Shackle", {0.0f, 0.2f, 0.0f});
    MS::AddSprite(shackle, Sprite::Shape("Ring", {0.62f, 0.72f}), {0.62f, 0.67f, 0.82f, 1.0f}, 10, sortingLayer);
    GameObject& body = MS::Child(scene, parent.transform(), "Body", {0.0f, -0.15f, -0.01f});
    MS::AddSprite(body, Sprite::Shape("RoundedRect", {0.86f, 0.66f}), {0.62f, 0.67f, 0.82f, 1.0f}, 11, sortingLayer);
    GameObject& hole = MS::Child(scene, parent.transform(), "Keyhole", {0.0f, -0.12f, -0.02f});
    MS::AddSprite(hole, Sprite::Shape("Circle", {0.16f, 0.16f}), LOCKED_TILE, 12, sortingLayer);
}

// Fills the template for one level tile: a button plus three groups on the same spot, the plain
// stars, the perfect stars and the lock. Those groups start inactive and their references go into
// LevelSlot, so a slot shows just the button until one of them is switched on.
void BuildLevelSlot(GameObject& root)
{
    Scene& scene = *root.scene();
    const std::string sorting = "PauseSubMenu";
    root.SetLayer(MS::Layer(scene, "UI - Menu"));
    LevelSlot& slot = root.AddComponent<LevelSlot>();

    ButtonStyle style;
    style.id = "Level";
    style.caption = "1-1";
    style.size = glm::vec2(MainMenuInterface::SLOT_SIZE);
    style.color = BLUE;
    style.fontSize = 0.62f;
    style.sortingLayer = sorting;
    style.sortingOrder = 10;
    style.layer = root.layer();
    ButtonHandler& button = ButtonBuilder::Build(scene, &root.transform(), {0.0f, 0.0f, 0.0f}, style);
    // The number moves up by 0.22 to leave the lower part of the tile to the stars, whose row sits
    // at -0.5. Without a caption object numberText stays unset.
    if (TextRenderer* caption = button.textMesh.get()) {
        caption->transform().SetLocalPosition(caption->transform().localPosition() + glm::vec3(0.0f, 0.22f, 0.0f));
        slot.numberText = caption->refAs<TextRenderer>();
    }
    slot.buttonHandler = button.refAs<ButtonHandler>();
    // Both lookups are dereferenced at once, so this depends on ButtonBuilder putting a
    // SpriteRenderer and a BoxCollider2D on the button's own object.
    slot.mainSprite = button.gameObject().GetComponent<SpriteRenderer>()->refAs<SpriteRenderer>();
    slot.buttonCollider = button.gameObject().GetComponent<BoxCollider2D>()->refAs<BoxCollider2D>();

    const float starY = -0.5f;
    GameObject& stars = MS::Child(scene, root.transform(), "Stars", {0.0f, starY, -0.1f});
    slot.StarInactive = Sprite::Shape("Star", {0.5f, 0.5f});
    for (int i = 0; i < 3; ++i) {
        // The stars stand at x = -0.55, 0 and 0.55, with the middle one raised by 0.06 to form a
        // slight arch. They are pushed from left to right, so index 0 in slot.stars is the left
        // one.
        GameObject& star = MS::Child(scene, stars.transform(), "Star" + std::to_string(i), {-0.55f + 0.55f * static_cast<float>(i), i == 1 ? 0.06f : 0.0f, 0.0f});
        slot.stars.push_back(MS::AddSprite(star, slot.StarInactive, slot.starInactiveColor, 20, sorting).refAs<SpriteRenderer>());
    }
    stars.SetActive(false);
    slot.starContainer = stars.ref();

    GameObject& perfect = MS::Child(scene, root.transform(), "PerfectStars", {0.0f, starY, -0.1f});
    GameObject& halo = MS::Child(scene, perfect.transform(), "Glow", {0.0f, 0.0f, 0.01f});
    slot.perfectSprite = MS::AddSprite(halo, Sprite::Shape("Glow", {2.0f, 0.9f}), {1.0f, 0.85f, 0.3f, 0.4f}, 19, sorting)
                             .refAs<SpriteRenderer>();
    // The sheen runs down the whole tile behind the number and the stars (its texture scrolls in the menu's
    // shared material); its soft sides keep it inside the tile's rounded corners.
    GameObject& sheen = MS::Child(scene, perfect.transform(), "Sheen", {0.0f, -starY, 0.05f});
    // The group lies at y = -0.5, and the sheen's local offset of 0.5 cancels that, so it is
    // centred on the tile. Order 14 is above the button body's 10 and below the perfect stars' 21.
    SpriteRenderer& sheenSprite = MS::AddSprite(
        sheen, Sprite::Shape("Glow", glm::vec2(MainMenuInterface::SLOT_SIZE * 0.98f)), {1.0f, 0.9f, 0.55f, 0.45f}, 14, sorting);
    slot.perfectGlow = sheenSprite.refAs<SpriteRenderer>();
    for (int i = 0; i < 3; ++i) {
        GameObject& star = MS::Child(scene, perfect.transform(), "Star" + std::to_string(i), {-0.55f + 0.55f * static_cast<float>(i), i == 1 ? 0.08f : 0.0f, 0.0f});
        slot.perfectStars.push_back(
            MS::AddSprite(star, Sprite::Shape("Star", {i == 1 ? 0.62f : 0.54f, i == 1 ? 0.62f : 0.54f}), GOLD, 21, sorting)
                .refAs<SpriteRenderer>());
    }
    perfect.SetActive(false);
    slot.perfectStarContainer = perfect.ref();

    GameObject& lock = MS::Child(scene, root.transform(), "Lock", {0.0f, 0.0f, 0.0f});
    BuildLock(scene, lock, sorting);
    lock.SetActive(false);
    slot.lockSprite = lock.ref();
}

// Builds the level selection and links it to the main menu at the end. It reads the slot template
// and the star field's materials, so Build registers the templates and creates the stars before
// calling this.
void BuildLevelSelection(Scene& scene, MainMenu& main, MenuStarField& stars, const LevelBackgroundBuilder::Worlds& worlds)
{
    const std::string sorting = "UI - Menu";
    GameObject& root = scene.CreateObject("LevelSelection");
    root.SetActive(false); // configured first; it wakes when the main menu opens it
    root.SetLayer(MS::Layer(scene, "UI - Menu"));
    LevelSelectionMenu& menu = root.AddComponent<LevelSelectionMenu>();
    menu.mainMenuBackground = stars.refAs<MenuStarField>();
    menu.levelSlotTemplate = scene.runtime().templates().Get(MainMenuInterface::LEVEL_SLOT_TEMPLATE);

    // The header stays; the world below it slides.
    GameObject& back = Positioned(scene, root.transform(), "BackAnchor", {1.3f, 0.85f});
    menu.backButton = Button(scene, back.transform(), {0.0f, 0.0f, 0.0f}, "Back", TextTable::Text("LevelSelectionMenu.backCaption"),
                             {2.1f, 0.9f}, SLATE, 0.36f, sorting)
                          .refAs<ButtonHandler>();
    GameObject& difficultyAnchor = Positioned(scene, root.transform(), "DifficultyAnchor", {0.0f, 0.85f});
    ButtonStyle style;
    style.id = "Difficulty";
    style.caption = "Easy";
    style.size = {2.5f, 0.9f};
    style.fontSize = 0.4f;
    style.sortingLayer = sorting;
    style.sortingOrder = 10;
    style.layer = root.layer();
    ButtonHandler& difficulty = ButtonBuilder::Build(scene, &difficultyAnchor.transform(), {0.0f, 0.0f, 0.0f}, style);
    menu.difficultyButton = difficulty.refAs<ButtonHandler>();
    menu.difficultyText = difficulty.textMesh;

    GameObject& counter = Positioned(scene, root.transform(), "StarCounter", {-0.45f, 1.75f});
    GameObject& counterText = MS::Child(scene, counter.transform(), "Text", {0.0f, 0.0f, 0.0f});
    menu.starCounterText = MS::AddText(counterText, "0/0", 14.0f, GOLD_RIM, 12, TextRenderer::Alignment::Right, sorting)
                               .refAs<TextRenderer>();
    GameObject& counterIcon = MS::Child(scene, counter.transform(), "Star", {-1.0f, 0.02f, 0.0f});
    menu.starCounterSprite = MS::AddSprite(counterIcon, Sprite::Shape("Star", {0.48f, 0.48f}), GOLD, 12, sorting)
                                 .refAs<SpriteRenderer>();

    // Whatever has to slide with the world must be a child of this object: title, levels, arrows,
    // indicator, bubble and hand are. Something parented to the root instead would stand still
    // during the slide.
    GameObject& slide = MS::Child(scene, root.transform(), "World", {0.0f, 0.0f, 0.0f});
    menu.backgroundContainer = slide.ref();
    GameObject& title = MS::Child(scene, slide.transform(), "WorldText", {0.0f, 5.3f, 0.0f});
    const MultilanguageString& worldCaption = TextTable::Text("LevelSelectionMenu.worldText");
    TextRenderer& worldText = MS::AddText(title, worldCaption.english(), 24.0f, WHITE, 12, TextRenderer::Alignment::Center, sorting);
    worldText.characterSpacing = 0.12f;
    worldText.outlineWidth = 0.1f;
    worldText.enableVertexGradient = true;
    worldText.colorGradient = VertexGradient::Vertical(WHITE, {0.55f, 0.8f, 1.0f, 1.0f});
    // The renderer already holds the English caption, and this component carries the Spanish one.
    // The menu's worldText refers to the component, not to the renderer.
    auto& worldField = title.AddComponent<MultilanguageFieldFormat>();
    worldField.spanish.text = worldCaption.spanish();
    menu.worldText = worldField.refAs<MultilanguageFieldFormat>();

    GameObject& levels = MS::Child(scene, slide.transform(), "Levels", {0.0f, 3.2f, 0.0f});
    menu.levelContainer = levels.ref();

    const float barY = -6.4f;
    // Each arrow has a wrapper, and the menu receives both. The wrapper holds the place beside the
    // bar while the button stays at its origin, so hiding or moving the wrapper takes the button
    // and its caption along.
    GameObject& previous = MS::Child(scene, slide.transform(), "PreviousWorld", {-3.35f, barY, 0.0f});
    menu.previousWorldButtonContainer = previous.ref();
    menu.previousWorldButton = Button(scene, previous.transform(), {0.0f, 0.0f, 0.0f}, "PreviousWorld",
                                      MultilanguageString("<", "<"), {1.2f, 1.0f}, VIOLET, 0.55f, sorting)
                                   .refAs<ButtonHandler>();
    GameObject& next = MS::Child(scene, slide.transform(), "NextWorld", {3.35f, barY, 0.0f});
    menu.nextWorldButtonContainer = next.ref();
    menu.nextWorldButton = Button(scene, next.transform(), {0.0f, 0.0f, 0.0f}, "NextWorld", MultilanguageString(">", ">"),
                                  {1.2f, 1.0f}, VIOLET, 0.55f, sorting)
                               .refAs<ButtonHandler>();
    GameObject& bar = MS::Child(scene, slide.transform(), "WorldIndicator", {0.0f, barY, 0.0f});
    menu.inactiveWorldIndicator =
        MS::AddSprite(bar, Sprite::Shape("RoundedRect", {2.0f, 0.26f}), {0.25f, 0.3f, 0.5f, 1.0f}, 10, sorting).refAs<SpriteRenderer>();
    // The marker is a child of the bar, so its x is measured from the bar's centre: with a bar 2.0
    // wide, -1.0 is the left end and 1.0 the right.
    GameObject& marker = MS::Child(scene, bar.transform(), "ActiveWorld", {0.0f, 0.0f, -0.01f});
    MS::AddSprite(marker, Sprite::Shape("Circle", {0.42f, 0.42f}), WHITE, 11, sorting);
    menu.activeWorldIndicator = marker.ref();
    GameObject& bubble = MS::Child(scene, slide.transform(), "QuickWorldTravel", {0.0f, barY - 0.9f, -0.05f});
    MS::AddSprite(bubble, Sprite::Shape("RoundedRect", {0.8f, 0.8f}), VIOLET, 14, sorting);
    GameObject& bubbleText = MS::Child(scene, bubble.transform(), "Text", {0.0f, 0.0f, -0.01f});
    menu.quickWorldText = MS::AddText(bubbleText, "1", 16.0f, WHITE, 15, TextRenderer::Alignment::Center, sorting)
                              .refAs<TextRenderer>();
    menu.quickWorldTravelContainer = bubble.ref();

    // The fingertip is the hand's origin, so it touches the bar 0.05 below its centre line, inside
    // the bar's half height of 0.13, and the palm hangs below.
    menu.worldSelectorHand = BuildPointingHand(scene, slide.transform(), {0.0f, barY - 0.05f, -0.1f}, sorting).ref();

    // Each world's nebula and dust behind both menus; a world without a texture takes the fallback's.
    menu.backgroundMaterials = stars.backdropMaterials();
    // The fallback is chosen separately for the two textures: a world that names its bottom and no
    // top keeps its own bottom and takes the fallback's top. One entry is pushed per world in the
    // same order, so an index into backgroundTextures matches the index of the world.
    for (const LevelBackground::WorldConfiguration& world : worlds.worlds) {
        LevelSelectionMenu::TextureArray design;
        design.textures = {world.bottom.empty() ? worlds.fallback.bottom : world.bottom,
                           world.top.empty() ? worlds.fallback.top : world.top};
        menu.backgroundTextures.push_back(design);
    }
    menu.perfectStarGlowMaterial = PerfectStarSheen::MakeMaterial();

    main.levelSelectionMenu = menu.refAs<LevelSelectionMenu>();
}

// Adds the brick decor and the paddle with its ball. The bricks are not created here; SpawnBricks
// copies the layer of the decor object onto them, so the layer has to be set before that call.
void BuildDecor(Scene& scene, MainMenu& main, int uiLayer)
{
    GameObject& decorObject = scene.CreateObject("Decor");
    decorObject.SetLayer(MS::Layer(scene, "Default"));
    MainMenuDecor& decor = decorObject.AddComponent<MainMenuDecor>();
    main.decor = decor.refAs<MainMenuDecor>();

    // The paddle and its ball, on the interface layer over the stars.
    GameObject& paddleAnchor = scene.CreateObject("PaddleAnchor");
    paddleAnchor.SetLayer(uiLayer);
    // The anchor holds the place on the screen, and the menu's slide works on the child in local
    // units. From its rest at 0, an offset of -7 takes the paddle to 7 below the anchor without
    // touching the positioner.
    paddleAnchor.AddComponent<GUIPositioner>().screenOffset = {0.0f, -4.9f};
    GameObject& paddle = MS::Child(scene, paddleAnchor.transform(), "Paddle", {0.0f, 0.0f, 0.0f});
    main.paddleContainer = paddle.ref();
    GameObject& glow = MS::Child(scene, paddle.transform(), "Glow", {0.0f, 0.0f, 0.5f});
    MS::AddSprite(glow, Sprite::Shape("Glow", {4.4f, 1.5f}), {0.3f, 0.65f, 1.0f, 0.5f}, 0).ownMaterial.additive = true;
    GameObject& body = MS::Child(scene, paddle.transform(), "Body", {0.0f, 0.0f, 0.0f});
    MeshRenderer& mesh = body.AddComponent<MeshRenderer>();
    mesh.mesh = Mesh::BeveledBox({2.8f, 0.42f, 0.42f}, 0.16f);
    mesh.ownMaterial.color = {0.78f, 0.86f, 1.0f, 1.0f};
    mesh.ownMaterial.SetFloat("_Glossiness", 0.8f);
    for (float side : {-1.0f, 1.0f}) {
        // The body is 2.8 wide and ends at 1.4. A cap centred at 1.25 and 0.34 wide covers 1.08 to
        // 1.42, so it closes over the end and stands out by 0.02.
        GameObject& cap = MS::Child(scene, paddle.transform(), side < 0.0f ? "CapLeft" : "CapRight", {side * 1.25f, 0.0f, -0.25f});
        MS::AddSprite(cap, Sprite::Shape("RoundedRect", {0.34f, 0.46f}), {0.25f, 0.7f, 1.0f, 1.0f}, 2);
    }

    // As a child of the paddle the ball slides with it. The body's top is at 0.21 and the ball's
    // radius is 0.21, so a centre at 0.62 leaves a gap of 0.2 between them.
    GameObject& ball = MS::Child(scene, paddle.transform(), "Ball", {0.0f, 0.62f, -0.3f});
    main.ballParticle = ball.ref();
    GameObject& halo = MS::Child(scene, ball.transform(), "Halo", {0.0f, 0.0f, 0.1f});
    SpriteRenderer& haloSprite = MS::AddSprite(halo, Sprite::Shape("Glow", {1.6f, 1.6f}), {0.5f, 0.8f, 1.0f, 0.9f}, 3);
    haloSprite.ownMaterial.additive = true;
    main.ballSubParticle = haloSprite.refAs<SpriteRenderer>();
    GameObject& core = MS::Child(scene, ball.transform(), "Core", {0.0f, 0.0f, 0.0f});
    MS::AddSprite(core, Sprite::Shape("Circle", {0.42f, 0.42f}), WHITE, 4);
}

// Builds the saved-coin counter. HUD and MainMenu refer to the same container, so a fade or hide
// by either acts on the whole counter.
void BuildHud(Scene& scene, MainMenu& main, int uiLayer)
{
    GameObject& hudObject = scene.CreateObject("HUD");
    hudObject.SetLayer(uiLayer);
    HUD& hud = hudObject.AddComponent<HUD>();
    GameObject& container = Positioned(scene, hudObject.transform(), "SavedCoins", {-0.55f, COINS_TOP});
    GameObject& plate = MS::Child(scene, container.transform(), "Plate", {-0.75f, 0.0f, 0.05f});
    MS::AddSprite(plate, Sprite::Shape("RoundedRect", {2.3f, COINS_PLATE_HEIGHT}), {0.02f, 0.03f, 0.1f, 0.6f}, 10);
    GameObject& coin = MS::Child(scene, container.transform(), "Coin", {0.0f, 0.0f, 0.0f});
    MS::AddSprite(coin, Sprite::Shape("Circle", {0.5f, 0.5f}), GOLD, 11);
    GameObject& rim = MS::Child(scene, coin.transform(), "Rim", {0.0f, 0.0f, -0.01f});
    MS::AddSprite(rim, Sprite::Shape("Ring", {0.5f, 0.5f}), GOLD_RIM, 12);
    GameObject& text = MS::Child(scene, container.transform(), "Coins", {-0.42f, 0.0f, 0.0f});
    hud.coinsText = MS::AddText(text, "0", 16.0f, GOLD_RIM, 12, TextRenderer::Alignment::Right).refAs<TextRenderer>();
    hud.container = container.ref();
    main.HUDcontainer = container.ref();
}

// "Quit the game?" with no and yes, over the main menu's overlay.
void BuildQuitMenu(Scene& scene, MainMenu& main)
{
    const std::string sorting = "UI - Menu";
    GameObject& root = scene.CreateObject("Quit");
    root.SetActive(false); // wakes when the main menu opens it
    root.SetLayer(MS::Layer(scene, "UI - Menu"));
    QuitMenu& menu = root.AddComponent<QuitMenu>();
    GameObject& panel = MS::Child(scene, root.transform(), "Panel", {0.0f, 0.0f, 0.0f});
    // The sprite is a square of 1.6 drawn sliced at 7.2 by 4.0, which stretches the middle and
    // keeps the rounded corners in shape. The frame uses the same base and the same size, so its
    // line follows the panel's edge; change both together.
    SpriteRenderer& back = MS::AddSprite(panel, Sprite::Shape("RoundedRect", {1.6f, 1.6f}), {0.05f, 0.06f, 0.13f, 0.97f}, 8, sorting);
    back.drawMode = SpriteRenderer::DrawMode::Sliced;
    back.size = {7.2f, 4.0f};
    GameObject& frame = MS::Child(scene, root.transform(), "Frame", {0.0f, 0.0f, -0.01f});
    SpriteRenderer& rim = MS::AddSprite(frame, Sprite::Shape("RoundedOutline", {1.6f, 1.6f}), BLUE, 9, sorting);
    rim.drawMode = SpriteRenderer::DrawMode::Sliced;
    rim.size = {7.2f, 4.0f};
    GameObject& title = MS::Child(scene, root.transform(), "Title", {0.0f, 0.8f, -0.02f});
    MS::AddBilingualText(title, TextTable::Text("QuitMenu.title"), 18.0f, WHITE, 12, TextRenderer::Alignment::Center, sorting);
    // The buttons are 3.0 wide with centres at -1.75 and 1.75, so they leave a gap of 0.5 in the
    // middle and end at 3.25, within the panel's half width of 3.6.
    menu.noButton = Button(scene, root.transform(), {-1.75f, -0.8f, -0.02f}, "No", TextTable::Text("QuitMenu.no"),
                           {3.0f, 1.0f}, SLATE, 0.4f, sorting)
                        .refAs<ButtonHandler>();
    menu.yesButton = Button(scene, root.transform(), {1.75f, -0.8f, -0.02f}, "Yes", TextTable::Text("QuitMenu.yes"),
                            {3.0f, 1.0f}, ORANGE, 0.4f, sorting)
                         .refAs<ButtonHandler>();
    main.quitMenu = menu.refAs<Menu>();
}
} // namespace

// The check lets the scene be built more than once against the same template library: a later call
// finds the name taken and registers nothing.
void MainMenuInterface::RegisterTemplates(TemplateLibrary& templates)
{
    if (!templates.IsRegistered(LEVEL_SLOT_TEMPLATE)) {
        templates.Register(LEVEL_SLOT_TEMPLATE, [](GameObject& root) { BuildLevelSlot(root); });
    }
}

// The order of steps matters. Templates come before the menus that fetch them, and the star field
// before level selection and upgrades, which take it as an argument. The sub-menus' callbacks need
// the MainMenu component, so it is created before them.
void MainMenuInterface::Build(Scene& scene)
{
    Runtime& run = scene.runtime();
    RegisterTemplates(run.templates());
    Camera& camera = MS::BuildCameras(scene);
    const int uiLayer = MS::Layer(scene, "UI");
    PointerRaycaster2D& raycaster = *camera.gameObject().GetComponent<PointerRaycaster2D>();
    // One bit per layer: if the layer's index were 5, the mask would be 32. The starting mask
    // holds the UI layer alone, and objects on the "UI - Menu" layer, such as the level selection
    // and the quit menu, are left out of it.
    raycaster.eventMask = 1u << static_cast<unsigned>(uiLayer);
    BusySpinnerView::Build(scene);
    // If ReadWorlds returns nothing, a default-constructed Worlds takes its place and the build
    // goes on; the star field then takes its textures from that object's fallback.
    const LevelBackgroundBuilder::Worlds worlds = LevelBackgroundBuilder::ReadWorlds(run).value_or(LevelBackgroundBuilder::Worlds{});
    MenuStarField& stars = MenuStarField::Build(scene, {worlds.fallback.bottom, worlds.fallback.top});

    GameObject& root = scene.CreateObject("MainMenu");
    // Kept inactive so that MainMenu wakes with its fields filled: the last statement of Build
    // activates it. New references for MainMenu belong between the two.
    root.SetActive(false);
    root.SetLayer(uiLayer);
    MainMenu& main = root.AddComponent<MainMenu>();
    main.raycaster = raycaster.refAs<PointerRaycaster2D>();
    main.background = stars.refAs<MenuStarField>();

    // The title, its sweeping shine and its flare.
    GameObject& title = Positioned(scene, root.transform(), "Title", {0.0f, 3.3f});
    main.titleContainer = title.ref();
    GameObject& titleGlow = MS::Child(scene, title.transform(), "Glow", {0.0f, -0.2f, 0.2f});
    MS::AddSprite(titleGlow, Sprite::Shape("Glow", {10.0f, 4.2f}), {0.2f, 0.45f, 1.0f, 0.4f}, 0);
    GameObject& titleText = MS::Child(scene, title.transform(), "Text", {0.0f, 0.0f, 0.0f});
    TextRenderer& logo = MS::AddText(titleText, TextTable::Text("MainMenu.title").english(), 40.0f, WHITE, 2);
    logo.characterSpacing = 0.08f;
    logo.outlineWidth = 0.1f;
    logo.enableVertexGradient = true;
    logo.colorGradient = VertexGradient::Vertical(WHITE, {0.45f, 0.78f, 1.0f, 1.0f});
    // The shine starts 3.6 to the left of the title's centre, at order 3 over the logo's 2.
    // Additive blending brightens the letters rather than covering them.
    GameObject& shine = MS::Child(scene, title.transform(), "Shine", {-3.6f, 0.0f, -0.05f});
    SpriteRenderer& shineSprite = MS::AddSprite(shine, Sprite::Shape("Glow", {1.1f, 2.2f}), {0.8f, 0.92f, 1.0f, 0.4f}, 3);
    shineSprite.ownMaterial.additive = true;
    main.logoShineSprite = shineSprite.refAs<SpriteRenderer>();
    GameObject& flareObject = MS::Child(scene, title.transform(), "Flare", {2.55f, 0.55f, -0.1f});
    LensFlare& flare = flareObject.AddComponent<LensFlare>();
    flare.sprite = Sprite::Shape("Flare", {5.0f, 2.0f});
    flare.color = {0.7f, 0.85f, 1.0f, 1.0f};
    flare.SetSortingLayerName("UI");
    flare.sortingOrder = 4;
    main.titleFlare = flare.refAs<LensFlare>();
    GameObject& subtitle = MS::Child(scene, title.transform(), "Subtitle", {0.0f, -1.15f, 0.0f});
    TextRenderer& subtitleText = MS::AddBilingualText(subtitle, TextTable::Text("MainMenu.subtitle"), 11.0f, SOFT_WHITE, 2);
    subtitleText.characterSpacing = 0.45f;

    // The buttons along the bottom.
    GameObject& row1 = Positioned(scene, root.transform(), "Buttons", {0.0f, -3.0f});
    // Three buttons of width 2.75 at steps of 2.95 leave gaps of 0.2; the row's outer edges lie at
    // -4.325 and 4.325. A change to this width has to be matched by the x positions below.
    const glm::vec2 wide{2.75f, 1.0f};
    main.settingsButton = Button(scene, row1.transform(), {-2.95f, 0.0f, 0.0f}, "Settings", TextTable::Text("MainMenu.settingsCaption"),
                                 wide, SLATE, 0.36f, "UI")
                              .refAs<ButtonHandler>();
    if (ButtonHandler* settings = main.settingsButton.get()) {
        // The spinning gear at the button's left end; the caption makes room beside it.
        const float left = -wide.x * 0.5f + 0.42f;
        // Half the button's width is 1.375, so left is -0.955. The gear's radius is 0.25, which
        // leaves 0.17 between it and the button's edge.
        main.settingsIconRotableTransform =
            BuildGear(scene, settings->transform(), {left, 0.0f, -0.01f}, 0.5f, SOFT_WHITE, 16, "UI").ref();
        if (TextRenderer* caption = settings->textMesh.get()) {
            caption->transform().SetLocalPosition(caption->transform().localPosition() + glm::vec3(0.3f, 0.0f, 0.0f));
            // A centred caption that moves right by 0.3 and loses 0.7 of its width gives up 0.65
            // on the left and 0.05 on the right, which clears the gear without pushing the text
            // out of the button.
            CaptionFit::Narrow(*caption, caption->rectSize.x - 0.7f);
        }
    }
    // The wrapper can be scaled on its own while the button keeps its local scale. The button sits
    // at the wrapper's origin, so it swells about its centre.
    GameObject& upgrades = MS::Child(scene, row1.transform(), "Upgrades", {0.0f, 0.0f, 0.0f});
    main.upgradesButtonContainer = upgrades.ref();
    main.upgradesButton = Button(scene, upgrades.transform(), {0.0f, 0.0f, 0.0f}, "Upgrades", TextTable::Text("MainMenu.upgradesCaption"),
                                 wide, ORANGE, 0.36f, "UI")
                              .refAs<ButtonHandler>();
    main.powerUpsButton = Button(scene, row1.transform(), {2.95f, 0.0f, 0.0f}, "PowerUps", TextTable::Text("MainMenu.powerUpsCaption"),
                                 wide, VIOLET, 0.36f, "UI")
                              .refAs<ButtonHandler>();

    GameObject& row2 = Positioned(scene, root.transform(), "Buttons2", {0.0f, -1.6f});
    main.googlePlayGamesButton = Button(scene, row2.transform(), {-1.5f, 0.0f, 0.0f}, "GameServices",
                                        TextTable::Text("MainMenu.gameServicesCaption"), {2.75f, 0.9f}, TEAL, 0.34f, "UI")
                                     .refAs<ButtonHandler>();
    GameObject& rate = MS::Child(scene, row2.transform(), "Rate", {1.5f, 0.0f, 0.0f});
    main.rateAppButtonContainer = rate.ref();
    main.rateAppButton = Button(scene, rate.transform(), {0.0f, 0.0f, 0.0f}, "Rate", TextTable::Text("MainMenu.rateCaption"),
                                {2.75f, 0.9f}, GOLD * glm::vec4(0.85f, 0.75f, 0.3f, 1.0f), 0.34f, "UI")
                             .refAs<ButtonHandler>();
    GameObject& rateGlow = MS::Child(scene, rate.transform(), "RateGlow", {0.0f, 0.0f, 0.05f});
    // The glow starts with an alpha of 0 and so cannot be seen until an animation raises it. It is
    // larger than the button, 3.6 by 1.7 against 2.75 by 0.9, and at order 5 it shows as a border
    // around it.
    SpriteRenderer& rateGlowSprite =
        MS::AddSprite(rateGlow, Sprite::Shape("RoundedShadow", {3.6f, 1.7f}), {1.0f, 0.8f, 0.3f, 0.0f}, 5);
    rateGlowSprite.ownMaterial.additive = true;
    main.rateAppIconGlow = rateGlowSprite.refAs<SpriteRenderer>();

    GameObject& services = Positioned(scene, root.transform(), "GameServicesButtons", {0.0f, -0.55f});
    main.googlePlayGamesSubcontainer = services.ref();
    main.leaderboardsButton = Button(scene, services.transform(), {-2.9f, 0.0f, 0.0f}, "Leaderboards",
                                     TextTable::Text("MainMenu.leaderboardsCaption"), {2.3f, 0.75f}, TEAL, 0.3f, "UI")
                                  .refAs<ButtonHandler>();
    main.achievementsButton = Button(scene, services.transform(), {-0.2f, 0.0f, 0.0f}, "Achievements",
                                     TextTable::Text("MainMenu.achievementsCaption"), {2.3f, 0.75f}, TEAL, 0.3f, "UI")
                                  .refAs<ButtonHandler>();

    // What the pad's buttons do here, faded with the menu and shown only while a pad is connected.
    GameObject& padInfo = Positioned(scene, root.transform(), "GamepadInfoAnchor", {0.0f, 5.5f});
    main.gamepadInfoContainer =
        GamepadHints::Build(scene, padInfo.transform(), "GamepadInfo", glm::vec3(0.0f),
                            {{GamepadProfile::Button::X, "GamepadHints.play"},
                             {GamepadProfile::Button::A, "GamepadHints.select"},
                             {GamepadProfile::Button::B, "GamepadHints.back"}},
                            "UI", 6)
            .ref();

    // Outside the menu's own fades: the start message (its pulse sets it), the start area, the overlay.
    GameObject& start = scene.CreateObject("StartMessage");
    start.SetLayer(uiLayer);
    GameObject& startText = MS::Child(scene, start.transform(), "Text", {0.0f, -0.9f, -0.5f});
    TextRenderer& startCaption = MS::AddBilingualText(startText, TextTable::Text("MainMenu.startMessage"), 15.0f, WHITE, 6);
    startCaption.characterSpacing = 0.1f;
    startCaption.outlineWidth = 0.12f;
    main.startMessage.push_back(startCaption.refAs<TextRenderer>());
    // With a pad the message asks for its start button instead.
    GameObject& padStartText = MS::Child(scene, start.transform(), "GamepadText", {0.0f, -0.9f, -0.5f});
    TextRenderer& padStartCaption =
        MS::AddBilingualText(padStartText, TextTable::Text("MainMenu.startMessageGamepad"), 15.0f, WHITE, 6);
    padStartCaption.characterSpacing = 0.1f;
    padStartCaption.outlineWidth = 0.12f;
    main.startMessage.push_back(padStartCaption.refAs<TextRenderer>());
    // Both captions are in startMessage, so the menu's list is the same with or without a pad, and
    // this toggle decides which of the two objects is shown. A replaced caption has to be changed
    // in both places.
    GamepadStateVisibilityToggle& startToggle = start.AddComponent<GamepadStateVisibilityToggle>();
    startToggle.onGamepadConnected = padStartText.ref();
    startToggle.onGamepadDisconnected = startText.ref();
    for (float side : {-1.0f, 1.0f}) {
        GameObject& line = MS::Child(scene, start.transform(), side < 0.0f ? "LineLeft" : "LineRight", {side * 3.9f, -0.92f, -0.5f});
        main.startMessageSprites.push_back(
            MS::AddSprite(line, Sprite::Shape("Diamond", {0.28f, 0.28f}), {0.55f, 0.8f, 1.0f, 1.0f}, 6).refAs<SpriteRenderer>());
    }
    GameObject& area = scene.CreateObject("TapToStart");
    area.SetLayer(uiLayer);
    area.transform().SetPosition({0.0f, -0.4f, 0.0f});
    area.AddComponent<BoxCollider2D>().size = {14.0f, 6.2f};
    main.tapToStartButton = area.AddComponent<ButtonInvisible>().refAs<ButtonInvisible>();

    GameObject& overlay = scene.CreateObject("Overlay");
    overlay.SetLayer(uiLayer);
    overlay.transform().SetPosition({0.0f, 0.0f, -0.8f});
    main.overlay = MS::AddSprite(overlay, Sprite::Shape("Square", {40.0f, 40.0f}), {0.0f, 0.0f, 0.03f, 0.65f}, 50).refAs<SpriteRenderer>();

    BuildDecor(scene, main, uiLayer);
    BuildHud(scene, main, uiLayer);
    BuildLevelSelection(scene, main, stars, worlds);
    BuildQuitMenu(scene, main);
    SettingsMenu& settings = SettingsMenu::Build(scene, false);
    // With the values above this is 0.8 + 0.8 * 0.5 = 1.2, the counter's lower edge measured from
    // the top of the screen.
    settings.topClearance = COINS_TOP + COINS_PLATE_HEIGHT * 0.5f; // the panel keeps clear of the coin counter
    main.settingsMenu = settings.refAs<Menu>();
    // The callback holds a Ref and looks the menu up at each call; if the main menu is gone, get()
    // gives null and the tap does nothing. A raw reference could dangle. The sub-menu is read from
    // the field at that time as well, so the callback follows a later change of settingsMenu.
    settings.SetBackButtonCallback([owner = main.refAs<MainMenu>()] {
        if (MainMenu* menu = owner.get()) {
            menu->CloseSubMenu(menu->settingsMenu.get(), false, GameSound::None);
        }
    });
    // The shop's purchase sparkle and the power-ups menu's tokens are the play's own: their templates and
    // the controller that lists them.
    PlayTemplates::Register(run.templates()); // the laser beam the controller configures
    PowerUpTemplates::Register(run.templates());
    GameObject& powerUps = scene.CreateObject("PowerUpController");
    powerUps.SetActive(false); // configured asleep: the controller caches its templates when it wakes
    PowerUpTemplates::Configure(powerUps.AddComponent<PowerUpController>(), run.templates());
    powerUps.SetActive(true);
    UpgradesMenu& upgradesMenu = UpgradesMenu::Build(scene, &stars);
    main.upgradesMenu = upgradesMenu.refAs<Menu>();
    // Get's result is dereferenced straight away, so the power-up templates must already be
    // registered here; moving this line above that registration would break it.
    upgradesMenu.purchaseEffectTemplate = run.templates().Get(PowerUpTemplates::PICKUP_BLUE)->ref();
    upgradesMenu.SetBackButtonCallback([owner = main.refAs<MainMenu>()] {
        if (MainMenu* menu = owner.get()) {
            menu->CloseSubMenu(menu->upgradesMenu.get(), false, GameSound::OnOpenLevelSelectionMenu);
        }
    });
    PowerUpsMenu& powerUpsMenu = PowerUpsMenu::Build(scene);
    main.powerUpsMenu = powerUpsMenu.refAs<Menu>();
    powerUpsMenu.SetBackButtonCallback([owner = main.refAs<MainMenu>()] {
        if (MainMenu* menu = owner.get()) {
            menu->CloseSubMenu(menu->powerUpsMenu.get(), false, GameSound::None);
        }
    });
    root.SetActive(true);
}

} // namespace kelvane
