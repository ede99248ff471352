/*
 * Builds the cameras, light and screen controller that the intro and the loader scenes share, and
 * the sprites and texts placed in them. The decor camera draws everything except the three
 * interface layers and the main camera lays those over it, so an object's layer decides which
 * camera shows it. Both scene builders call BuildCameras first, assemble an inactive root from the
 * small helpers, hand the driving component what it needs, and activate the root last.
 */
#include "ui/MenuScreens.h"

#include <cmath>

#include <glm/trigonometric.hpp>

#include "foundation/MultilanguageField.h"
#include "foundation/MultilanguageString.h"
#include "foundation/SceneLoader.h"
#include "foundation/ScreenController.h"
#include "foundation/TextTable.h"
#include "platform/input/PointerRaycaster2D.h"
#include "platform/objects/GameObject.h"
#include "platform/objects/Runtime.h"
#include "platform/objects/Scene.h"
#include "platform/objects/TagsAndLayers.h"
#include "platform/objects/Transform.h"
#include "platform/render/Camera.h"
#include "platform/render/LensFlare.h"
#include "platform/render/Light.h"
#include "platform/render/SpriteRenderer.h"
#include "ui/BusySpinnerView.h"
#include "ui/LogoIntro.h"
#include "ui/MenuPalette.h"

