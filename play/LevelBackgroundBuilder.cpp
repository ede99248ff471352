/*
 * Turns the background data file into per-world configurations and assembles the object tree that
 * shows them: a camera, four quads, a sheet of falling stars and two star streams. Build stores
 * the configurations and materials in the background component first, adds the children while the
 * root is inactive, and activates the root at the end, which makes the component collect its
 * children and load the current world. The quads are given the addresses of materials that live
 * inside that component. A missing or broken file is logged and leaves the configurations empty,
 * but the tree is still built.
 */
#include "play/LevelBackgroundBuilder.h"

#include <nlohmann/json.hpp>

#include "platform/render/Camera.h"
#include "platform/storage/JsonDocument.h"
#include "platform/objects/GameObject.h"
#include "platform/render/Gradient.h"
#include "platform/objects/Log.h"
#include "platform/objects/Runtime.h"
#include "platform/objects/Scene.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/objects/TagsAndLayers.h"
#include "play/BackgroundCamera.h"
#include "play/BackgroundRotatorOnMovePaddle.h"
#include "play/BackgroundScroller.h"
#include "play/BackgroundScrollerParticles.h"

namespace kelvane {

namespace {

using Json = nlohmann::json;

std::string Texture(const Json& world, const char* layer)
{
    // A layer that is missing or not an object gives an empty name, which LevelBackground later
    // fills from the default configuration. A texture entry that is not a string makes value
    // throw, and ParseWorlds catches that.
    const Json* entry = world.contains(layer) ? &world.at(layer) : nullptr;
    return entry && entry->is_object() ? entry->value("texture", std::string()) : std::string();
}

// The bottom layer covers the view with opaque texels: drawn without blending, it never reads what lies
// behind it. The others add their light.
Material LayerMaterial(const char* name, bool additive)
{
    // The texture is left empty here; LoadWorld sets it once the background wakes.
    Material m;
    m.name = name;
    m.shader = "Sprite";
    m.transparent = additive;
    m.additive = additive;
    return m;
}

// A quad of the background at depth `z` (world units behind the play plane), drawn in `order`.
BackgroundScroller& Quad(Scene& scene, Transform& parent, const char* name, Material& material, float z, int order,
                         float parallax)
{
    GameObject& object = scene.CreateObject(name, &parent);
    object.transform().SetLocalPosition({0.0f, 0.0f, z});
    SpriteRenderer& sprite = object.AddComponent<SpriteRenderer>();
    sprite.sprite.texture.clear(); // the material's texture
    // The address of the component's own member, not a copy: this is how a texture set by
    // LoadWorld reaches the quad.
    sprite.SetSharedMaterial(&material);
    sprite.SetSortingLayerName(BackgroundCamera::LAYER);
    sprite.sortingOrder = order;
    BackgroundScroller& scroller = object.AddComponent<BackgroundScroller>();
    scroller.parallax = parallax;
    scroller.hasPerspectiveCamera = true;
    return scroller;
}

ParticleSystem& Stars(GameObject& object, const std::string& sparkle, int order)
{
    ParticleSystem& p = object.AddComponent<ParticleSystem>();
    p.ownMaterial.texture = sparkle;
    p.ownMaterial.additive = true;
    p.SetSortingLayerName(BackgroundCamera::LAYER);
    p.sortingOrder = order;
    p.loop = true;
    p.shape = ParticleSystem::Shape::Box;
    // Each star fades in as it is born and out before it goes, so none pops.
    p.colorOverLifetimeEnabled = true;
    p.colorOverLifetime.colorKeys = {{glm::vec3(1.0f), 0.0f}};
    // Each pair is an alpha and the fraction of the star's life at which it holds. Alpha climbs to
    // 1 in the first 12 percent, stays there until 85 percent and falls to 0 at the end; for a
    // star living 2.5 seconds the fade in takes 0.3 seconds.
    p.colorOverLifetime.alphaKeys = {{0.0f, 0.0f}, {1.0f, 0.12f}, {1.0f, 0.85f}, {0.0f, 1.0f}};
    return p;
}

// A stream of stars flying at the player from far behind the play plane.
ParticleSystem& StarStream(Scene& scene, Transform& parent, const char* name, const std::string& sparkle, float speed,
                           float rate, glm::vec4 colour)
{
    constexpr float FAR = 80.0f; // world units behind the play plane
    GameObject& object = scene.CreateObject(name, &parent);
    object.transform().SetLocalPosition({0.0f, 0.0f, FAR});
    object.transform().SetLocalEulerAngles({-90.0f, 0.0f, 0.0f}); // "up" towards the camera
    // The stream starts deeper than the quads, yet order 4 puts it after the nebula, both star
    // quads and the sheet, and before the dust at 5.
    ParticleSystem& p = Stars(object, sparkle, 4);
    // Narrower than the far view, so the stars open out from the middle as they come.
    p.boxSize = {26.0f, 0.0f, 46.0f};
    p.startSpeed = MinMax(speed * 0.8f, speed * 1.2f);
    // Long enough to reach the play plane and 6 units beyond at the middle speed: 86 / 34 is about
    // 2.53 seconds. The slowest stars, at 27.2 units per second, cover about 69 units in that time
    // and fade out before the plane, while the fastest pass it.
    p.startLifetime = (FAR + 6.0f) / speed;
    p.duration = 1.0f;
    p.rateOverTime = rate;
    // About as many stars as live at once, rate times lifetime, with 40 percent to spare and 16
    // more. For rate 70 and speed 34 that is 70 * 2.53 * 1.4, cut to 247, plus 16 = 263. The
    // lifetime is read here, so it has to be set first.
    p.maxParticles = static_cast<int>(rate * p.startLifetime.max * 1.4f) + 16;
    p.startSize = MinMax(0.6f, 1.3f);
    // Stars vary between a dimmer, bluer tint and the full colour; an alpha of 0.6 gives a range
    // from 0.42 to 0.6.
    p.startColor = MinMaxColor(colour * glm::vec4(0.8f, 0.85f, 1.0f, 0.7f), colour);
    return p;
}

} // namespace

std::optional<LevelBackgroundBuilder::Worlds> LevelBackgroundBuilder::ParseWorlds(const std::string& text,
                                                                                  std::string& error)
{
    const std::optional<Json> parsed = JsonDocument::Parse(text, &error);
    if (!parsed) {
        return std::nullopt;
    }
    // Missing keys and wrong types throw inside this block, so a single malformed world rejects
    // the whole file and the reason goes to the caller in error.
    try {
        const Json& root = *parsed;
        Worlds out;
        for (const Json& world : root.at("worlds")) {
            LevelBackground::WorldConfiguration c;
            c.bottom = Texture(world, "bottom");
            c.star = Texture(world, "star");
            c.starB = Texture(world, "starB");
            c.top = Texture(world, "top");
            // The struct's initial value serves as the default, so a world that omits the key
            // keeps -45 degrees, and likewise a size multiplier of 1.
            c.starRotation = world.value("starRotation", c.starRotation);
            c.starSizeMultiplier = world.value("starSizeMultiplier", c.starSizeMultiplier);
            out.worlds.push_back(c);
        }
        // An index into the list just read, counted from 0 unlike the world ids. When the key is
        // absent the first world is the fallback; an index outside the list leaves the fallback
        // with empty textures.
        const auto fallback = root.value("defaultConfiguration", 0);
        if (fallback >= 0 && fallback < static_cast<int>(out.worlds.size())) {
            out.fallback = out.worlds[static_cast<std::size_t>(fallback)];
        }
        if (root.contains("sparkle")) {
            out.sparkleTexture = root.at("sparkle").value("texture", std::string());
        }
        return out;
    } catch (const Json::exception& e) {
        error = e.what();
        return std::nullopt;
    }
}

std::optional<LevelBackgroundBuilder::Worlds> LevelBackgroundBuilder::ReadWorlds(const Runtime& run)
{
    const std::optional<std::string> text = run.resources().LoadText(CONFIG);
    if (!text) {
        Log::Error(std::string("[LevelBackground] ") + CONFIG + " not found in " + run.resources().folder());
        return std::nullopt;
    }
    std::string error;
    std::optional<Worlds> worlds = ParseWorlds(*text, error);
    if (!worlds) {
        Log::Error(std::string("[LevelBackground] ") + CONFIG + " is broken: " + error);
    }
    return worlds;
}

LevelBackground& LevelBackgroundBuilder::Build(Scene& scene)
{
    // With no readable file this is an empty Worlds, and LoadWorld then works from the default
    // configuration alone.
    const Worlds worlds = ReadWorlds(scene.runtime()).value_or(Worlds{});
    const int layer = scene.runtime().tagsAndLayers().NameToLayer(BackgroundCamera::LAYER);

    GameObject& root = scene.CreateObject(OBJECT);
    root.SetActive(false); // wakes once its layers exist, so it finds them
    Transform& parent = root.transform();
    LevelBackground& background = root.AddComponent<LevelBackground>();
    // Configurations and materials must be in place before the root is activated below, because
    // waking loads the current world from them.
    background.worldConfigurations = worlds.worlds;
    background.defaultConfiguration = worlds.fallback;
    background.bottomLayer = LayerMaterial("BackgroundBottom", false);
    background.starLayers = LayerMaterial("BackgroundStars", true);
    background.starLayersB = LayerMaterial("BackgroundStarsB", true);
    background.topLayer = LayerMaterial("BackgroundTop", true);

    GameObject& cameraObject = scene.CreateObject("BackgroundCamera", &parent);
    cameraObject.AddComponent<Camera>();
    cameraObject.AddComponent<BackgroundCamera>();

    // Far to near. Farther layers scroll and follow the paddle less.
    Quad(scene, parent, "Nebula", background.bottomLayer, 40.0f, 0, 0.06f);
    Quad(scene, parent, "Stars", background.starLayers, 24.0f, 1, 0.16f);
    Quad(scene, parent, "StarsB", background.starLayersB, 10.0f, 2, 0.32f).setRandomOffsetY = true;

    GameObject& sheetObject = scene.CreateObject("StarSheet", &parent);
    sheetObject.transform().SetLocalPosition({0.0f, 0.0f, 4.0f});
    BackgroundScrollerParticles& sheet = sheetObject.AddComponent<BackgroundScrollerParticles>();
    sheet.parallax = 0.45f;
    sheet.particlesAmount = 26;
    GameObject& emitter = scene.CreateObject("Emitter", &sheetObject.transform());
    emitter.transform().SetLocalEulerAngles({0.0f, 0.0f, 180.0f}); // emits down the screen
    ParticleSystem& sheetStars = Stars(emitter, worlds.sparkleTexture, 3);
    sheetStars.startSize = MinMax(0.18f, 0.42f);
    sheetStars.startColor = MinMaxColor(glm::vec4(0.75f, 0.82f, 1.0f, 0.5f), glm::vec4(1.0f, 1.0f, 1.0f, 0.85f));
    sheetStars.maxParticles = 200;

    // The streams swing a little as the paddle moves.
    GameObject& streams = scene.CreateObject("Stars3D", &parent);
    BackgroundRotatorOnMovePaddle& rotator = streams.AddComponent<BackgroundRotatorOnMovePaddle>();
    rotator.rotateX = false;
    rotator.parallax = -1.2f;
    // The list a stream is put in decides the mode it plays in. The Max stream below is about
    // twice as fast and emits 170 stars per second instead of 70.
    background.star3dLayers.push_back(
        StarStream(scene, streams.transform(), "Stars3DMedium", worlds.sparkleTexture, 34.0f, 70.0f,
                   glm::vec4(0.85f, 0.9f, 1.0f, 0.6f))
            .refAs<ParticleSystem>());
    background.star3dMaxSpeedLayers.push_back(
        StarStream(scene, streams.transform(), "Stars3DMax", worlds.sparkleTexture, 70.0f, 170.0f,
                   glm::vec4(0.9f, 0.95f, 1.0f, 0.75f))
            .refAs<ParticleSystem>());

    Quad(scene, parent, "Dust", background.topLayer, 2.0f, 5, 0.55f);

    // A negative number is no usable layer, and the objects then keep the one they have. The call
    // comes after the last child is created because it can only reach children that exist.
    if (layer >= 0) {
        root.SetLayerRecursively(layer);
    }
    root.SetActive(true);
    return background;
}

} // namespace kelvane
