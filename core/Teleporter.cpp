/*
 * Builds teleporters and moves balls through them. Register adds the particle and teleporter
 * templates; a copy has its references remapped, stores its rest scale in Awake, and is given its
 * exit with SetDestinationOffset and its tint with SetColor. Teleport then moves a ball to the
 * offset point, warns a teleporter found there, and starts a burst, a squeeze animation and a
 * sound. m_ignoreNextTrigger and m_animation decide whether a trigger is accepted.
 */
#include "core/Teleporter.h"

#include <array>
#include <cmath>

#include <glm/geometric.hpp>

#include "foundation/AudioController.h"
#include "foundation/PoolManager.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Collider.h"
#include "platform/objects/GameObject.h"
#include "platform/render/LineRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/objects/Runtime.h"
#include "platform/objects/Scene.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/objects/TagsAndLayers.h"
#include "platform/objects/TemplateLibrary.h"
#include "platform/objects/Transform.h"

namespace kelvane {

namespace {

constexpr float RING_SIZE = 0.62f;      // world units across
constexpr float EXIT_RING_SIZE = 0.34f; // world units across
constexpr float LINK_WIDTH = 0.09f;     // world units
constexpr float LINK_ALPHA = 0.45f;
// Texture lengths per second the link's dots flow towards the exit.
constexpr float LINK_FLOW_SPEED = -1.5f;
// The colours teleporter ends are told apart by.
constexpr std::array<glm::vec4, 4> PALETTE{{
    {0.45f, 0.85f, 1.0f, 1.0f}, // sky
    {1.0f, 0.55f, 0.9f, 1.0f},  // orchid
    {0.6f, 1.0f, 0.55f, 1.0f},  // lime
    {1.0f, 0.8f, 0.4f, 1.0f},   // amber
}};

void SetLayer(GameObject& object, const char* name)
{
    const int layer = Runtime::Current().tagsAndLayers().NameToLayer(name);
    if (layer >= 0) {
        object.SetLayer(layer);
    }
}

SpriteRenderer& AddSprite(GameObject& object, const char* shape, float size, int order, bool additive)
{
    auto& sprite = object.AddComponent<SpriteRenderer>();
    sprite.sprite = Sprite::Shape(shape, glm::vec2(size));
    sprite.ownMaterial.additive = additive;
    sprite.SetSortingLayerName("Game");
    sprite.sortingOrder = order;
    return sprite;
}

// The root holds the trigger, while the main ring, glow and core hang under Look, so the squeeze
// scales them without touching the trigger, the link or the exit marker.
void BuildTeleporter(GameObject& root, TemplateLibrary& templates)
{
    root.SetTag(Teleporter::TAG);
    SetLayer(root, "Bricks");
    auto& trigger = root.AddComponent<BoxCollider>();
    trigger.size = glm::vec3(Teleporter::TRIGGER_SIZE, Teleporter::TRIGGER_SIZE, 1.0f);
    trigger.isTrigger = true;

    Scene& scene = *root.scene();
    GameObject& look = scene.CreateObject("Look", &root.transform());
    SetLayer(look, "Bricks");
    AddSprite(look, "Glow", RING_SIZE * 1.9f, 1, true).color = glm::vec4(1.0f, 1.0f, 1.0f, 0.55f);
    GameObject& ring = scene.CreateObject("Ring", &look.transform());
    SetLayer(ring, "Bricks");
    AddSprite(ring, "Ring", RING_SIZE, 3, false);
    GameObject& core = scene.CreateObject("Core", &look.transform());
    SetLayer(core, "Bricks");
    AddSprite(core, "Dot", RING_SIZE * 0.45f, 2, true).color = glm::vec4(1.0f, 1.0f, 1.0f, 0.8f);

    GameObject& linkObject = scene.CreateObject("Link", &root.transform());
    SetLayer(linkObject, "Bricks");
    auto& line = linkObject.AddComponent<LineRenderer>();
    // Local positions keep the link attached to the teleporter wherever the root stands; both
    // points stay at zero until SetDestinationOffset spreads them.
    line.useWorldSpace = false;
    line.positions = {glm::vec3(0.0f), glm::vec3(0.0f)};
    line.startWidth = LINK_WIDTH;
    line.endWidth = LINK_WIDTH;
    line.textureMode = LineRenderer::TextureMode::Tile;
    line.textureScrollSpeed = LINK_FLOW_SPEED;
    line.ownMaterial.texture = "shape:Dot";
    line.SetSortingLayerName("Game");
    line.sortingOrder = 0;

    GameObject& exit = scene.CreateObject("Exit", &root.transform());
    SetLayer(exit, "Bricks");
    AddSprite(exit, "Glow", EXIT_RING_SIZE * 1.8f, 1, true).color = glm::vec4(1.0f, 1.0f, 1.0f, 0.4f);
    GameObject& exitRing = scene.CreateObject("ExitRing", &exit.transform());
    SetLayer(exitRing, "Bricks");
    AddSprite(exitRing, "Ring", EXIT_RING_SIZE, 3, false);

    Teleporter& teleporter = root.AddComponent<Teleporter>();
    teleporter.look = look.ref();
    teleporter.link = line.refAs<LineRenderer>();
    teleporter.exitMarker = exit.ref();
    teleporter.teleportParticlesTemplate = templates.Get(Teleporter::PARTICLES_TEMPLATE)->ref();
    // Comes after the link is assigned, because SetColor tints the link through that reference.
    teleporter.SetColor(teleporter.color);
}

// A ring of sparks that bursts open where a ball comes out.
void BuildTeleportParticles(GameObject& root)
{
    auto& particles = root.AddComponent<ParticleSystem>();
    particles.duration = 0.1f;
    particles.rateOverTime = 0.0f;
    particles.bursts = {{0.0f, 20, 24}};
    particles.shape = ParticleSystem::Shape::Circle;
    particles.shapeRadius = 0.1f;
    particles.startSpeed = {2.0f, 3.2f};
    particles.startLifetime = {0.3f, 0.45f};
    particles.startSize = {0.1f, 0.2f};
    particles.startColor = glm::vec4(0.6f, 0.9f, 1.0f, 1.0f);
    particles.drag = 3.0f;
    particles.sizeOverLifetimeEnabled = true;
    particles.sizeAtStart = 1.0f;
    particles.sizeAtEnd = 0.2f;
    particles.colorOverLifetimeEnabled = true;
    particles.colorOverLifetime.alphaKeys = {{1.0f, 0.0f}, {0.0f, 1.0f}};
    particles.ownMaterial.texture = "shape:Glow";
    particles.ownMaterial.additive = true;
    particles.SetSortingLayerName("Effects");
}

} // namespace

// A copy's references start out leading to the template's children; mapped through the clone map
// they lead to its own, so animating or colouring one copy does not alter another.
void Teleporter::RemapReferences(const CloneMap& map)
{
    look = map.Map(look);
    link = map.Map(link);
    exitMarker = map.Map(exitMarker);
    teleportParticlesTemplate = map.Map(teleportParticlesTemplate);
}

void Teleporter::Awake()
{
    if (GameObject* drawn = look.get()) {
        // Read once, before any squeeze, so each animation starts from and returns to the true
        // rest scale.
        m_defaultScale = drawn->transform().localScale();
    }
    if (GameObject* particles = teleportParticlesTemplate.get()) {
        PoolManager::instance()->CreatePoolIfNotExists<ParticleSystemPool>(*particles, PARTICLES_POOL_SIZE);
    }
}

void Teleporter::SetDestinationOffset(const glm::vec2& offset)
{
    m_destinationOffset = offset;
    if (LineRenderer* line = link.get()) {
        // From the ring's edge to the exit ring's edge, so the dots run between the two.
        const float length = glm::length(offset);
        // A zero offset has no direction, and dividing by its length would give NaN; the link is
        // then disabled below.
        const glm::vec2 along = length > 0.0f ? offset / length : glm::vec2(0.0f);
        const float start = std::min(RING_SIZE * 0.5f, length * 0.5f);
        // With an offset of length 2 the link runs from 0.31 to 1.83. At 0.3 the rings overlap:
        // start is 0.15 and end would be 0.13, so end is raised to 0.15 and the line does not run
        // backwards.
        const float end = std::max(start, length - EXIT_RING_SIZE * 0.5f);
        line->positions = {glm::vec3(along * start, 0.0f), glm::vec3(along * end, 0.0f)};
        line->SetEnabled(length > 0.0f);
    }
    if (GameObject* exit = exitMarker.get()) {
        exit->transform().SetLocalPosition(glm::vec3(offset, 0.0f));
    }
}

void Teleporter::SetColor(const glm::vec4& value)
{
    color = value;
    for (SpriteRenderer* sprite : gameObject().GetComponentsInChildren<SpriteRenderer>(true)) {
        // Only red, green and blue change: each sprite keeps the alpha it was built with, such as
        // 0.55 for the main glow.
        sprite->color = glm::vec4(glm::vec3(value), sprite->color.a);
    }
    if (LineRenderer* line = link.get()) {
        line->colorGradient = Gradient::Linear(glm::vec4(glm::vec3(value), LINK_ALPHA), glm::vec4(glm::vec3(value), LINK_ALPHA));
    }
}

glm::vec4 Teleporter::PaletteColor(int index)
{
    const int n = static_cast<int>(PALETTE.size());
    // Wraps any index into the palette, negatives included: 5 gives 1, and -1 leaves a remainder
    // of -1, which becomes 3 after adding 4.
    return PALETTE[static_cast<std::size_t>(((index % n) + n) % n)];
}

glm::vec3 Teleporter::Destination() const
{
    const glm::vec3 here = transform().position();
    // Adds the offset in world space, while the exit marker uses it as a local position, so the
    // two agree as long as the teleporter is neither scaled nor rotated.
    return {here.x + m_destinationOffset.x, here.y + m_destinationOffset.y, here.z};
}

bool Teleporter::Teleport(Traveller& ball)
{
    // Set by the teleporter that sent a ball here. The flag is spent on that arrival, which could
    // otherwise be sent on again at once; it is tested before the animation so that it is used up
    // even during one.
    if (m_ignoreNextTrigger) {
        m_ignoreNextTrigger = false;
        return false;
    }
    if (m_animation) {
        return false;
    }
    const glm::vec3 destination = Destination();
    // Arrival teleporters are warned before the ball moves, so the flag is set by the time their
    // trigger fires. The ball's own radius finds the ones it would touch at the destination.
    for (Collider* collider : PhysicsWorld::Of(runtime()).OverlapSphere(destination, ball.Radius())) {
        GameObject& object = collider->gameObject();
        if (!object.CompareTag(TAG)) {
            continue;
        }
        if (Teleporter* arrival = object.GetComponent<Teleporter>()) {
            arrival->IgnoreNextTrigger();
        }
    }
    ball.MoveTo(destination);
    ball.ChangeDirection(ball.IsStuck() ? BALL_PROPORTION_DIRECTION_CHANGE_STUCK : BALL_PROPORTION_DIRECTION_CHANGE);

    if (GameObject* particles = teleportParticlesTemplate.get()) {
        PoolManager& pools = *PoolManager::instance();
        pools.CreatePoolIfNotExists<ParticleSystemPool>(*particles, PARTICLES_POOL_SIZE);
        if (GameObject* effect = pools.GetInstance(*particles, destination, glm::quat(1.0f, 0.0f, 0.0f, 0.0f))) {
            glm::vec3 scale = particles->transform().localScale();
            // Bigger balls get a bigger burst: a ball scale of 1.5 multiplies the template's scale
            // by 1.5, while 0.5 leaves it alone. The scale is set on every use because a pooled
            // effect may still carry the one from an earlier ball.
            if (ball.Scale() > 1.0f) {
                scale *= ball.Scale();
            }
            effect->transform().SetLocalScale(scale);
        }
    }

    if (m_animation) {
        StopSequence(m_animation);
    }
    m_animation = StartSequence(Animate(refAs<Teleporter>(), m_defaultScale));
    if (AudioController* audio = AudioController::instance()) {
        audio->Play(GameSound::OnTeleport);
    }
    return true;
}

// Holds a Ref and looks it up again each frame, since the teleporter may be destroyed while the
// sequence waits.
Sequence Teleporter::Animate(Ref<Teleporter> self, glm::vec3 from)
{
    // In to the squeezed scale, then out to rest; the exact rest scale at the end.
    const glm::vec3 to = from * ANIMATION_TO_SCALE;
    float elapsed = 0.0f; // seconds of game time
    const float total = ANIMATION_DURATION_IN + ANIMATION_DURATION_OUT;
    while (elapsed < total) {
        Teleporter* teleporter = self.get();
        if (!teleporter) {
            co_return;
        }
        const glm::vec3 scale = elapsed < ANIMATION_DURATION_IN
                                    ? from + (to - from) * (elapsed / ANIMATION_DURATION_IN)
                                    : to + (from - to) * ((elapsed - ANIMATION_DURATION_IN) / ANIMATION_DURATION_OUT);
        if (GameObject* drawn = teleporter->look.get()) {
            drawn->transform().SetLocalScale(scale);
        }
        co_await NextFrame();
        elapsed += Runtime::Current().time().deltaTime();
    }
    if (Teleporter* teleporter = self.get()) {
        if (GameObject* drawn = teleporter->look.get()) {
            // The loop ends once the total is reached, without drawing that last step, so the rest
            // scale is written here. Clearing the handle afterwards lets Teleport accept balls
            // again.
            drawn->transform().SetLocalScale(from);
        }
        teleporter->m_animation = {};
    }
}

void Teleporter::Register(TemplateLibrary& templates)
{
    templates.Register(PARTICLES_TEMPLATE, BuildTeleportParticles);
    // The builder keeps a reference to the library and fetches the particles template when it
    // runs, so the library must still exist and that template must be registered by then.
    templates.Register(TEMPLATE, [&templates](GameObject& root) { BuildTeleporter(root, templates); });
}

} // namespace kelvane
