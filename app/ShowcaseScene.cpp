/*
 * Fills a scene with a fixed display of sprites, lit boxes, texts, a line, particles and a button.
 * BuildShowcaseScene creates it all once, with MakeSprite and MakeText doing the repeated setup.
 * After that the small components take over: Spinner, LineWave and PointerMarker work in their
 * per-frame Update, while ShowcaseButton responds to pointer events. Components look up their
 * neighbours on the same object or its children, so an object's parts must be added together.
 */
#include "app/ShowcaseScene.h"

#include <cmath>

#include <glm/gtc/constants.hpp>

#include "platform/BoxCollider2D.h"
#include "platform/Camera.h"
#include "platform/GameObject.h"
#include "platform/Input.h"
#include "platform/Light.h"
#include "platform/LineRenderer.h"
#include "platform/MeshRenderer.h"
#include "platform/ParticleSystem.h"
#include "platform/PointerHandler.h"
#include "platform/PointerRaycaster2D.h"
#include "platform/Runtime.h"
#include "platform/Scene.h"
#include "platform/SpriteRenderer.h"
#include "platform/TextRenderer.h"
#include "ui/ScreenController.h"

namespace kelvane {
namespace {

// Takes 0xRRGGBB and scales each byte to 0..1: 0x2E86DE gives 46/255, 134/255 and 222/255, about
// 0.18, 0.53 and 0.87. Bits above the lowest 24 are ignored; alpha comes separately.
glm::vec4 Hex(unsigned rgb, float a = 1.0f)
{
    return {static_cast<float>((rgb >> 16) & 0xFF) / 255.0f, static_cast<float>((rgb >> 8) & 0xFF) / 255.0f,
            static_cast<float>(rgb & 0xFF) / 255.0f, a};
}

// Turns its object at a steady rate (degrees per second of game time, per axis).
class Spinner : public Cloneable<Spinner> {
public:
    // At the default rate a full turn about y takes 360 / 40 = 9 seconds.
    glm::vec3 degreesPerSecond{0.0f, 40.0f, 0.0f};
    void Update() override { transform().Rotate(degreesPerSecond * time().deltaTime()); }
};

// Keeps its object under the first touch, or under the mouse.
class PointerMarker : public Cloneable<PointerMarker> {
public:
    void Update() override
    {
        const Input& input = Input::Of(runtime());
        Camera* camera = Camera::main();
        // With no camera, or neither mouse nor touch, the marker stays where it last was.
        if (!camera || (!input.mousePresent() && input.touchCount() == 0)) {
            return;
        }
        const glm::vec2 screen = input.touchCount() > 0 ? input.GetTouch(0).position : input.mousePosition();
        // The third value is the distance from the camera to the plane z = 0: for the camera at z
        // = -10 it is 10. This holds while the camera looks along +z.
        const glm::vec3 world = camera->ScreenToWorldPoint(glm::vec3(screen, -camera->transform().position().z));
        // A z of -1 keeps the marker nearer to the camera than the objects at z = 0.
        transform().SetPosition({world.x, world.y, -1.0f});
    }
};

// Waves the line's points like a string.
class LineWave : public Cloneable<LineWave> {
public:
    void Update() override
    {
        // Needs a LineRenderer on the same object, added before the first Update.
        auto* line = gameObject().GetComponent<LineRenderer>();
        const float t = time().time();
        const auto n = line->positions.size();
        for (std::size_t i = 0; i < n; ++i) {
            // Spreads the points evenly from -3.8 to 3.8. Dividing by n - 1 puts the last point
            // exactly on the right end, and it needs at least two points. With 48 points the step
            // is 7.6 / 47, about 0.16.
            const float x = -3.8f + 7.6f * static_cast<float>(i) / static_cast<float>(n - 1);
            // The height swings between -4.05 and -3.15. One wave is 2 pi / 1.6, about 3.9 units,
            // so nearly two fit on the line; it repeats about every 2.1 seconds and travels to the
            // left.
            line->positions[i] = {x, -3.6f + 0.45f * std::sin(x * 1.6f + t * 3.0f), 0.0f};
        }
    }
};

// Lights up under the pointer, darkens while pressed and bursts its particles on a click.
class ShowcaseButton : public Cloneable<ShowcaseButton>, public PointerHandler {
public:
    // The same colour the button's sprite is created with; if they differ, the button changes its
    // resting colour after the first hover.
    glm::vec4 idle = Hex(0x2E86DE);
    glm::vec4 hover = Hex(0x54A0FF);
    glm::vec4 pressed = Hex(0x1B4F8A);

