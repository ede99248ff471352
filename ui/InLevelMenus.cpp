/*
 * Builds the in-level menus and opens, closes and queries them on behalf of the game. Build
 * creates a camera that draws only the menu layer, a dimming sheet over the field, and the
 * continue, failed, cleared and pause menus, each inactive until it is opened. References go into
 * the UIController, except for the pause menu, which belongs to its own UIPauseMenuController. The
 * methods after that find the live controller, take the menu from it and do nothing, or answer
 * false, when either is absent. Opening one of the controller's menus first dims the field through
 * DimTheField.
 */
#include "ui/InLevelMenus.h"

#include "foundation/MultilanguageFieldFormat.h"
#include "foundation/SingletonRegistry.h"
#include "foundation/TextTable.h"
#include "platform/input/PointerRaycaster2D.h"
#include "platform/objects/GameObject.h"
#include "platform/objects/Runtime.h"
#include "platform/objects/Scene.h"
#include "platform/objects/TagsAndLayers.h"
#include "platform/objects/Transform.h"
#include "platform/render/Camera.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/text/TextRenderer.h"
#include "ui/AnimationTools.h"
#include "ui/ButtonBuilder.h"
#include "ui/ButtonHandler.h"
#include "ui/ContinueMenu.h"
#include "ui/InLevelInterface.h"
#include "ui/LevelClearedMenu.h"
#include "ui/LevelFailedMenu.h"
#include "ui/MenuPalette.h"
#include "ui/PauseMenu.h"
#include "ui/PauseSettings.h"
#include "ui/PerfectStarSheen.h"
#include "ui/SystemMessageController.h"
#include "ui/UIPauseMenuController.h"

