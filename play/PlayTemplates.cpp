#include "play/BallBody.h"
#include "play/PlayTemplates.h"

#include "platform/physics/CapsuleCollider.h"
#include "platform/objects/GameObject.h"
#include "platform/render/Light.h"
#include "platform/render/LineRenderer.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/physics/Rigidbody.h"
#include "platform/objects/Runtime.h"
#include "platform/objects/Scene.h"
#include "platform/physics/SphereCollider.h"
#include "platform/objects/TemplateLibrary.h"
#include "platform/render/ParticleSystem.h"
#include "core/SparkBurst.h"
#include "play/Aimer.h"
#include "play/Ball.h"
#include "play/LaserBeam.h"
#include "play/Paddle.h"
#include "platform/physics/BoxCollider.h"
#include "play/TrailMesh.h"
#include "play/TemplateParts.h"

namespace kelvane {
namespace {

// Balls, paddle and their effects are drawn on the "Game" sorting layer, in this order.
enum class DrawOrder : int { PaddleGlow = 0, PaddleOutline = 1, Paddle = 2, PaddleCorners = 3, CanonBarrel = -2, CanonBody = -1, Trail = 10,
                             BallGlow = 11, Ball = 12, Aimer = 13 };

SpriteRenderer& AddSprite(GameObject& object, const char* shape, glm::vec2 size, glm::vec4 color, DrawOrder order,
                       bool additive = false)
{
    SpriteRenderer& renderer = object.AddComponent<SpriteRenderer>();
    renderer.sprite = kelvane::Sprite::Shape(shape, size);
    renderer.color = color;
    renderer.ownMaterial.additive = additive;
    renderer.SetSortingLayerName("Game");
    renderer.sortingOrder = static_cast<int>(order);
    return renderer;
}

constexpr glm::vec4 PADDLE_BODY{0.82f, 0.93f, 1.00f, 1.0f};    // pale steel
constexpr glm::vec4 PADDLE_CORNER{1.00f, 0.42f, 0.62f, 1.0f};  // coral pink
constexpr glm::vec4 OUTLINE{0.04f, 0.05f, 0.12f, 0.85f};       // keeps the light pieces apart from light backgrounds
constexpr glm::vec4 PADDLE_GLOW{0.45f, 0.75f, 1.00f, 0.45f};
// Laser mode: a hot red body, dark gunmetal cannons with glowing muzzles.
constexpr glm::vec4 LASER_BODY{1.00f, 0.80f, 0.78f, 1.0f};
constexpr glm::vec4 LASER_CORNER{0.94f, 0.20f, 0.22f, 1.0f};
constexpr glm::vec4 CANON_BODY{0.22f, 0.25f, 0.32f, 1.0f};
constexpr glm::vec4 CANON_BARREL{0.55f, 0.60f, 0.70f, 1.0f};
constexpr glm::vec4 LASER_GLOW{1.00f, 0.30f, 0.25f, 0.9f};
constexpr float LASER_BEAM_LENGTH = 0.7f; // world units

// Soft additive sparks on the "Game" sorting layer above the balls, holding their light a little before
// they fade.
ParticleSystem& AddSparks(GameObject& object, int count, MinMax speed, MinMax lifetime,
                          MinMax size, glm::vec4 color)
{
    ParticleSystem& particles = AddSparkBurst(object, count, speed, lifetime, size, color, "Game",
                                              static_cast<int>(DrawOrder::Aimer) + 1);
    particles.colorOverLifetime.alphaKeys = {{1.0f, 0.0f}, {0.8f, 0.4f}, {0.0f, 1.0f}};
    return particles;
}

// The ball's own light: it brightens the bricks, walls and paddle around it (never the UI or the space
// behind the field), reaching three bricks at the level's smallest brick scale.
constexpr float BALL_LIGHT_RANGE = 3.0f;
constexpr float BALL_LIGHT_INTENSITY = 1.3f;

std::uint32_t BallLightMask()
{
    std::uint32_t mask = 0xFFFFFFFFu;
    for (const char* unlit : {"UI", "UI - GamePerspective", "UI - Menu", "UI - SystemMessage", "Background"}) {
        const int layer = Runtime::Current().tagsAndLayers().FindLayer(unlit);
        if (layer >= 0) {
            mask &= ~(1u << layer);
        }
    }
    return mask;
}

// A paddle piece the balls' light brightens as they come near.
SpriteRenderer& Lit(SpriteRenderer& renderer)
{
    renderer.ownMaterial.shader = "LitSprite";
    return renderer;
}

constexpr glm::vec4 SPARK_COLOR{0.75f, 0.92f, 1.00f, 1.0f};
constexpr glm::vec4 HOT_SPARK_COLOR{1.00f, 0.85f, 0.45f, 1.0f};
constexpr glm::vec4 RAY_COLOR{0.55f, 0.80f, 1.00f, 1.0f};
constexpr float RAY_LIFETIME = 0.18f; // seconds for a ray particle to reach a resting ball

// A ring of glow that gathers into the ball while it appears; its duration is the spawn animation's.
void BuildSpawnParticles(GameObject& root)
{
    ParticleSystem& ring = AddSparks(root, 0, {-1.6f, -1.2f}, {0.35f, 0.45f}, {0.12f, 0.22f}, SPARK_COLOR);
    ring.duration = Ball::DEFAULT_SPAWN_EFFECT_DURATION;
    ring.rateOverTime = 40.0f;
    ring.bursts.clear();
    ring.shapeRadius = 0.6f;
    ring.drag = 0.0f;
    ring.playOnAwake = true;
    GameObject& bloom = Child(root, "Bloom");
    ParticleSystem& glow = AddSparks(bloom, 1, {0.0f, 0.0f}, {Ball::DEFAULT_SPAWN_EFFECT_DURATION,
                                                              Ball::DEFAULT_SPAWN_EFFECT_DURATION},
                                     {1.2f, 1.2f}, SPARK_COLOR);
    glow.sizeAtStart = 0.2f;
    glow.sizeAtEnd = 1.0f;
    glow.colorOverLifetime.alphaKeys = {{0.0f, 0.0f}, {0.7f, 0.5f}, {0.0f, 1.0f}};
    glow.playOnAwake = true;
}

// A small splash of sparks off the wall.
void BuildHitWallParticles(GameObject& root)
{
    AddSparks(root, 8, {1.5f, 3.5f}, {0.15f, 0.3f}, {0.06f, 0.12f}, SPARK_COLOR);
    GameObject& flash = Child(root, "Flash");
    AddSparks(flash, 1, {0.0f, 0.0f}, {0.1f, 0.1f}, {0.5f, 0.5f}, SPARK_COLOR).sizeAtEnd = 1.2f;
}

// A hot burst and flash where a ball at full speed meets the paddle.
void BuildHighSpeedHitPaddleParticles(GameObject& root)
{
    AddSparks(root, 16, {2.5f, 5.5f}, {0.2f, 0.4f}, {0.08f, 0.16f}, HOT_SPARK_COLOR).gravityModifier = 0.3f;
    GameObject& flash = Child(root, "Flash");
    AddSparks(flash, 1, {0.0f, 0.0f}, {0.15f, 0.15f}, {1.0f, 1.0f}, HOT_SPARK_COLOR).sizeAtEnd = 1.4f;
}

} // namespace

void PlayTemplates::Register(TemplateLibrary& templates)
{
    for (const auto& [name, build] : {std::pair{BALL_SPAWN_PARTICLES, &BuildSpawnParticles},
                                      std::pair{BALL_HIT_WALL_PARTICLES, &BuildHitWallParticles},
                                      std::pair{BALL_HIGH_SPEED_HIT_PADDLE_PARTICLES, &BuildHighSpeedHitPaddleParticles}}) {
        if (!templates.IsRegistered(name)) {
            templates.Register(name, build);
        }
    }
    if (!templates.IsRegistered(TEXTURE_LOADER)) {
        templates.Register(TEXTURE_LOADER, [](GameObject& root) {
            MeshRenderer& renderer = root.AddComponent<MeshRenderer>();
            renderer.mesh = Mesh::Quad();
            renderer.ownMaterial.shader = "Unlit";
            root.transform().SetLocalScale(glm::vec3(0.1f));
        });
    }
    if (!templates.IsRegistered(BALL)) {
        templates.Register(BALL, [&templates](GameObject& root) {
            BuildBall(root);
            Ball& ball = *root.GetComponent<Ball>();
            ball.spawnParticlesTemplate = templates.Get(BALL_SPAWN_PARTICLES)->ref();
            ball.hitWallParticlesTemplate = templates.Get(BALL_HIT_WALL_PARTICLES)->ref();
            ball.highSpeedHitPaddleParticlesTemplate = templates.Get(BALL_HIGH_SPEED_HIT_PADDLE_PARTICLES)->ref();
        });
    }
    if (!templates.IsRegistered(PADDLE)) {
        templates.Register(PADDLE, BuildPaddle);
        templates.Register(LASER_BEAM, BuildLaserBeam);
    }
}

void PlayTemplates::BuildBall(GameObject& root)
{
    root.SetTag(Ball::TAG);
    root.SetLayer(LayerOr("Balls", 0));

    AddBallBody(root, BallBodyDef{BALL_RADIUS, Rigidbody::BodyType::Kinematic});

    Ball& ball = root.AddComponent<Ball>();
    GameObject& look = Child(root, "Renderer");
    ball.rendererTransform = &look.transform();
    GameObject& glow = Child(look, "Glow");
    ball.glowRenderer = &AddSprite(glow, "Glow", glm::vec2(7.0f * BALL_RADIUS), glm::vec4(1.0f), DrawOrder::BallGlow, true);
    GameObject& core = Child(look, "Core");
    ball.coreRenderer = &AddSprite(core, "Circle", glm::vec2(2.0f * BALL_RADIUS), glm::vec4(1.0f), DrawOrder::Ball);

    static constexpr const char* MODE_NAMES[Ball::ModeTypeSize] = {"Default", "Fireball", "Energyball"};
    static constexpr glm::vec4 MODE_COLORS[Ball::ModeTypeSize] = {
        {0.80f, 0.95f, 1.00f, 1.0f}, // cool white
        {1.00f, 0.55f, 0.15f, 1.0f}, // fire orange
        {0.45f, 0.75f, 1.00f, 1.0f}, // electric blue
    };
    static constexpr glm::vec4 TRAIL_COLORS[Ball::ModeTypeSize] = {
        {0.55f, 0.85f, 1.00f, 0.55f},
        {1.00f, 0.45f, 0.10f, 0.70f},
        {0.40f, 0.70f, 1.00f, 0.70f},
    };
    for (int i = 0; i < Ball::ModeTypeSize; ++i) {
        Ball::BallMode& mode = ball.ballModes[static_cast<std::size_t>(i)];
        GameObject& container = Child(look, MODE_NAMES[i]);
        container.SetActive(i == 0);
        mode.container = container.ref();
        mode.color = MODE_COLORS[i];
        // The trail hangs under the ball's root, not the look, so a scale change does not widen it twice.
        GameObject& trailObject = Child(root, (std::string(MODE_NAMES[i]) + "Trail").c_str());
        TrailMesh& trail = trailObject.AddComponent<TrailMesh>();
        trail.settings.height = 2.0f * BALL_RADIUS;
        trail.settings.lifetime = 0.18f;
        trail.settings.minDistance = 0.05f;
        trail.settings.maxPoints = 40;
        // A ball goes every way: its newest section stays where it was laid.
        trail.settings.updateTrailStartOnVerticalMovement = false;
        trail.settings.startColor = TRAIL_COLORS[i];
        trail.settings.endColor = glm::vec4(glm::vec3(TRAIL_COLORS[i]), 0.0f);
        mode.trail.ribbon = trail.refAs<TrailMesh>();
        MeshRenderer& ribbon = trailObject.AddComponent<MeshRenderer>();
        ribbon.ownMaterial.shader = "Unlit";
        ribbon.ownMaterial.additive = true;
        ribbon.SetSortingLayerName("Game");
        ribbon.sortingOrder = static_cast<int>(DrawOrder::Trail);
    }

    GameObject& lightObject = Child(root, "Light");
    Light& light = lightObject.AddComponent<Light>();
    light.type = Light::Type::Point;
    light.range = BALL_LIGHT_RANGE;
    light.intensity = BALL_LIGHT_INTENSITY;
    light.color = glm::vec3(MODE_COLORS[0]);
    light.cullingMask = BallLightMask();
    ball.lightContainer = &light;

    GameObject& aimerObject = Child(root, "Aimer");
    GameObject& tip = Child(aimerObject, "Pointer");
    AddSprite(tip, "Diamond", glm::vec2(0.22f, 0.3f), glm::vec4(1.0f, 1.0f, 1.0f, 0.95f), DrawOrder::Aimer);
    LineRenderer& line = aimerObject.AddComponent<LineRenderer>();
    line.useWorldSpace = false;
    line.positions = {glm::vec3(0.0f), glm::vec3(0.0f)};
    line.startWidth = 0.09f; // at the tip
    line.endWidth = 0.05f;   // at the ball
    line.colorGradient = Gradient::Linear({1.0f, 1.0f, 1.0f, 0.95f}, {0.7f, 0.9f, 1.0f, 0.35f});
    line.textureMode = LineRenderer::TextureMode::Tile;
    line.ownMaterial.texture = "shape:Dot";
    line.SetSortingLayerName("Game");
    line.sortingOrder = static_cast<int>(DrawOrder::Aimer);
    Aimer& aimer = aimerObject.AddComponent<Aimer>();
    aimer.textureAspectRatio = {1.8f, 1.0f}; // one dot per start width of the line
    aimer.pointer = &tip.transform();
    aimerObject.SetActive(false);
    ball.aimer = aimer.refAs<Aimer>();
}

void PlayTemplates::BuildPaddle(GameObject& root)
{
    root.SetTag(Paddle::TAG);
    root.SetLayer(LayerOr("Paddle", 0));

    Rigidbody& body = root.AddComponent<Rigidbody>();
    body.SetBodyType(Rigidbody::BodyType::Kinematic);
    body.SetGravityScale(0.0f);
    body.SetFreezeRotation(true);

    GameObject& colliderObject = Child(root, "Collider");
    colliderObject.SetTag(Paddle::TAG);
    colliderObject.SetLayer(root.layer());
    CapsuleCollider& capsule = colliderObject.AddComponent<CapsuleCollider>();
    capsule.direction = CapsuleCollider::Direction::X;
    capsule.radius = PADDLE_HEIGHT / 2.0f;
    capsule.height = PADDLE_WIDTH;
    capsule.material = PhysicsMaterial{0.0f, 1.0f};

    Paddle& paddle = root.AddComponent<Paddle>();
    // The centre piece's y-scale is the paddle's height; its x-scale the variable middle of the width.
    GameObject& glow = Child(root, "Glow");
    AddSprite(glow, "Glow", {PADDLE_WIDTH * 1.6f, PADDLE_HEIGHT * 5.0f}, PADDLE_GLOW, DrawOrder::PaddleGlow, true);
    // A ball hit lights the glow up for a moment (red in laser mode).
    paddle.glowTaskShaderFloatParameters.push_back({glow.ref(), "_GlowAmount", 0.0f, 1.0f});
    Paddle::GlowColorParameter glowColor;
    glowColor.target = glow.ref();
    glowColor.defaultValue = PADDLE_GLOW;
    glowColor.glowValue = {0.7f, 0.9f, 1.0f, 0.95f};
    glowColor.laserDefaultValue = {1.0f, 0.35f, 0.3f, 0.45f};
    glowColor.laserGlowValue = {1.0f, 0.55f, 0.45f, 0.95f};
    paddle.glowTaskShaderColorParameters.push_back(glowColor);
    // A bar between two round ends, each with a dark rim: it reads on light and dark backgrounds. At the
    // default width the centre is hidden and the two corner pieces, each half a paddle, meet in the
    // middle; a wider paddle shows the centre between them.
    const float w0 = Paddle::CENTER_WIDTH_MINIMUM;
    GameObject& center = Child(root, "Center");
    center.transform().SetLocalScale({w0, PADDLE_HEIGHT, PADDLE_HEIGHT});
    SpriteRenderer& centerLook = Lit(AddSprite(center, "Square", glm::vec2(1.0f), PADDLE_BODY, DrawOrder::Paddle));
    centerLook.SetEnabled(false);
    GameObject& rim = Child(center, "Outline");
    rim.transform().SetLocalScale({1.0f, 1.35f, 1.0f});
    AddSprite(rim, "Square", glm::vec2(1.0f), OUTLINE, DrawOrder::PaddleOutline).SetEnabled(false);
    paddle.center = center.ref();
    paddle.conditionalColors.push_back({center.ref(), PADDLE_BODY, LASER_BODY});
    const float half = PADDLE_WIDTH / 2.0f;
    const float bar = half - PADDLE_HEIGHT / 2.0f; // the straight part of a corner piece
    const char* names[2] = {"LeftCorner", "RightCorner"};
    for (int side = 0; side < 2; ++side) {
        const float sign = side == 0 ? -1.0f : 1.0f;
        GameObject& corner = Child(root, names[side]);
        corner.transform().SetLocalPosition({sign * w0 / 2.0f, 0.0f, 0.0f});
        GameObject& barRim = Child(corner, "Outline");
        barRim.transform().SetLocalPosition({sign * bar / 2.0f, 0.0f, 0.0f});
        AddSprite(barRim, "Square", {bar + 0.02f, PADDLE_HEIGHT * 1.35f}, OUTLINE, DrawOrder::PaddleOutline);
        GameObject& barBody = Child(corner, "Bar");
        barBody.transform().SetLocalPosition({sign * bar / 2.0f, 0.0f, 0.0f});
        Lit(AddSprite(barBody, "Square", {bar + 0.02f, PADDLE_HEIGHT}, PADDLE_BODY, DrawOrder::Paddle));
        paddle.conditionalColors.push_back({barBody.ref(), PADDLE_BODY, LASER_BODY});
        GameObject& cap = Child(corner, "Cap");
        cap.transform().SetLocalPosition({sign * bar, 0.0f, 0.0f});
        Lit(AddSprite(cap, "Circle", glm::vec2(PADDLE_HEIGHT * 1.15f), PADDLE_CORNER, DrawOrder::PaddleCorners));
        paddle.conditionalColors.push_back({cap.ref(), PADDLE_CORNER, LASER_CORNER});
        GameObject& capRim = Child(cap, "Outline");
        AddSprite(capRim, "Circle", glm::vec2(PADDLE_HEIGHT * 1.15f * 1.3f), OUTLINE, DrawOrder::PaddleOutline);
        (side == 0 ? paddle.leftCorner : paddle.rightCorner) = corner.ref();
        // A short streak behind each corner while the paddle slides.
        GameObject& trailObject = Child(corner, "Trail");
        TrailMesh& trail = trailObject.AddComponent<TrailMesh>();
        trail.settings.height = PADDLE_HEIGHT * 0.8f;
        trail.settings.lifetime = 0.12f;
        trail.settings.minDistance = 0.04f;
        trail.settings.maxPoints = 24;
        trail.settings.startColor = glm::vec4(glm::vec3(PADDLE_CORNER), 0.5f);
        trail.settings.endColor = glm::vec4(glm::vec3(PADDLE_CORNER), 0.0f);
        MeshRenderer& ribbon = trailObject.AddComponent<MeshRenderer>();
        ribbon.ownMaterial.shader = "Unlit";
        ribbon.ownMaterial.additive = true;
        ribbon.SetSortingLayerName("Game");
        ribbon.sortingOrder = static_cast<int>(DrawOrder::PaddleGlow);
        (side == 0 ? paddle.leftTrailTransform : paddle.rightTrailTransform) = trailObject.ref();

        // The laser cannon rides on the corner's cap: hidden inside the paddle until the laser is on.
        Paddle::LaserCanon& canon = side == 0 ? paddle.leftLaserCanon : paddle.rightLaserCanon;
        GameObject& container = Child(cap, "LaserCanon");
        container.transform().SetLocalPosition({0.0f, -0.3f, 0.0f});
        AddSprite(container, "RoundedRect", {0.36f, 0.34f}, CANON_BODY, DrawOrder::CanonBody);
        GameObject& barrel = Child(container, "Barrel");
        barrel.transform().SetLocalPosition({0.0f, -0.25f, 0.0f});
        GameObject& tube = Child(barrel, "Tube");
        tube.transform().SetLocalPosition({0.0f, 0.28f, 0.0f});
        AddSprite(tube, "RoundedRect", {0.16f, 0.42f}, CANON_BARREL, DrawOrder::CanonBarrel);
        GameObject& muzzle = Child(barrel, "Muzzle");
        muzzle.transform().SetLocalPosition({0.0f, 0.5f, 0.0f});
        AddSprite(muzzle, "Glow", glm::vec2(0.34f), LASER_GLOW, DrawOrder::CanonBarrel, true);
        canon.container = container.ref();
        canon.barrel = barrel.ref();
    }

    // Lightning from the paddle to the balls resting on it: the side emitters aim at the outermost
    // balls, the centre one joins them. Particles rise from the paddle's top to a ball's centre over
    // their life; the sideways speed is set when balls come and go.
    const float rise = paddle.ballAndPaddleSpacer + BALL_RADIUS;
    const float cornerX = 0.5f * (PADDLE_WIDTH - PADDLE_HEIGHT); // the corners' caps at the default width
    auto rays = [&](const char* name, float x) -> Paddle::LightningRays {
        GameObject& emitter = Child(root, name);
        emitter.transform().SetLocalPosition({x, PADDLE_HEIGHT / 2.0f, -0.01f});
        ParticleSystem& particles = AddSparks(emitter, 0, {0.8f * rise / RAY_LIFETIME, 1.2f * rise / RAY_LIFETIME},
                                              {RAY_LIFETIME, RAY_LIFETIME}, {0.07f, 0.14f}, RAY_COLOR);
        particles.loop = true;
        particles.duration = 1.0f;
        particles.bursts.clear();
        particles.rateOverTime = 110.0f;
        particles.shape = ParticleSystem::Shape::Cone;
        particles.shapeAngle = 10.0f;
        particles.drag = 0.0f;
        particles.sizeAtEnd = 0.5f;
        particles.velocityOverLifetimeEnabled = true;
        particles.velocityOverLifetime = {-x / RAY_LIFETIME, 0.0f, 0.0f}; // to the paddle's centre
        return Paddle::LightningRays{particles.refAs<ParticleSystem>()};
    };
    paddle.leftLightningRays = rays("LeftLightningRays", -cornerX);
    paddle.rightLightningRays = rays("RightLightningRays", cornerX);
    paddle.centerLightningRays = rays("CenterLightningRays", 0.0f);
    if (ParticleSystem* centre = paddle.centerLightningRays.particles.get()) {
        centre->shape = ParticleSystem::Shape::Circle; // along the balls' row, not up to them
        centre->shapeRadius = 0.02f;
        centre->startSpeed = {0.0f, 0.3f};
    }

    GameObject& catchObject = Child(root, "MagnetCatchParticles");
    catchObject.transform().SetLocalPosition({0.0f, PADDLE_HEIGHT / 2.0f, -0.02f});
    ParticleSystem& caught = AddSparks(catchObject, 18, {1.5f, 3.5f}, {0.2f, 0.35f}, {0.06f, 0.12f}, RAY_COLOR);
    caught.shape = ParticleSystem::Shape::Cone;
    caught.shapeAngle = 60.0f;
    paddle.OnMagnetPaddleCatchBallParticles = caught.refAs<ParticleSystem>();
}

void PlayTemplates::BuildLaserBeam(GameObject& root)
{
    root.SetTag("Laser");
    root.SetLayer(LayerOr("Balls", 0));
    Rigidbody& body = root.AddComponent<Rigidbody>();
    body.SetBodyType(Rigidbody::BodyType::Simulated);
    body.SetGravityScale(0.0f);
    body.SetFreezeRotation(true);
    BoxCollider& box = root.AddComponent<BoxCollider>();
    box.size = {0.14f, LASER_BEAM_LENGTH, 0.2f};
    box.isTrigger = true;
    GameObject& glow = Child(root, "Glow");
    AddSprite(glow, "Glow", {0.55f, LASER_BEAM_LENGTH * 1.6f}, LASER_GLOW, DrawOrder::BallGlow, true);
    GameObject& core = Child(root, "Core");
    AddSprite(core, "RoundedRect", {0.1f, LASER_BEAM_LENGTH}, glm::vec4(1.0f, 0.93f, 0.9f, 1.0f), DrawOrder::Ball);
    LaserBeam& beam = root.AddComponent<LaserBeam>();
    beam.halfHeight = LASER_BEAM_LENGTH / 2.0f;
}

} // namespace kelvane