    void OnPointerEnter(const PointerEventData&) override { Tint(hover); }
    void OnPointerExit(const PointerEventData&) override { Tint(idle); }
    void OnPointerDown(const PointerEventData&) override { Tint(pressed); }
    // Goes back to the hover colour, not to idle; OnPointerExit is what restores idle.
    void OnPointerUp(const PointerEventData&) override { Tint(hover); }
    void OnPointerClick(const PointerEventData&) override
    {
        // The particle system sits on a child object, hence the search through children. Without
        // one a click has no effect.
        if (auto* burst = gameObject().GetComponentInChildren<ParticleSystem>()) {
            burst->Emit(40);
        }
    }

private:
    void Tint(const glm::vec4& c)
    {
        if (auto* sprite = gameObject().GetComponent<SpriteRenderer>()) {
            sprite->color = c;
        }
    }
};

// Returns the object so that callers can add components or adjust the sprite. For sliced sprites
// the size given here is that of the source shape, and the drawn size is set afterwards.
GameObject& MakeSprite(Scene& scene, const char* name, const std::string& shape, glm::vec3 position, glm::vec2 size,
                       glm::vec4 color, int order = 0)
{
    GameObject& object = scene.CreateObject(name);
    object.transform().SetPosition(position);
    auto& sprite = object.AddComponent<SpriteRenderer>();
    sprite.sprite = Sprite::Shape(shape, size);
    sprite.color = color;
    sprite.sortingOrder = order;
    return object;
}

// Returns the label, not the object, since callers go on to style it. Order 20 puts texts above
// the line (5) and the sparks (10).
TextRenderer& MakeText(Scene& scene, const char* name, const std::string& text, glm::vec3 position, float size)
{
    GameObject& object = scene.CreateObject(name);
    object.transform().SetPosition(position);
    auto& label = object.AddComponent<TextRenderer>();
    label.text = text;
    label.fontSize = size;
    label.sortingOrder = 20;
    return label;
}

} // namespace

void BuildShowcaseScene(Scene& scene)
{
    Runtime& run = scene.runtime();
    // Negative when there is no such layer; checked before the button is moved to it.
    const int uiLayer = run.tagsAndLayers().FindLayer("UI");

    // Camera: orthographic, 16 units tall, looking along +z from z = -10.
    GameObject& cameraObject = scene.CreateObject("Main Camera");
    cameraObject.SetTag("MainCamera");
    cameraObject.transform().SetPosition({0.0f, 0.0f, -10.0f});
    auto& camera = cameraObject.AddComponent<Camera>();
    camera.orthographic = true;
    // This is half the height, so y runs from -8 to 8, which leaves room for the bricks at 6.4 and
    // the button at -7.
    camera.orthographicSize = 8.0f;
    camera.backgroundColor = Hex(0x0B1026);
    cameraObject.AddComponent<PointerRaycaster2D>();
    scene.CreateObject("ScreenController").AddComponent<ScreenController>();

    GameObject& lightObject = scene.CreateObject("Light");
    lightObject.transform().SetEulerAngles({35.0f, -30.0f, 0.0f});
    lightObject.AddComponent<Light>().intensity = 1.05f;

    // Background: a dynamic mesh with colours per vertex, deep blue at the top to violet below.
    GameObject& background = scene.CreateObject("Background");
    background.transform().SetPosition({0.0f, 0.0f, 20.0f});
    // Larger than the view on purpose: at 16 units tall, a width of 40 covers screens up to 2.5
    // times as wide as high.
    background.transform().SetLocalScale({40.0f, 24.0f, 1.0f});
    auto& backgroundRenderer = background.AddComponent<MeshRenderer>();
    backgroundRenderer.mesh = Mesh::Quad();
    // One colour per corner: the first two are the violet lower ones, the last two the blue upper
    // ones.
    backgroundRenderer.mesh->colors = {Hex(0x2A1447), Hex(0x2A1447), Hex(0x0E2A5C), Hex(0x0E2A5C)};
    // The colours were written straight into the mesh's data, so the mesh has to be told that they
    // changed.
    backgroundRenderer.mesh->MarkChanged();
    backgroundRenderer.ownMaterial.shader = "Unlit";

    // Glows and sprites.
    GameObject& glow = MakeSprite(scene, "Glow", "Glow", {0.0f, 4.6f, 5.0f}, {9.0f, 5.0f}, Hex(0xFFB347, 0.35f), -5);
    glow.GetComponent<SpriteRenderer>()->ownMaterial.additive = true;
    const unsigned brickColors[5] = {0xFF6B6B, 0xFECA57, 0x1DD1A1, 0x48DBFB, 0xA29BFE};
    for (int i = 0; i < 5; ++i) {
        // Centres run from -3.2 to 3.2 in steps of 1.6; with bricks 1.4 wide that leaves gaps of
        // 0.2.
        GameObject& brick = MakeSprite(scene, "Brick", "RoundedRect", {-3.2f + 1.6f * static_cast<float>(i), 6.4f, 0.0f},
                                       {1.0f, 1.0f}, Hex(brickColors[i]));
        auto* sprite = brick.GetComponent<SpriteRenderer>();
        // Slicing stretches the middle of the 1 by 1 shape to 1.4 by 0.6 and keeps the rounded
        // corners from being distorted.
        sprite->drawMode = SpriteRenderer::DrawMode::Sliced;
        sprite->size = {1.4f, 0.6f};
    }
    MakeSprite(scene, "Star", "Star", {-3.0f, 2.2f, 0.0f}, {1.3f, 1.3f}, Hex(0xFFD32A));
    MakeSprite(scene, "Circle", "Circle", {3.0f, 2.2f, 0.0f}, {1.1f, 1.1f}, Hex(0xFF9FF3));
    MakeSprite(scene, "Diamond", "Diamond", {0.0f, 2.2f, 0.0f}, {0.9f, 0.9f}, Hex(0x48DBFB));

    // Lit boxes, turning.
    auto box = Mesh::BeveledBox({1.0f, 1.0f, 1.0f}, 0.12f);
    const unsigned boxColors[3] = {0xE84393, 0x00CEC9, 0xFDCB6E};
    for (int i = 0; i < 3; ++i) {
        GameObject& cube = scene.CreateObject("Box");
        cube.transform().SetPosition({-2.6f + 2.6f * static_cast<float>(i), 4.2f, 0.0f});
        cube.transform().SetLocalScale(glm::vec3(1.2f));
        cube.transform().SetEulerAngles({20.0f, 30.0f * static_cast<float>(i), 10.0f});
        auto& renderer = cube.AddComponent<MeshRenderer>();
        // The three boxes share one mesh, so a change to it would show on all of them; colour and
        // gloss go into each renderer's own material instead.
        renderer.mesh = box;
        renderer.ownMaterial.color = Hex(boxColors[i]);
        renderer.ownMaterial.SetFloat("_Glossiness", 0.4f);
        // The turn rates about y are 45, 55 and 65 degrees per second, so the boxes drift out of
        // step.
        cube.AddComponent<Spinner>().degreesPerSecond = {15.0f, 45.0f + 10.0f * static_cast<float>(i), 0.0f};
    }

    // Texts with a vertical gradient and an outline.
    auto gold = std::make_shared<TextGradientPreset>();
    // Both titles point to this one preset, so editing it recolours the two together.
    gold->colorGradient = VertexGradient::Vertical(Hex(0xFFF3B0), Hex(0xFF8C1A));
    TextRenderer& english = MakeText(scene, "Title", "Level complete!", {0.0f, 0.6f, 0.0f}, 0.78f);
    english.enableVertexGradient = true;
    english.colorGradientPreset = gold;
    english.outlineWidth = 0.06f;
    english.outlineColor = Hex(0x3B1F00);
    TextRenderer& spanish = MakeText(scene, "Titulo", "¡Nivel completado!", {0.0f, -0.5f, 0.0f}, 0.78f);
    spanish.enableVertexGradient = true;
    spanish.colorGradientPreset = gold;
    spanish.outlineWidth = 0.06f;
    spanish.outlineColor = Hex(0x3B1F00);
    TextRenderer& rich = MakeText(scene, "Rich", "<size=1.4em>★</size> <cspace=0.12em>PUNTOS</cspace> 12.500 · ÁÉÍÓÚÑ",
                                  {0.0f, -1.8f, 0.0f}, 0.5f);
    rich.enableVertexGradient = true;
    rich.colorGradient = VertexGradient::Vertical(Hex(0xFFFFFF), Hex(0x9AD0FF));

    // A waving line, cyan to magenta, fading at its ends.
    GameObject& lineObject = scene.CreateObject("Line");
    auto& line = lineObject.AddComponent<LineRenderer>();
    // Only the number of points matters here; LineWave overwrites their positions.
    line.positions.assign(48, glm::vec3(0.0f));
    line.startWidth = 0.16f;
    line.endWidth = 0.16f;
    line.colorGradient.colorKeys = {{glm::vec3(Hex(0x00F5FF)), 0.0f}, {glm::vec3(Hex(0xFF4FD8)), 1.0f}};
    // Keys are pairs of alpha and position along the line: it fades in over the first 15%, is
    // opaque up to 85% and fades out to the end.
    line.colorGradient.alphaKeys = {{0.0f, 0.0f}, {1.0f, 0.15f}, {1.0f, 0.85f}, {0.0f, 1.0f}};
    line.sortingOrder = 5;
    // Called once by hand so that the line has its shape at once, not 48 points at the origin. The
    // LineRenderer must already be there, because Update looks it up.
    lineObject.AddComponent<LineWave>().Update();

    // A burst of sparks every 0.8 s.
    GameObject& sparks = scene.CreateObject("Sparks");
    sparks.transform().SetPosition({0.0f, -5.6f, 0.0f});
    auto& burst = sparks.AddComponent<ParticleSystem>();
    burst.duration = 0.8f;
    burst.loop = true;
    burst.playOnAwake = true;
    burst.rateOverTime = 0.0f;
    // Emits 70 to 90 sparks at the start of each 0.8 second cycle. With the steady rate at zero,
    // nothing else is emitted. Sparks live up to 1.2 seconds, so one burst can overlap the next.
    burst.bursts = {{0.0f, 70, 90}};
    burst.shape = ParticleSystem::Shape::Circle;
    burst.shapeRadius = 0.2f;
    burst.startSpeed = {2.0f, 5.5f};
    burst.startLifetime = {0.7f, 1.2f};
    burst.startSize = {0.18f, 0.45f};
    burst.startColor = {Hex(0xFFE066), Hex(0xFF6B6B)};
    burst.gravityModifier = 0.35f;
    burst.drag = 1.2f;
    burst.sizeOverLifetimeEnabled = true;
    burst.sizeAtStart = 1.0f;
    // A factor on the start size: a spark of 0.45 ends at 0.09.
    burst.sizeAtEnd = 0.2f;
    burst.colorOverLifetimeEnabled = true;
    burst.colorOverLifetime.alphaKeys = {{1.0f, 0.0f}, {1.0f, 0.6f}, {0.0f, 1.0f}};
    burst.ownMaterial.texture = "shape:Glow";
    burst.ownMaterial.additive = true;
    burst.sortingOrder = 10;

    // A button on the UI layer: hover, press and click (a burst of its own).
    GameObject& button = MakeSprite(scene, "Button", "RoundedRect", {0.0f, -7.0f, 0.0f}, {1.0f, 1.0f}, Hex(0x2E86DE), 30);
    auto* buttonSprite = button.GetComponent<SpriteRenderer>();
    buttonSprite->drawMode = SpriteRenderer::DrawMode::Sliced;
    buttonSprite->size = {3.6f, 1.0f};
    // Matches the drawn size, so the area that reacts is the one that is seen. Change both
    // together.
    button.AddComponent<BoxCollider2D>().size = {3.6f, 1.0f};
    button.AddComponent<ShowcaseButton>();
    if (uiLayer >= 0) {
        button.SetLayer(uiLayer);
    }
    TextRenderer& caption = MakeText(scene, "Caption", "TOCA / TAP", {0.0f, -7.0f, -0.1f}, 0.45f);
    // Button 30, caption 31 and confetti 32 stack in that order, so the default text order of 20
    // has to be raised here.
    caption.sortingOrder = 31;
    caption.transform().SetParent(&button.transform());
    // Being a child of the button is what lets ShowcaseButton find this system on a click.
    GameObject& buttonBurst = scene.CreateObject("ButtonBurst", &button.transform());
    auto& confetti = buttonBurst.AddComponent<ParticleSystem>();
    // No steady rate and no bursts are set, so the confetti comes from the click's Emit(40).
    confetti.rateOverTime = 0.0f;
    confetti.shape = ParticleSystem::Shape::Circle;
    confetti.startSpeed = {3.0f, 6.0f};
    confetti.startLifetime = {0.5f, 0.9f};
    confetti.startSize = {0.1f, 0.2f};
    confetti.startColor = {Hex(0x54A0FF), Hex(0xFFFFFF)};
    confetti.gravityModifier = 0.8f;
    // In world space, pieces already in flight do not follow the button if it moves.
    confetti.simulationSpace = ParticleSystem::SimulationSpace::World;
    confetti.ownMaterial.texture = "shape:Star";
    confetti.sortingOrder = 32;

    // The pointer's marker.
    GameObject& marker = MakeSprite(scene, "Marker", "Ring", {0.0f, -3.0f, -1.0f}, {0.8f, 0.8f}, Hex(0xFFFFFF, 0.9f), 50);
    marker.AddComponent<PointerMarker>();
}

} // namespace kelvane