namespace kelvane {
namespace {
// The same name serves as an object layer, which the menu camera's masks select by, and as a
// sorting layer, which orders the sprites and texts within the menus. Both must exist under this
// name.
constexpr const char* LAYER_MENU = "UI - Menu";
using menu_palette::PANEL;
using menu_palette::PANEL_RIM;
constexpr glm::vec4 TITLE = menu_palette::WHITE;
using menu_palette::GOLD;
using menu_palette::GREEN;
using menu_palette::BLUE;
const glm::vec4 GREY{0.36f, 0.40f, 0.52f, 1.0f};

// Finds the controller, or returns null when there is none. The search for live objects covers a
// controller that exists in the scene but is not yet registered as the singleton. instance() is
// only called once one of the two checks has succeeded.
UIController* Controller()
{
    if (UIController::IsInstanced() || !FindLiveObjectsOfType<UIController>().empty()) {
        return UIController::instance();
    }
    return nullptr;
}

// Turns a layer name into an index, with 0 for an unknown name. The result is never negative,
// which the bit shifts for the camera masks depend on.
int Layer(const Scene& scene, const char* name)
{
    const int layer = scene.runtime().tagsAndLayers().FindLayer(name);
    return layer < 0 ? 0 : layer;
}

// Creates a positioned child. Setting the layer is essential: the menu camera draws by layer, so a
// part left on another one would not appear with its menu.
GameObject& Part(Scene& scene, Transform& parent, const std::string& name, glm::vec3 position, int layer)
{
    GameObject& object = scene.CreateObject(name, &parent);
    object.SetLayer(layer);
    object.transform().SetLocalPosition(position);
    return object;
}

// Draws a menu's background as a filled body with an outline of the same size just in front. Both
// are sliced from a 1.6-unit shape, so the corners stay the same for every panel size. Orders -20
// and -19 leave room for everything else in a menu, down to the light rays at -10.
void Panel(Scene& scene, Transform& menu, glm::vec2 size, int layer)
{
    GameObject& body = Part(scene, menu, "Panel", {0.0f, 0.0f, 0.2f}, layer);
    SpriteRenderer& sprite = body.AddComponent<SpriteRenderer>();
    sprite.sprite = Sprite::Shape("RoundedRect", {1.6f, 1.6f}); // corners of 0.4 units
    sprite.drawMode = SpriteRenderer::DrawMode::Sliced;
    sprite.size = size;
    sprite.color = PANEL;
    sprite.SetSortingLayerName(LAYER_MENU);
    sprite.sortingOrder = -20;
    GameObject& rim = Part(scene, menu, "Rim", {0.0f, 0.0f, 0.19f}, layer);
    SpriteRenderer& outline = rim.AddComponent<SpriteRenderer>();
    outline.sprite = Sprite::Shape("RoundedOutline", {1.6f, 1.6f});
    outline.drawMode = SpriteRenderer::DrawMode::Sliced;
    outline.size = size;
    outline.color = PANEL_RIM;
    outline.SetSortingLayerName(LAYER_MENU);
    outline.sortingOrder = -19;
}

TextRenderer& Label(Scene& scene, Transform& menu, const std::string& name, glm::vec3 position, float size,
                    glm::vec4 color, const MultilanguageString* bilingual, int layer)
{
    GameObject& object = Part(scene, menu, name, position, layer);
    TextRenderer& text = object.AddComponent<TextRenderer>();
    text.fontSize = size;
    text.color = color;
    text.wordWrapping = false;
    text.outlineWidth = 0.08f;
    text.SetSortingLayerName(LAYER_MENU);
    text.sortingOrder = 2;
    // Null is passed for texts that hold only a number. Otherwise just the English text is set
    // here, and the caller adds the field with the Spanish one, because some captions are fixed
    // and others are formats.
    if (bilingual) {
        text.text = bilingual->english();
    }
    return text;
}

ButtonHandler& MenuButton(Scene& scene, Transform& menu, const std::string& id, const char* textId, glm::vec3 position,
                          glm::vec4 color, int layer)
{
    ButtonStyle style;
    style.id = id;
    const MultilanguageString& caption = TextTable::Text(textId);
    // The shared size of the large menu buttons. No font size is given, so the style's default
    // applies. Order 10 puts buttons over the labels at 2 and the preview picture at 6.
    style.size = {4.6f, 1.15f};
    style.color = color;
    style.sortingLayer = LAYER_MENU;
    style.sortingOrder = 10;
    style.layer = layer;
    return ButtonBuilder::BuildBilingual(scene, &menu, position, style, caption);
}
// The captured picture's quad, 1 unit square scaled to `height` (its width follows the screen's aspect
// when a picture is shown), on a light frame.
SpriteRenderer& PreviewQuad(Scene& scene, Transform& parent, glm::vec3 position, float height, int layer)
{
    GameObject& quad = Part(scene, parent, "ScreenshotPreview", position, layer);
    // Starts with a 9:16 portrait shape: a height of 1.3 gives a width of about 0.73. The picture
    // itself is one unit square, so this scale alone sets its size.
    quad.transform().SetLocalScale({height * 9.0f / 16.0f, height, 1.0f});
    SpriteRenderer& picture = quad.AddComponent<SpriteRenderer>();
    // No picture exists yet, so the texture is left empty until a capture supplies one.
    picture.sprite.texture.clear();
    picture.sprite.size = {1.0f, 1.0f};
    picture.SetSortingLayerName(LAYER_MENU);
    picture.sortingOrder = 6;
    GameObject& frame = Part(scene, quad.transform(), "Frame", {0.0f, 0.0f, 0.05f}, layer);
    SpriteRenderer& rim = frame.AddComponent<SpriteRenderer>();
    // The frame is a child and takes on the quad's uneven scale, so its two factors differ to make
    // an even border. At height 1.3 the sides stick out by 0.06 × 0.73 and the top and bottom by
    // 0.035 × 1.3, about 0.045 each.
    rim.sprite = Sprite::Shape("Square", {1.12f, 1.07f});
    rim.color = {0.92f, 0.94f, 1.0f, 1.0f};
    rim.SetSortingLayerName(LAYER_MENU);
    rim.sortingOrder = 5;
    return picture;
}

// A button of the given size, its caption in both languages.
ButtonHandler& SizedButton(Scene& scene, Transform& parent, const std::string& id, const char* textId, glm::vec3 position,
                           glm::vec2 size, float fontSize, glm::vec4 color, int layer)
{
    ButtonStyle style;
    style.id = id;
    const MultilanguageString& caption = TextTable::Text(textId);
    style.size = size;
    // Unlike MenuButton, the caller chooses both the size and the font size, for buttons that
    // share a row with a picture.
    style.fontSize = fontSize;
    style.color = color;
    style.sortingLayer = LAYER_MENU;
    style.sortingOrder = 10;
    style.layer = layer;
    return ButtonBuilder::BuildBilingual(scene, &parent, position, style, caption);
}
} // namespace

// Creates the menu camera and the overlay first, then the menus, and stores their references in
// ui. Call it while the controller is still asleep, as InLevelInterface::Build does, so that the
// controller wakes with everything in place.
void InLevelMenus::Build(Scene& scene, UIController& ui)
{
    const int menuLayer = Layer(scene, LAYER_MENU);

    // The menus' own camera, above every other, in the cameras' group so it follows the screen's shape.
    GameObject* cameras = scene.Find("Cameras", true);
    // Without a "Cameras" group the menu camera is created with no parent, and the step below that
    // changes the other cameras is skipped.
    GameObject& cameraObject = scene.CreateObject("MenuCamera", cameras ? &cameras->transform() : nullptr);
    cameraObject.SetTag(UIController::TAG_MENU_CAMERA);
    cameraObject.transform().SetLocalPosition({0.0f, 0.0f, -10.0f});
    Camera& camera = cameraObject.AddComponent<Camera>();
    camera.orthographic = true;
    camera.orthographicSize = 8.0f;
    camera.depth = 20.0f;
    // Clears depth only, so the picture drawn by the earlier cameras remains and the menus appear
    // over it. Clearing colour as well would blank the field behind an open menu.
    camera.clearFlags = Camera::ClearFlags::Depth;
    // One bit per layer: a menu layer of index 5 would give 1 << 5 = 32. The raycaster below uses
    // the same bit, so this camera passes pointer events only to what it draws.
    camera.cullingMask = 1u << static_cast<unsigned>(menuLayer);
    PointerRaycaster2D& raycaster = cameraObject.AddComponent<PointerRaycaster2D>();
    raycaster.eventMask = 1u << static_cast<unsigned>(menuLayer);
    ui.menuCamera = camera.refAs<Camera>();
    // The other cameras leave the menus to it.
    if (cameras) {
        for (Camera* other : cameras->GetComponentsInChildren<Camera>(true)) {
            if (other != &camera) {
                // Removes the menu bit from the other cameras, so no menu is drawn a second time
                // with a different view. The menu camera itself must be skipped, because clearing
                // its only bit would leave it drawing nothing.
                other->cullingMask &= ~camera.cullingMask;
            }
        }
    }

    // The field dimmed behind the menus: a dark sheet far larger than any screen.
    GameObject& overlay = scene.CreateObject("MenuOverlay");
    // The sheet is on the game-perspective layer and not the menu layer, so the field's cameras
    // draw it and the menu camera then draws the menus on top, undimmed.
    overlay.SetLayer(Layer(scene, UIController::LAYER_UI_GAMEPERSPECTIVE));
    overlay.transform().SetPosition({0.0f, 0.0f, -1.5f});
    SpriteRenderer& sheet = overlay.AddComponent<SpriteRenderer>();
    sheet.sprite = Sprite::Shape("Square", {60.0f, 60.0f});
    sheet.color = {0.0f, 0.0f, 0.02f, OVERLAY_ALPHA};
    sheet.SetSortingLayerName("UI");
    // Above the indicators and floating texts, which go up to 20, and below the saved coins at 61
    // and 62.
    sheet.sortingOrder = 50;
    ui.menuOverlay = sheet.refAs<SpriteRenderer>();

    // The continue offer: the title, the price in saved coins, the countdown, pay or decline.
    GameObject& continueObject = scene.CreateObject("ContinueMenu");
    // Switched off before the component is added, so the menu does not become active while its
    // parts and references are still missing. The other menus follow the same order.
    continueObject.SetActive(false);
    continueObject.SetLayer(menuLayer);
    continueObject.transform().SetPosition({0.0f, 0.4f, MENU_DEPTH});
    ContinueMenu& continueMenu = continueObject.AddComponent<ContinueMenu>();
    Transform& c = continueObject.transform();
    Panel(scene, c, {7.4f, 8.6f}, menuLayer);
    TextRenderer& title = Label(scene, c, "Title", {0.0f, 3.3f, 0.0f}, 0.85f, TITLE, &TextTable::Text("ContinueMenu.title"), menuLayer);
    title.gameObject().AddComponent<MultilanguageField>().spanish.text = TextTable::Text("ContinueMenu.title").spanish();
    // Only the English title and its Spanish field are fixed texts here. The countdown and the
    // price start without text and are reached through the references stored in the menu.
    continueMenu.countdownText = Label(scene, c, "Countdown", {0.0f, 1.5f, 0.0f}, 2.2f, GOLD, nullptr, menuLayer).refAs<TextRenderer>();
    GameObject& coin = Part(scene, c, "Coin", {-1.15f, -0.1f, 0.0f}, menuLayer);
    SpriteRenderer& coinSprite = coin.AddComponent<SpriteRenderer>();
    coinSprite.sprite = Sprite::Shape("Circle", {0.5f, 0.5f});
    coinSprite.color = GOLD;
    coinSprite.SetSortingLayerName(LAYER_MENU);
    coinSprite.sortingOrder = 2;
    TextRenderer& price = Label(scene, c, "Price", {0.35f, -0.1f, 0.0f}, 0.7f, GOLD, nullptr, menuLayer);
    continueMenu.priceText = price.refAs<TextRenderer>();
    continueMenu.continueButton =
        MenuButton(scene, c, "Continue", "ContinueMenu.continueButton", {0.0f, -1.6f, 0.0f}, GREEN, menuLayer).refAs<ButtonHandler>();
    continueMenu.closeButton =
        MenuButton(scene, c, "Close", "ContinueMenu.closeButton", {0.0f, -3.1f, 0.0f}, GREY, menuLayer).refAs<ButtonHandler>();
    ui.continueMenu = continueMenu.refAs<ContinueMenu>();

    // The level failed: its name, retry or back to the menu.
    GameObject& failedObject = scene.CreateObject("LevelFailedMenu");
    failedObject.SetActive(false);
    failedObject.SetLayer(menuLayer);
    failedObject.transform().SetPosition({0.0f, 0.4f, MENU_DEPTH});
    LevelFailedMenu& failed = failedObject.AddComponent<LevelFailedMenu>();
    Transform& f = failedObject.transform();
    Panel(scene, f, {7.4f, 7.0f}, menuLayer);
    const MultilanguageString& failedText = TextTable::Text("LevelFailedMenu.levelFailedFormat");
    TextRenderer& failedTitle = Label(scene, f, "Title", {0.0f, 1.8f, 0.0f}, 0.8f, TITLE, &failedText, menuLayer);
    // A format field and not a plain one, because the title is a pattern to be filled in. The menu
    // keeps the field so that it can fill the pattern in the current language.
    auto& format = failedTitle.gameObject().AddComponent<MultilanguageFieldFormat>();
    format.spanish.text = failedText.spanish();
    failed.levelFailedFormat = format.refAs<MultilanguageFieldFormat>();
    failed.retryButton =
        MenuButton(scene, f, "Retry", "LevelFailedMenu.retryButton", {0.0f, -0.6f, 0.0f}, BLUE, menuLayer).refAs<ButtonHandler>();
    failed.menuButton =
        MenuButton(scene, f, "Menu", "LevelFailedMenu.menuButton", {0.0f, -2.1f, 0.0f}, GREY, menuLayer).refAs<ButtonHandler>();
    ui.levelFailedMenu = failed.refAs<LevelFailedMenu>();

    // The cleared menu needs ui to store its reference. The pause menu does not, since its own
    // controller holds it.
    BuildLevelClearedMenu(scene, ui, menuLayer);
    BuildPauseMenu(scene, menuLayer);
}

// Creates the pause controller, then its menu, whose height and rows depend on whether settings
// are available. The controller's object stays active while the menu starts hidden, so the
// controller can respond before the menu has ever been opened.
void InLevelMenus::BuildPauseMenu(Scene& scene, int menuLayer)
{
    GameObject& controllerObject = scene.CreateObject("UIPauseMenuController");
    UIPauseMenuController& controller = controllerObject.AddComponent<UIPauseMenuController>();

    GameObject& object = scene.CreateObject("PauseMenu");
    object.SetActive(false);
    object.SetLayer(menuLayer);
    object.transform().SetPosition({0.0f, 0.3f, MENU_DEPTH});
    PauseMenu& menu = object.AddComponent<PauseMenu>();
    Transform& m = object.transform();
    const bool settings = UIPauseMenuController::settings().IsAvailable();
    Panel(scene, m, {7.4f, settings ? 10.0f : 8.6f}, menuLayer);
    if (!settings) {
        // Raises the shorter panel so that its top edge stays put: 0.3 + 10.0 / 2 and 1.0 + 8.6 /
        // 2 are both 5.3. The title stays level too, as 0.3 + 3.9 and 1.0 + 3.2 are both 4.2.
        object.transform().SetPosition({0.0f, 1.0f, MENU_DEPTH});
    }
    const MultilanguageString& title = TextTable::Text("PauseMenu.title");
    TextRenderer& titleText = Label(scene, m, "Title", {0.0f, settings ? 3.9f : 3.2f, 0.0f}, 0.9f, TITLE, &title, menuLayer);
    titleText.characterSpacing = 0.12f;
    titleText.gameObject().AddComponent<MultilanguageField>().spanish.text = title.spanish();
    menu.title = titleText.refAs<TextRenderer>();
    // One column of buttons; settings only when there is a settings menu to open.
    float y = settings ? 2.1f : 1.5f;
    // Adds a button at the current y and moves y down by 1.45, which leaves 0.30 between buttons
    // 1.15 high. With settings the rows fall at 2.1, 0.65, -0.8, -2.25 and -3.7; without them at
    // 1.5, 0.05, -1.4 and -2.85. The order of the calls is the order on screen.
    const auto next = [&](const char* id, const char* textId, glm::vec4 color) {
        ButtonHandler& button = MenuButton(scene, m, id, textId, {0.0f, y, 0.0f}, color, menuLayer);
        y -= 1.45f;
        return button.refAs<ButtonHandler>();
    };
    menu.resumeButton = next("Resume", "PauseMenu.resumeButton", GREEN);
    if (UIPauseMenuController::settings().IsAvailable()) {
        // When settings are unavailable this reference stays empty and the later buttons move up a
        // row.
        menu.settingsButton = next("Settings", "PauseMenu.settingsButton", BLUE);
    }
    menu.restartButton = next("Restart", "PauseMenu.restartButton", BLUE);
    // Capture, or once a picture is held, its preview with the share button beside it.
    GameObject& capture = Part(scene, m, "CaptureScreenshot", {0.0f, y, 0.0f}, menuLayer);
    menu.captureScreenshotContainer = capture.ref();
    menu.captureScreenshotButton =
        MenuButton(scene, capture.transform(), "Capture", "LevelClearedMenu.captureButton", {0.0f, 0.0f, 0.0f}, BLUE, menuLayer)
            .refAs<ButtonHandler>();
    GameObject& preview = Part(scene, m, "Screenshot", {0.0f, y, 0.0f}, menuLayer);
    menu.screenshotContainer = preview.ref();
    menu.screenshotRenderer = PreviewQuad(scene, preview.transform(), {-1.95f, 0.0f, 0.0f}, 1.3f, menuLayer).refAs<SpriteRenderer>();
    // Beside the preview, the share button runs from -0.8 to 2.3, and the picture's frame starts
    // near -2.36, so together they are about as wide as the 4.6-unit buttons above and below.
    menu.shareButton = SizedButton(scene, preview.transform(), "Share", "LevelClearedMenu.shareButton", {0.75f, 0.0f, 0.0f},
                                   {3.1f, 1.15f}, 0.42f, BLUE, menuLayer)
                           .refAs<ButtonHandler>();
    // No picture is held at first, so the row begins with the capture button.
    preview.SetActive(false);
    // The capture row was not made by next, so its step is taken by hand before Quit is placed.
    y -= 1.45f;
    menu.quitButton = next("Quit", "PauseMenu.quitButton", GREY);
    controller.pauseMenu = menu.refAs<PauseMenu>();
    // The settings provider can be of another type. The in-game settings menu is built only when
    // the provider really is a PauseSettings; the cast gives null for anything else.
    if (settings && dynamic_cast<PauseSettings*>(&UIPauseMenuController::settings())) {
        PauseSettings::Build(scene);
    }
}

// Builds the cleared menu from top to bottom: title, stars, score, counters and buttons. The menu
// stays inactive throughout, and its reference is stored in ui at the end, when all its parts
// exist.
void InLevelMenus::BuildLevelClearedMenu(Scene& scene, UIController& ui, int menuLayer)
{
    GameObject& object = scene.CreateObject("LevelClearedMenu");
    object.SetActive(false);
    object.SetLayer(menuLayer);
    object.transform().SetPosition({0.0f, 0.2f, MENU_DEPTH});
    LevelClearedMenu& menu = object.AddComponent<LevelClearedMenu>();
    Transform& m = object.transform();
    Panel(scene, m, {7.6f, 10.4f}, menuLayer);

    const MultilanguageString& cleared = TextTable::Text("LevelClearedMenu.levelClearedFormat");
    // Two lines that keep a margin below the panel's rim and above the stars.
    TextRenderer& title = Label(scene, m, "Title", {0.0f, 4.25f, 0.0f}, 0.6f, TITLE, &cleared, menuLayer);
    auto& titleFormat = title.gameObject().AddComponent<MultilanguageFieldFormat>();
    titleFormat.spanish.text = cleared.spanish();
    menu.levelClearedFormat = titleFormat.refAs<MultilanguageFieldFormat>();

    // The stars, the middle one larger, with light rays behind it for a full set.
    GameObject& rays = Part(scene, m, "LightRays", {0.0f, 2.55f, 0.1f}, menuLayer);
    SpriteRenderer& raysSprite = rays.AddComponent<SpriteRenderer>();
    raysSprite.sprite = Sprite::Shape("Rays", {7.0f, 7.0f});
    raysSprite.SetSortingLayerName(LAYER_MENU);
    // Between the panel's rim at -19 and the lowest star sprite at 0, so the rays shine over the
    // panel but behind the stars.
    raysSprite.sortingOrder = -10;
    menu.lightRays = raysSprite.refAs<SpriteRenderer>();
    const float xs[3] = {-1.75f, 0.0f, 1.75f};
    for (int i = 0; i < 3; ++i) {
        const bool center = i == 1;
        // The middle star is 1.55 wide and the outer ones 1.15. With centres 1.75 apart, that
        // leaves 1.75 - 0.775 - 0.575 = 0.4 between neighbours.
        const float size = center ? 1.55f : 1.15f;
        const glm::vec3 at{xs[i], center ? 2.7f : 2.45f, 0.0f};
        LevelClearedMenu::Star star;
        // Adds one layer of the current star. All four layers share the centre in at and scale
        // with size, so the first glow is 1.55 × 2.2 = 3.41 wide in the middle and 2.53 at the
        // sides. The references it captures are loop locals, so it must not outlive the iteration.
        const auto sprite = [&](const char* name, const char* shape, float scale, glm::vec4 color, int order) {
            GameObject& part = Part(scene, m, std::string("Star") + std::to_string(i + 1) + name, at, menuLayer);
            SpriteRenderer& renderer = part.AddComponent<SpriteRenderer>();
            renderer.sprite = Sprite::Shape(shape, {size * scale, size * scale});
            renderer.color = color;
            renderer.SetSortingLayerName(LAYER_MENU);
            renderer.sortingOrder = order;
            return renderer.refAs<SpriteRenderer>();
        };
        star.starDisabled = sprite("Off", "Star", 1.0f, {0.28f, 0.31f, 0.45f, 1.0f}, 1);
        // Starts with alpha 0 and is therefore invisible until its colour is changed. At order 0
        // it lies behind the star, while the perfect glow at 3 lies in front.
        star.starGlow = sprite("Glow", "Glow", 2.2f, {1.0f, 1.0f, 1.0f, 0.0f}, 0);
        star.starEnabled = sprite("On", "Star", 1.0f, GOLD, 2);
        star.starPerfectGlow = sprite("PerfectGlow", "Glow", 1.7f, {1.0f, 0.9f, 0.55f, 0.55f}, 3);
        // Pushed from left to right, so index 1 is the large middle star.
        menu.stars.push_back(star);
    }

    // The score block, with the high-score or best-score line.
    GameObject& scoreBlock = Part(scene, m, "Score", {0.0f, 0.75f, 0.0f}, menuLayer);
    menu.scoreContainer = scoreBlock.ref();
    menu.scoreText = Label(scene, scoreBlock.transform(), "Value", {0.0f, 0.0f, 0.0f}, 1.15f, TITLE, nullptr, menuLayer)
                         .refAs<TextRenderer>();
    menu.scoreText->SetText("0");
    const MultilanguageString& high = TextTable::Text("LevelClearedMenu.newHighscoreText");
    TextRenderer& highText = Label(scene, scoreBlock.transform(), "NewHighscore", {0.0f, -0.95f, 0.0f}, 0.42f, GOLD, &high, menuLayer);
    highText.gameObject().AddComponent<MultilanguageField>().spanish.text = high.spanish();
    menu.newHighscoreText = highText.refAs<TextRenderer>();
    const MultilanguageString& best = TextTable::Text("LevelClearedMenu.bestScoreFormat");
    // Occupies the same spot as the new-highscore line, so the two would overlap if both were
    // shown.
    TextRenderer& bestText = Label(scene, scoreBlock.transform(), "Best", {0.0f, -0.95f, 0.0f}, 0.42f, {0.75f, 0.8f, 0.95f, 1.0f}, &best, menuLayer);
    auto& bestFormat = bestText.gameObject().AddComponent<MultilanguageFieldFormat>();
    bestFormat.spanish.text = best.spanish();
    menu.bestScoreFormat = bestFormat.refAs<MultilanguageFieldFormat>();
    const MultilanguageString& perfect = TextTable::Text("LevelClearedMenu.perfectText");
    TextRenderer& perfectText = Label(scene, m, "Perfect", {0.0f, 1.7f, -0.1f}, 0.9f, GOLD, &perfect, menuLayer);
    perfectText.gameObject().AddComponent<MultilanguageField>().spanish.text = perfect.spanish();
    // Over the stars' highest order of 3, which it partly covers, and still below the buttons at
    // 10.
    perfectText.sortingOrder = 8;
    menu.perfectText = perfectText.refAs<TextRenderer>();

    // Coins and best combo, side by side.
    const auto counter = [&](const char* name, const char* labelId, float x, glm::vec4 color) {
        // Builds a caption with its value below. Only the value's reference is returned, because
        // the caption's two texts are already complete.
        const MultilanguageString& caption = TextTable::Text(labelId);
        TextRenderer& label = Label(scene, m, std::string(name) + "Label", {x, -0.75f, 0.0f}, 0.32f,
                                    {0.72f, 0.78f, 0.95f, 1.0f}, &caption, menuLayer);
        label.gameObject().AddComponent<MultilanguageField>().spanish.text = caption.spanish();
        TextRenderer& value = Label(scene, m, name, {x, -1.35f, 0.0f}, 0.62f, color, nullptr, menuLayer);
        value.SetText("0");
        return value.refAs<TextRenderer>();
    };
    menu.coinsText = counter("Coins", "LevelClearedMenu.coinsLabel", -1.6f, GOLD);
    menu.maxComboText = counter("MaxCombo", "LevelClearedMenu.maxComboLabel", 1.6f, {0.55f, 0.9f, 1.0f, 1.0f});

    // The buttons, shown once the counting is over.
    GameObject& sub = Part(scene, m, "SubMenu", {0.0f, 0.0f, 0.0f}, menuLayer);
    Transform& s = sub.transform();
    menu.subMenu = sub.ref();
    menu.nextButton = MenuButton(scene, s, "Next", "LevelClearedMenu.nextButton", {0.0f, -2.75f, 0.0f}, GREEN, menuLayer)
                          .refAs<ButtonHandler>();
    const auto small = [&](const std::string& id, const char* textId, float x, glm::vec4 color) {
        ButtonStyle style;
        style.id = id;
        const MultilanguageString& caption = TextTable::Text(textId);
        // Three of these fit in a row: centres 2.35 apart and 2.15 wide leave gaps of 0.2, and the
        // row ends at 3.425, inside the panel's half width of 3.8.
        style.size = {2.15f, 0.95f};
        style.fontSize = 0.36f;
        style.color = color;
        style.sortingLayer = LAYER_MENU;
        style.sortingOrder = 10;
        style.layer = menuLayer;
        return ButtonBuilder::BuildBilingual(scene, &s, {x, -4.1f, 0.0f}, style, caption).refAs<ButtonHandler>();
    };
    menu.menuButton = small("Menu", "LevelFailedMenu.menuButton", -2.35f, GREY);
    menu.captureScreenshotButton = small("Capture", "LevelClearedMenu.captureButton", 0.0f, BLUE);
    menu.retryButton = small("Retry", "LevelFailedMenu.retryButton", 2.35f, BLUE);
    menu.rateAppButton = small("Rate", "LevelClearedMenu.rateButton", 0.0f, GOLD);
    // Created in the capture button's place by the shared helper, then moved. The panel ends at
    // -5.2 and this button's top is at -6.0 + 0.475 = -5.525.
    menu.rateAppButton->transform().SetLocalPosition({0.0f, -6.0f, 0.0f}); // below the panel, clear of its rim
    // On a tray below the panel, while a picture is held (the rate button then stands aside): the captured
    // picture and the share button beside it.
    GameObject& share = Part(scene, s, "ShareScreenshot", {0.0f, -6.3f, 0.0f}, menuLayer);
    menu.shareScreenshotContainer = share.ref();
    // The tray reaches from -5.45 to -7.15 and so covers the rate button's place, which is why the
    // two are not meant to show together.
    Panel(scene, share.transform(), {5.4f, 1.7f}, menuLayer);
    menu.screenshotRenderer = PreviewQuad(scene, share.transform(), {-1.45f, 0.0f, 0.0f}, 1.25f, menuLayer).refAs<SpriteRenderer>();
    menu.shareScreenshotButton = SizedButton(scene, share.transform(), "Share", "LevelClearedMenu.shareButton", {0.85f, 0.0f, 0.0f},
                                             {2.6f, 0.95f}, 0.36f, BLUE, menuLayer)
                                     .refAs<ButtonHandler>();
    menu.perfectStarGlowMaterial = PerfectStarSheen::MakeMaterial();
    ui.levelClearedMenu = menu.refAs<LevelClearedMenu>();
}

// Asks for the instance only when there is one, so a query without a message controller simply
// answers false.
bool InLevelMenus::IsSystemMessageOpen() const
{
    return SystemMessageController::IsInstanced() && SystemMessageController::instance()->IsActive();
}

// Does nothing when no message controller is instanced, so the caller need not ask first.
void InLevelMenus::CloseActiveMessage()
{
    if (SystemMessageController::IsInstanced()) {
        SystemMessageController::instance()->CloseActiveMessage(true);
    }
}

// False also when there is no controller or no continue menu, so a caller cannot tell "closed"
// from "absent".
bool InLevelMenus::IsContinueMenuOpen() const
{
    const UIController* ui = Controller();
    const ContinueMenu* menu = ui ? ui->continueMenu.get() : nullptr;
    return menu && menu->IsOpen();
}

// Goes through the menu's own OnClickClose instead of hiding the object, so that whatever closing
// involves stays in ContinueMenu.
void InLevelMenus::CloseContinueMenu()
{
    if (UIController* ui = Controller()) {
        if (ContinueMenu* menu = ui->continueMenu.get()) {
            menu->OnClickClose();
        }
    }
}

// Leaves the decision to the menu. Without a controller or menu the answer is false, so no
// continue is offered that could not be shown.
bool InLevelMenus::CanContinue() const
{
    const UIController* ui = Controller();
    const ContinueMenu* menu = ui ? ui->continueMenu.get() : nullptr;
    return menu && menu->CanContinue();
}

// Shows the overlay and fades it in from clear, but only if it was hidden. When one menu follows
// another the field is already dark, and a new fade from 0 would make it flash bright.
void InLevelMenus::DimTheField(UIController& ui)
{
    // Must be read before the overlay is activated, since afterwards it would be true for any
    // overlay. A missing overlay counts as not shown, and the check below then skips the fade.
    const bool wasShown = ui.menuOverlay && ui.menuOverlay->gameObject().activeSelf();
    ui.SetMenuOverlayActive(true);
    if (SpriteRenderer* overlay = ui.menuOverlay.get(); overlay && !wasShown) {
        // The sequence is started on the controller, since this method only has the sheet's
        // renderer and no object of its own to run it.
        ui.StartSequence(AnimationTools::Fade(*overlay, 0.0f, ui.GetMenuOverlayDefaultAlpha(), Menu::FADE_DURATION));
    }
}

// Dims the field and opens the offer. With no menu to open the field is left undimmed too, so the
// player is not faced with a dark screen and no buttons.
void InLevelMenus::OpenContinueMenu()
{
    UIController* ui = Controller();
    if (ContinueMenu* menu = ui ? ui->continueMenu.get() : nullptr) {
        DimTheField(*ui);
        menu->Open();
    }
}

// Passes the back key and both flags unchanged to the pause controller. The check works as in
// Controller(): instance() is called only if one is registered or live in the scene.
void InLevelMenus::OnPressPauseBackKey(bool gamepadMenuBackButton, bool autoCaptureScreenshot)
{
    if (UIPauseMenuController::IsInstanced() || !FindLiveObjectsOfType<UIPauseMenuController>().empty()) {
        UIPauseMenuController::instance()->OnPressBackKey(gamepadMenuBackButton, autoCaptureScreenshot);
    }
}

void InLevelMenus::OpenLevelClearedMenu(bool isHighscore, int previousHighscore)
{
    UIController* ui = Controller();
    if (LevelClearedMenu* menu = ui ? ui->levelClearedMenu.get() : nullptr) {
        DimTheField(*ui);
        // The values go in before Show, so the menu has this level's result by the time it
        // appears.
        menu->UpdateValues(isHighscore, previousHighscore);
        menu->Show();
    }
}

// Follows the same steps as the cleared menu but hands over no values.
void InLevelMenus::OpenLevelFailedMenu()
{
    UIController* ui = Controller();
    if (LevelFailedMenu* menu = ui ? ui->levelFailedMenu.get() : nullptr) {
        DimTheField(*ui);
        menu->Show();
    }
}

} // namespace kelvane
