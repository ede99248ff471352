/*
 * Turns a JSON resource of colours and sounds, together with icons laid out in code, into
 * templates for the falling power-ups, the timer icons and the pickup particles, and hands them to
 * the controller. Register has to run before Configure: it files the builders under fixed names,
 * and Configure fetches the objects by those same names. Builders and Configure take their colours
 * from CurrentLooks, which loads the resource once per runtime and keeps the built-in looks where
 * it is missing or broken. Falling tokens and timers draw the same icon pieces, so a changed shape
 * shows in both.
 */
#include "play/PowerUpTemplates.h"

#include "play/PlayTemplates.h"
#include "play/PowerUpTimer.h"

#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <nlohmann/json.hpp>

#include "platform/objects/GameObject.h"
#include "platform/storage/JsonDocument.h"
#include "platform/objects/Log.h"
#include "platform/render/ParticleSystem.h"
#include "platform/physics/Rigidbody.h"
#include "platform/objects/Runtime.h"
#include "platform/objects/Scene.h"
#include "platform/physics/SphereCollider.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/objects/TemplateLibrary.h"
#include "play/PowerUpController.h"
#include "play/TemplateParts.h"

namespace kelvane {
namespace {

using Type = PowerUp::Type;

// Drawn on the "Game" sorting layer between the paddle and the balls' trails, in this order.
enum class DrawOrder : int { Glow = 4, Rim = 5, Body = 6, Shine = 7, Icon = 8, IconOver = 9, IconTop = 10 };

constexpr glm::vec4 WHITE{1.0f, 1.0f, 1.0f, 1.0f};
constexpr glm::vec4 DARK{0.07f, 0.07f, 0.14f, 1.0f};

// What one piece of an icon is painted in: white, the dark rim colour, or the token's own colour (to
// cut a shape out of a white one).
enum class Ink : int { White = 0, Dark = 1, Body = 2 };

// One shape of an icon, in world units on the token (TOKEN_DIAMETER across).
struct Piece {
    const char* shape;
    glm::vec2 position;
    glm::vec2 size;
    float rotation = 0.0f; // degrees about the view axis
    Ink ink = Ink::White;
    // Pieces of one icon overlap, so a cut-out or a detail needs a higher order than the shape it
    // covers: IconOver lies above Icon, IconTop above both.
    DrawOrder order = DrawOrder::Icon;
};

// The fourteen icons, each made of the renderer's shapes so that it reads at a glance on a phone: what
// the power-up does, drawn as simply as it can be.
std::vector<Piece> Icon(Type type)
{
    switch (type) {
    case Type::MAGNET_PADDLE: // a horseshoe magnet with dark poles
        // The ring spans y from -0.25 to 0.17. The body-coloured square covers -0.04 to 0.22 and
        // hides its upper half, leaving a U. The white legs start at -0.04, where the cut begins,
        // and end at 0.16; the dark poles start at 0.155, so no gap shows between them.
        return {{"Ring", {0.0f, -0.04f}, {0.42f, 0.42f}},
                {"Square", {0.0f, 0.09f}, {0.5f, 0.26f}, 0.0f, Ink::Body, DrawOrder::IconOver},
                {"Square", {-0.172f, 0.06f}, {0.068f, 0.2f}, 0.0f, Ink::White, DrawOrder::IconTop},
                {"Square", {0.172f, 0.06f}, {0.068f, 0.2f}, 0.0f, Ink::White, DrawOrder::IconTop},
                {"Square", {-0.172f, 0.185f}, {0.068f, 0.06f}, 0.0f, Ink::Dark, DrawOrder::IconTop},
                {"Square", {0.172f, 0.185f}, {0.068f, 0.06f}, 0.0f, Ink::Dark, DrawOrder::IconTop}};
    case Type::LASER_PADDLE: // three beams rising from a cannon
        return {{"RoundedRect", {-0.14f, 0.07f}, {0.06f, 0.3f}},
                {"RoundedRect", {0.0f, 0.1f}, {0.06f, 0.34f}},
                {"RoundedRect", {0.14f, 0.07f}, {0.06f, 0.3f}},
                {"RoundedRect", {0.0f, -0.17f}, {0.42f, 0.1f}}};
    case Type::LARGER_PADDLE: // a long paddle pushed outwards
        // The paddle ends at x = 0.2 and each diamond starts at 0.17, so its inner tip sinks into
        // the paddle and the rest reads as an arrowhead.
        return {{"RoundedRect", {0.0f, 0.0f}, {0.4f, 0.11f}},
                {"Diamond", {-0.25f, 0.0f}, {0.16f, 0.24f}},
                {"Diamond", {0.25f, 0.0f}, {0.16f, 0.24f}}};
    case Type::SMALLER_PADDLE: // a short paddle squeezed from both sides
        return {{"RoundedRect", {0.0f, 0.0f}, {0.16f, 0.11f}},
                {"Diamond", {-0.24f, 0.0f}, {0.1f, 0.16f}},
                {"Diamond", {0.24f, 0.0f}, {0.1f, 0.16f}},
                {"Square", {-0.16f, 0.0f}, {0.06f, 0.03f}},
                {"Square", {0.16f, 0.0f}, {0.06f, 0.03f}}};
    case Type::DOUBLE_BALLS:
        return {{"Circle", {-0.12f, 0.0f}, {0.21f, 0.21f}}, {"Circle", {0.12f, 0.0f}, {0.21f, 0.21f}}};
    case Type::TRIPLE_BALLS:
        return {{"Circle", {-0.13f, -0.08f}, {0.18f, 0.18f}},
                {"Circle", {0.13f, -0.08f}, {0.18f, 0.18f}},
                {"Circle", {0.0f, 0.13f}, {0.18f, 0.18f}}};
    case Type::LARGE_BALL: // a big ball with its shine
        return {{"Circle", {0.0f, 0.0f}, {0.44f, 0.44f}},
                {"Circle", {-0.08f, 0.08f}, {0.1f, 0.1f}, 0.0f, Ink::Body, DrawOrder::IconOver}};
    case Type::SMALL_BALL: // a tiny ball inside the outline of a normal one
        return {{"Ring", {0.0f, 0.0f}, {0.44f, 0.44f}}, {"Circle", {0.0f, 0.0f}, {0.12f, 0.12f}}};
    case Type::FAST_BALL_SPEED: // a ball with speed streaks
        return {{"Circle", {0.13f, 0.0f}, {0.2f, 0.2f}},
                {"RoundedRect", {-0.1f, 0.075f}, {0.2f, 0.045f}},
                {"RoundedRect", {-0.13f, 0.0f}, {0.24f, 0.045f}},
                {"RoundedRect", {-0.1f, -0.075f}, {0.2f, 0.045f}}};
    case Type::SLOW_BALL_SPEED: // a clock
        return {{"Ring", {0.0f, 0.0f}, {0.46f, 0.46f}},
                {"RoundedRect", {0.0f, 0.06f}, {0.05f, 0.15f}},
                {"RoundedRect", {0.05f, 0.0f}, {0.13f, 0.05f}},
                {"Circle", {0.0f, 0.0f}, {0.07f, 0.07f}}};
    case Type::LIFE_UP: // a heart
        // The two circles overlap slightly at x = 0 and form the lobes; the diamond, from y =
        // -0.215 to 0.125, fills the gap below them and gives the point.
        return {{"Circle", {-0.088f, 0.06f}, {0.2f, 0.2f}},
                {"Circle", {0.088f, 0.06f}, {0.2f, 0.2f}},
                {"Diamond", {0.0f, -0.045f}, {0.35f, 0.34f}}};
    case Type::FIRE_BALL: // a flame with a hot core
        return {{"Diamond", {0.0f, 0.08f}, {0.24f, 0.4f}},
                {"Circle", {0.0f, -0.06f}, {0.26f, 0.26f}},
                {"Diamond", {0.0f, 0.0f}, {0.11f, 0.2f}, 0.0f, Ink::Body, DrawOrder::IconOver},
                {"Circle", {0.0f, -0.07f}, {0.12f, 0.12f}, 0.0f, Ink::Body, DrawOrder::IconOver}};
    case Type::ENERGY_BALL: // a spark around a ball
        return {{"Star", {0.0f, 0.0f}, {0.48f, 0.48f}},
                {"Circle", {0.0f, 0.0f}, {0.14f, 0.14f}, 0.0f, Ink::Body, DrawOrder::IconOver}};
    case Type::SHOW_INVISIBLE_BRICKS: // an open eye
        return {{"Circle", {0.0f, 0.0f}, {0.48f, 0.27f}},
                {"Circle", {0.0f, 0.0f}, {0.17f, 0.17f}, 0.0f, Ink::Dark, DrawOrder::IconOver},
                {"Circle", {0.03f, 0.03f}, {0.05f, 0.05f}, 0.0f, Ink::White, DrawOrder::IconTop}};
    case Type::NONE: break;
    }
    // NONE, or a value outside the enum, gives no pieces: the token is then built with an empty
    // icon.
    return {};
}

SpriteRenderer& AddSprite(GameObject& object, const char* shape, glm::vec2 size, glm::vec4 color, DrawOrder order,
                          bool additive = false)
{
    SpriteRenderer& renderer = object.AddComponent<SpriteRenderer>();
    renderer.sprite = Sprite::Shape(shape, size);
    renderer.color = color;
    renderer.ownMaterial.additive = additive;
    renderer.SetSortingLayerName("Game");
    renderer.sortingOrder = static_cast<int>(order);
    return renderer;
}

glm::vec4 ReadColor(const nlohmann::json& value, glm::vec4 fallback)
{
    // A missing key arrives here as null and takes the fallback without a log line; only a string
    // in the wrong form is reported.
    if (!value.is_string()) {
        return fallback;
    }
    const std::string text = value.get<std::string>();
    // The length is tested first, so reading text[0] is valid, and the hex test from index 1 on
    // guarantees that std::stoi below gets digits it can parse and does not throw.
    if (text.size() != 7 || text[0] != '#' || text.find_first_not_of("0123456789abcdefABCDEF", 1) != std::string::npos) {
        Log::Error(std::string("[PowerUpTemplates] ") + PowerUpTemplates::RESOURCE + ": colour \"" + text +
                   "\" is not #RRGGBB");
        return fallback;
    }
    glm::vec4 color(1.0f);
    for (int i = 0; i < 3; ++i) {
        // Channel i takes the two digits at 1 + 2i. For "#FF8000" that is FF, 80 and 00, so 255,
        // 128 and 0, giving 1.0, about 0.502 and 0.0; alpha stays at 1.
        color[i] = static_cast<float>(std::stoi(text.substr(1 + static_cast<std::size_t>(i) * 2, 2), nullptr, 16)) / 255.0f;
    }
    return color;
}

PowerUpTemplates::Looks LoadLooks()
{
    // Starts out with the built-in looks, so each early return below still hands back a complete
    // set.
    PowerUpTemplates::Looks looks;
    Runtime& run = Runtime::Current();
    const std::optional<std::string> text = run.resources().LoadText(PowerUpTemplates::RESOURCE);
    if (!text) {
        Log::Error(std::string("[PowerUpTemplates] ") + PowerUpTemplates::RESOURCE + " not found; power-ups look plain");
        return looks;
    }
    std::string error;
    const std::optional<nlohmann::json> document = JsonDocument::Parse(*text, &error);
    if (!document || !document->is_object()) {
        Log::Error(std::string("[PowerUpTemplates] ") + PowerUpTemplates::RESOURCE + " is broken: " + error);
        return looks;
    }
    looks.scoreColorBlue = ReadColor(document->value("scoreColorBlue", nlohmann::json()), looks.scoreColorBlue);
    looks.scoreColorRed = ReadColor(document->value("scoreColorRed", nlohmann::json()), looks.scoreColorRed);
    for (const nlohmann::json& entry : document->value("types", nlohmann::json::array())) {
        // An entry that is not an object becomes -1 and is dropped by the range check. The reads
        // further down depend on that, because value() throws on anything but an object.
        const int type = entry.is_object() ? entry.value("type", -1) : -1;
        if (type < 0 || type >= PowerUp::TYPE_SIZE) {
            Log::Error(std::string("[PowerUpTemplates] ") + PowerUpTemplates::RESOURCE + ": unknown type " +
                       std::to_string(type));
            continue;
        }
        PowerUpTemplates::Look& look = looks.types[static_cast<std::size_t>(type)];
        // If a type is listed twice the later entry wins, but a colour it leaves out keeps the
        // earlier one, since the current colour is the fallback. The pickup colour and sound do
        // not carry over: left out, they go back to Blue and to an empty name.
        look.color = ReadColor(entry.value("color", nlohmann::json()), look.color);
        look.pickupEffectColor = entry.value("pickupEffectColor", 0) == 1 ? PowerUp::PickupEffectColor::Red
                                                                          : PowerUp::PickupEffectColor::Blue;
        look.pickupSound = entry.value("pickupSound", std::string());
    }
    return looks;
}

// The burst where a power-up was caught: a ring of sparks and a bloom, tinted blue or red.
void BuildPickupParticles(GameObject& root, glm::vec4 tint)
{
    root.SetLayer(0);
    ParticleSystem& sparks = root.AddComponent<ParticleSystem>();
    sparks.duration = 0.1f;
    // With no steady rate, the burst at time zero is the only emission: 26 to 32 sparks at once,
    // the last of them gone after 0.6 seconds.
    sparks.rateOverTime = 0.0f;
    sparks.bursts = {{0.0f, 26, 32}};
    sparks.shape = ParticleSystem::Shape::Circle;
    sparks.shapeRadius = 0.25f;
    sparks.startSpeed = {2.5f, 5.0f};
    sparks.startLifetime = {0.35f, 0.6f};
    sparks.startSize = {0.1f, 0.22f};
    // Each spark starts between the tint and a mix with 60% white. A red channel of 0.3 becomes
    // 0.3 * 0.4 + 0.6 = 0.72 at the pale end.
    sparks.startColor = MinMaxColor(tint, glm::mix(tint, WHITE, 0.6f));
    sparks.drag = 2.5f;
    sparks.gravityModifier = 0.2f;
    sparks.sizeOverLifetimeEnabled = true;
    sparks.sizeAtStart = 1.0f;
    sparks.sizeAtEnd = 0.2f;
    sparks.colorOverLifetimeEnabled = true;
    // Keys are alpha first, then the share of the lifetime: still 0.85 halfway through, then a
    // quick fade to nothing.
    sparks.colorOverLifetime.alphaKeys = {{1.0f, 0.0f}, {0.85f, 0.5f}, {0.0f, 1.0f}};
    sparks.ownMaterial.texture = "shape:Glow";
    sparks.ownMaterial.additive = true;
    sparks.SetSortingLayerName("Effects");
    sparks.sortingOrder = 20;
    GameObject& bloom = root.scene()->CreateObject("Bloom", &root.transform());
    ParticleSystem& flash = bloom.AddComponent<ParticleSystem>();
    flash.duration = 0.1f;
    flash.rateOverTime = 0.0f;
    flash.bursts = {{0.0f, 1, 1}};
    // No radius and no speed keep the single flash at the centre. It grows from 1.8 * 0.5 = 0.9 to
    // 1.8 * 1.4 = 2.52 units while it fades, one order below the sparks so that they stay visible
    // on top.
    flash.shapeRadius = 0.0f;
    flash.startSpeed = {0.0f, 0.0f};
    flash.startLifetime = {0.3f, 0.3f};
    flash.startSize = {1.8f, 1.8f};
    flash.startColor = MinMaxColor(tint);
    flash.sizeOverLifetimeEnabled = true;
    flash.sizeAtStart = 0.5f;
    flash.sizeAtEnd = 1.4f;
    flash.colorOverLifetimeEnabled = true;
    flash.colorOverLifetime.alphaKeys = {{0.7f, 0.0f}, {0.0f, 1.0f}};
    flash.ownMaterial.texture = "shape:Glow";
    flash.ownMaterial.additive = true;
    flash.SetSortingLayerName("Effects");
    flash.sortingOrder = 19;
}

} // namespace

std::string PowerUpTemplates::TemplateName(PowerUp::Type type) { return std::string("PowerUp.") + PowerUp::TypeName(type); }

const PowerUpTemplates::Looks& PowerUpTemplates::CurrentLooks()
{
    struct Loaded {
        bool loaded = false;
        Looks looks;
    };
    Loaded& loaded = Runtime::Current().Extension<Loaded>();
    if (!loaded.loaded) {
        // Set before loading, so a missing or broken resource is logged once and its fallback
        // looks are kept, not read again on every call. The flag lives in the runtime's extension,
        // so a new runtime loads afresh.
        loaded.loaded = true;
        loaded.looks = LoadLooks();
    }
    return loaded.looks;
}

void PowerUpTemplates::Register(TemplateLibrary& templates)
{
    for (int i = 0; i < PowerUp::TYPE_SIZE; ++i) {
        const auto type = static_cast<Type>(i);
        const std::string name = TemplateName(type);
        // A name already in the library is left alone, here and below, so Register can run again
        // and a builder put in earlier under the same name stays in force.
        if (!templates.IsRegistered(name)) {
            // The type is captured by value, so each builder keeps its own and does not depend on
            // the loop variable.
            templates.Register(name, [type](GameObject& root) { BuildPowerUp(root, type); });
        }
    }
    if (!templates.IsRegistered(TIMER)) {
        templates.Register(TIMER, BuildTimer);
    }
    if (!templates.IsRegistered(PICKUP_BLUE)) {
        templates.Register(PICKUP_BLUE, [](GameObject& root) {
            // The looks are read when the builder runs, not at registration, and only their red,
            // green and blue count: alpha is forced to 1.
            BuildPickupParticles(root, glm::vec4(glm::vec3(CurrentLooks().scoreColorBlue), 1.0f));
        });
    }
    if (!templates.IsRegistered(PICKUP_RED)) {
        templates.Register(PICKUP_RED, [](GameObject& root) {
            BuildPickupParticles(root, glm::vec4(glm::vec3(CurrentLooks().scoreColorRed), 1.0f));
        });
    }
}

void PowerUpTemplates::BuildPowerUp(GameObject& root, PowerUp::Type type)
{
    // The type indexes the table directly, so it must lie from 0 to TYPE_SIZE - 1.
    const Look& look = CurrentLooks().types[static_cast<std::size_t>(type)];
    root.SetTag("PowerUp");
    root.SetLayer(LayerOr("PowerUps", 0));

    // The visual must be the first child: the item spins it, never the body.
    GameObject& visual = Child(root, "Visual");
    GameObject& glow = Child(visual, "Glow");
    AddSprite(glow, "Glow", glm::vec2(TOKEN_DIAMETER * 1.9f), glm::vec4(glm::vec3(look.color), 0.6f), DrawOrder::Glow, true);
    GameObject& rim = Child(visual, "Rim");
    AddSprite(rim, "Circle", glm::vec2(TOKEN_DIAMETER), DARK, DrawOrder::Rim);
    GameObject& body = Child(visual, "Body");
    // At 0.86 of the diameter the body leaves 7% of it uncovered on each side, which is where the
    // dark circle behind shows as the rim.
    AddSprite(body, "Circle", glm::vec2(TOKEN_DIAMETER * 0.86f), look.color, DrawOrder::Body);
    // A gloss spot at the upper left, where the scene's light comes from.
    GameObject& shine = Child(visual, "Shine");
    shine.transform().SetLocalPosition({-0.2f, 0.2f, 0.0f});
    AddSprite(shine, "Dot", glm::vec2(0.2f), glm::vec4(1.0f, 1.0f, 1.0f, 0.45f), DrawOrder::Shine);
    GameObject& icon = Child(visual, "Icon");
    for (const Piece& piece : Icon(type)) {
        GameObject& part = Child(icon, piece.shape);
        part.transform().SetLocalPosition({piece.position.x, piece.position.y, 0.0f});
        part.transform().SetLocalRotation(glm::angleAxis(glm::radians(piece.rotation), glm::vec3(0.0f, 0.0f, 1.0f)));
        // Body ink has to be the very colour of the body sprite: such a piece covers part of a
        // white shape and looks like a hole in it.
        const glm::vec4 ink = piece.ink == Ink::White ? WHITE : piece.ink == Ink::Dark ? DARK : look.color;
        AddSprite(part, piece.shape, piece.size, ink, piece.order);
    }

    Rigidbody& rigidbody = root.AddComponent<Rigidbody>();
    rigidbody.SetBodyType(Rigidbody::BodyType::Simulated);
    // Gravity adds nothing to the item's motion, and frozen rotation keeps contacts from turning
    // the body, so any spin comes from the visual child.
    rigidbody.SetGravityScale(0.0f);
    rigidbody.SetFreezeRotation(true);
    SphereCollider& collider = root.AddComponent<SphereCollider>();
    collider.radius = COLLIDER_RADIUS;
    // As a trigger the collider reports overlaps without pushing back, so an item does not deflect
    // what it touches.
    collider.isTrigger = true;

    PowerUp& powerUp = root.AddComponent<PowerUp>();
    powerUp.type = type;
    powerUp.pickupEffectColor = look.pickupEffectColor;
    powerUp.pickupSound = look.pickupSound;
}

void PowerUpTemplates::BuildTimer(GameObject& root)
{
    root.SetLayer(LayerOr("PowerUps", 0));
    // A dark plate with the type's token on it and a bar below that drains as the effect wears off.
    const auto onTop = [](SpriteRenderer& renderer) -> SpriteRenderer& {
        // AddSprite has just put the sprite on "Game"; this moves it to "Effects" and keeps its
        // sorting order, so the pieces stack as they do on a falling token.
        renderer.SetSortingLayerName("Effects");
        return renderer;
    };
    GameObject& plate = Child(root, "Plate");
    plate.transform().SetLocalPosition({0.0f, -0.08f, 0.0f});
    onTop(AddSprite(plate, "RoundedRect", {1.1f, 1.26f}, glm::vec4(0.03f, 0.04f, 0.1f, 0.72f), DrawOrder::Glow));
    GameObject& icons = Child(root, "Icons");
    for (int i = 0; i < PowerUp::TYPE_SIZE; ++i) {
        const auto type = static_cast<Type>(i);
        const Look& look = CurrentLooks().types[static_cast<std::size_t>(i)];
        // The child's name is the same string that Configure writes into each timer configuration;
        // keep the two in step.
        GameObject& token = Child(icons, PowerUp::TypeName(type));
        token.transform().SetLocalPosition({0.0f, 0.06f, 0.0f});
        token.transform().SetLocalScale(glm::vec3(0.9f));
        // Here the rim sits on the token object itself, so the 0.9 scale and the active flag below
        // act on the body and icon pieces under it as well.
        onTop(AddSprite(token, "Circle", glm::vec2(TOKEN_DIAMETER), DARK, DrawOrder::Rim));
        onTop(AddSprite(Child(token, "Body"), "Circle", glm::vec2(TOKEN_DIAMETER * 0.86f), look.color, DrawOrder::Body));
        for (const Piece& piece : Icon(type)) {
            GameObject& part = Child(token, piece.shape);
            part.transform().SetLocalPosition({piece.position.x, piece.position.y, 0.0f});
            part.transform().SetLocalRotation(glm::angleAxis(glm::radians(piece.rotation), glm::vec3(0.0f, 0.0f, 1.0f)));
            const glm::vec4 ink = piece.ink == Ink::White ? WHITE : piece.ink == Ink::Dark ? DARK : look.color;
            onTop(AddSprite(part, piece.shape, piece.size, ink, piece.order));
        }
        // Tokens of all types are stacked on the same spot, so they start hidden and only the one
        // for the running effect should be switched on.
        token.SetActive(false);
    }
    constexpr float BAR_WIDTH = 0.86f;
    GameObject& track = Child(root, "Track");
    track.transform().SetLocalPosition({0.0f, -0.56f, 0.0f});
    // The track is 0.86 + 0.06 = 0.92 wide and 0.17 high around a bar of 0.86 by 0.1, which leaves
    // a dark border of 0.03 at the sides and 0.035 above and below.
    onTop(AddSprite(track, "RoundedRect", {BAR_WIDTH + 0.06f, 0.17f}, glm::vec4(0.0f, 0.0f, 0.0f, 0.8f), DrawOrder::Body));
    GameObject& fill = Child(track, "TimeLeft");
    onTop(AddSprite(fill, "Square", {BAR_WIDTH, 0.1f}, glm::vec4(1.0f), DrawOrder::IconOver));
    PowerUpTimer& timer = root.AddComponent<PowerUpTimer>();
    timer.icons = icons.ref();
    timer.timeLeft = fill.ref();
    // The timer is told the full width of the bar, which must match the fill sprite's; both come
    // from BAR_WIDTH.
    timer.timeLeftWidth = BAR_WIDTH;
}

void PowerUpTemplates::Configure(PowerUpController& controller, TemplateLibrary& templates)
{
    const Looks& looks = CurrentLooks();
    // Both lists are emptied before they are filled, so configuring the same controller again does
    // not double their entries.
    controller.templates.clear();
    for (int i = 0; i < PowerUp::TYPE_SIZE; ++i) {
        const auto type = static_cast<Type>(i);
        GameObject* templateObject = templates.Get(TemplateName(type));
        // Each type once: every type can be a fixed drop, and all are equally likely at random.
        PowerUpController::PowerUpTemplate entry;
        // A template that is not found still gets an entry, with an empty reference, so the index
        // in the list stays equal to the type's number. The entry's component pointer and type
        // keep their defaults here and are cached at the controller's set-up.
        entry.templateObject = templateObject ? templateObject->ref() : Ref<GameObject>();
        controller.templates.push_back(entry);
    }
    // An object the library does not return leaves the controller's present reference as it was;
    // the same holds for the red burst, the timer and the laser beam.
    if (GameObject* blue = templates.Get(PICKUP_BLUE)) {
        controller.pickupEffectBlue = blue->ref();
    }
    if (GameObject* red = templates.Get(PICKUP_RED)) {
        controller.pickupEffectRed = red->ref();
    }
    controller.scoreColorBlue = looks.scoreColorBlue;
    controller.scoreColorRed = looks.scoreColorRed;
    if (GameObject* timer = templates.Get(TIMER)) {
        controller.timerTemplate = timer->ref();
    }
    controller.timersConfiguration.clear();
    // The four effects that get a timer icon; a further timed or counted type needs an entry here.
    // Its colour is the token's own with alpha forced to 1.
    for (Type type : {Type::FIRE_BALL, Type::ENERGY_BALL, Type::MAGNET_PADDLE, Type::LASER_PADDLE}) {
        controller.timersConfiguration.push_back(
            {type, PowerUp::TypeName(type), glm::vec4(glm::vec3(looks.types[static_cast<std::size_t>(type)].color), 1.0f)});
    }
    // The container is made only if the controller has no live one, so a container set beforehand,
    // or by an earlier call, is kept along with whatever hangs under it.
    if (!controller.timersContainer.get()) {
        // Top left of the field, below the in-level interface; the controller places it at level start.
        GameObject& container = controller.gameObject().scene()->CreateObject("PowerUpTimers");
        container.SetLayer(LayerOr("PowerUps", 0));
        controller.timersContainer = container.ref();
    }
    // Register does not add the beam, so its builder must already be in the library under this
    // name for the controller to get one.
    if (GameObject* beam = templates.Get(PlayTemplates::LASER_BEAM)) {
        controller.laserBeamTemplate = beam->ref();
    }
}

} // namespace kelvane