namespace kelvane {
namespace {
using menu_palette::WHITE;
constexpr glm::vec4 TITLE_TOP = menu_palette::WHITE;
constexpr glm::vec4 TITLE_BOTTOM{0.45f, 0.78f, 1.0f, 1.0f};
constexpr glm::vec4 GLOW_BLUE{0.25f, 0.55f, 1.0f, 0.55f};

// The culling mask bit of a named layer. An unknown name gives 0, so it adds nothing when masks
// are or-ed together; layer 5 would give 32.
std::uint32_t Bit(const Scene& scene, const char* name)
{
    const int layer = scene.runtime().tagsAndLayers().FindLayer(name);
    return layer < 0 ? 0u : (1u << static_cast<unsigned>(layer));
}
} // namespace

int MenuScreens::Layer(const Scene& scene, const char* name)
{
    const int layer = scene.runtime().tagsAndLayers().FindLayer(name);
    // An unknown name falls back to layer 0, because the result goes straight into SetLayer, where
    // -1 would not be a layer.
    return layer < 0 ? 0 : layer;
}

Camera& MenuScreens::BuildCameras(Scene& scene)
{
    GameObject& container = scene.CreateObject("Cameras");
    const std::uint32_t ui = Bit(scene, "UI") | Bit(scene, "UI - Menu") | Bit(scene, "UI - SystemMessage");

    // Outside "Cameras": the screen controller widens those for narrow screens, and the decor keeps its
    // own view (a taller screen simply sees more of the stars above and below).
    GameObject& decorObject = scene.CreateObject("Decor Camera");
    decorObject.transform().SetPosition({0.0f, 0.0f, -DECOR_CAMERA_DISTANCE});
    Camera& decor = decorObject.AddComponent<Camera>();
    decor.orthographic = false;
    // Chosen so that the perspective view is as high as the orthographic one at the plane z = 0: 2
    // x atan(8 / 20) is about 43.6 degrees, which spans 8 units up and down at distance 20.
    // Changing either constant keeps the two views matched there.
    decor.fieldOfView = glm::degrees(2.0f * std::atan(ORTHOGRAPHIC_SIZE / DECOR_CAMERA_DISTANCE));
    decor.nearClipPlane = 0.5f;
    decor.farClipPlane = 200.0f;
    decor.backgroundColor = BACKGROUND;
    // The exact complement of the main camera's mask, so no layer is drawn by both cameras or by
    // neither.
    decor.cullingMask = ~ui;

    GameObject& mainObject = scene.CreateObject("Main Camera", &container.transform());
    mainObject.SetTag("MainCamera");
    mainObject.transform().SetLocalPosition({0.0f, 0.0f, -CAMERA_DISTANCE});
    Camera& main = mainObject.AddComponent<Camera>();
    main.orthographic = true;
    main.orthographicSize = ORTHOGRAPHIC_SIZE;
    main.depth = 1.0f;
    // Clearing depth alone keeps the decor camera's picture as the background, while the depth it
    // left behind can't hide the interface.
    main.clearFlags = Camera::ClearFlags::Depth;
    main.cullingMask = ui;
    mainObject.AddComponent<PointerRaycaster2D>();

    GameObject& lightObject = scene.CreateObject("Light");
    lightObject.transform().SetEulerAngles({38.0f, -28.0f, 0.0f});
    Light& light = lightObject.AddComponent<Light>();
    light.intensity = 0.95f;
    light.ambient = {0.38f, 0.39f, 0.46f};

    scene.CreateObject("ScreenController").AddComponent<ScreenController>();
    return main;
}

GameObject& MenuScreens::Child(Scene& scene, Transform& parent, const std::string& name, glm::vec3 position)
{
    GameObject& object = scene.CreateObject(name, &parent);
    // The layer is copied once, at creation. A root therefore needs its own layer set before its
    // children are built, or they stay on the old one and may be drawn by the other camera.
    object.SetLayer(parent.gameObject().layer());
    object.transform().SetLocalPosition(position);
    return object;
}

SpriteRenderer& MenuScreens::AddSprite(GameObject& object, const Sprite& sprite, glm::vec4 color, int order,
                                       const std::string& sortingLayer)
{
    SpriteRenderer& renderer = object.AddComponent<SpriteRenderer>();
    renderer.sprite = sprite;
    renderer.color = color;
    renderer.SetSortingLayerName(sortingLayer);
    renderer.sortingOrder = order;
    // A sprite with a border is drawn sliced, so its corners keep their shape when a caller later
    // changes the renderer's size. It starts at the sprite's own size.
    if (sprite.border != glm::vec4(0.0f)) {
        renderer.drawMode = SpriteRenderer::DrawMode::Sliced;
        renderer.size = sprite.size;
    }
    return renderer;
}

TextRenderer& MenuScreens::AddText(GameObject& object, const std::string& text, float points, glm::vec4 color, int order,
                                   TextRenderer::Alignment alignment, const std::string& sortingLayer)
{
    // Replaces whatever scale the object had, and anything parented below the text shrinks with
    // it. A 40 point text gets an em of 40 x 0.035 = 1.4 world units.
    object.transform().SetLocalScale(glm::vec3(TEXT_SCALE));
    TextRenderer& renderer = object.AddComponent<TextRenderer>();
    renderer.text = text;
    renderer.fontSize = points;
    renderer.alignment = alignment;
    renderer.color = color;
    renderer.wordWrapping = false;
    renderer.outlineWidth = 0.06f;
    renderer.outlineColor = {0.0f, 0.0f, 0.05f, 0.8f};
    renderer.SetSortingLayerName(sortingLayer);
    renderer.sortingOrder = order;
    return renderer;
}

TextRenderer& MenuScreens::AddBilingualText(GameObject& object, const MultilanguageString& string, float points,
                                            glm::vec4 color, int order, TextRenderer::Alignment alignment,
                                            const std::string& sortingLayer)
{
    // The renderer starts with the English wording and the field is given only the Spanish one, so
    // the two together hold both languages.
    TextRenderer& text = AddText(object, string.english(), points, color, order, alignment, sortingLayer);
    auto& field = object.AddComponent<MultilanguageField>();
    field.spanish.text = string.spanish();
    return text;
}

void MenuScreens::BuildIntro(Scene& scene, bool straightToScene)
{
    BuildCameras(scene);
    GameObject& root = scene.CreateObject("LogoIntro");
    // Kept inactive until the end, so the intro does not go live before straightToScene and its
    // shine reference are set.
    root.SetActive(false);
    root.SetLayer(Layer(scene, "UI"));
    LogoIntro& intro = root.AddComponent<LogoIntro>();
    intro.straightToScene = straightToScene;

    GameObject& glow = Child(scene, root.transform(), "Glow", {0.0f, 0.6f, 0.2f});
    AddSprite(glow, Sprite::Shape("Glow", {9.0f, 5.0f}), GLOW_BLUE, 0);
    GameObject& logo = Child(scene, root.transform(), "Logo", {0.0f, 0.6f, 0.0f});
    TextRenderer& logoText = AddText(logo, TextTable::Text("MainMenu.title").english(), 40.0f, WHITE, 2);
    logoText.characterSpacing = 0.08f;
    logoText.enableVertexGradient = true;
    logoText.colorGradient = VertexGradient::Vertical(TITLE_TOP, TITLE_BOTTOM);
    logoText.outlineWidth = 0.1f;

    // The shine grows over the logo: a flare of light and a bright line under the letters.
    GameObject& shine = Child(scene, root.transform(), "Shine", {0.0f, 0.6f, -0.1f});
    LensFlare& flare = shine.AddComponent<LensFlare>();
    flare.sprite = Sprite::Shape("Flare", {10.0f, 4.0f});
    flare.color = {0.6f, 0.8f, 1.0f, 1.0f};
    flare.SetSortingLayerName("UI");
    flare.sortingOrder = 4;
    // A child of the shine, so it is shown, moved and scaled with the flare. Its offset puts it at
    // y = 0.6 - 0.95 = -0.35, under the logo's centre.
    GameObject& line = Child(scene, shine.transform(), "Line", {0.0f, -0.95f, 0.0f});
    AddSprite(line, Sprite::Shape("Glow", {7.5f, 0.22f}), {0.7f, 0.9f, 1.0f, 0.9f}, 3);
    // Inactive in its own right, so activating the root below does not by itself show the flare
    // and the line.
    shine.SetActive(false);
    intro.shine = shine.ref();

    root.SetActive(true);
}

void MenuScreens::BuildLoader(Scene& scene)
{
    BuildCameras(scene);
    BusySpinnerView::Build(scene);
    GameObject& root = scene.CreateObject("SceneLoader");
    root.SetActive(false);
    root.SetLayer(Layer(scene, "UI"));
    GameObject& caption = Child(scene, root.transform(), "LoadingText", {0.0f, -2.2f, 0.0f});
    TextRenderer& text = AddText(caption, SceneLoader::loadingString().english(), 16.0f, {0.86f, 0.9f, 1.0f, 1.0f}, 2);
    text.characterSpacing = 0.2f;
    // The loader is added after its caption exists and gets the reference while the root is still
    // inactive.
    root.AddComponent<SceneLoader>().loadingText = text.refAs<TextRenderer>();
    root.SetActive(true);
}

} // namespace kelvane
