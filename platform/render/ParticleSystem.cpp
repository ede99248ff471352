/*
 * Simulates a particle effect on the CPU. Each Simulate call drops last step's contacts, ages and
 * moves the live particles, bounces them off colliders, removes those that expired or entered a
 * kill zone, then emits new ones and finally tells the objects that were hit. Particles live in
 * one compact array in simulation space, while collision tests, kill zones and bounds work in
 * world space through ToWorld. Play and Stop only switch emission, so particles already born live
 * on until their time runs out or they are cleared.
 */
#include "platform/render/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>
#include <glm/gtc/constants.hpp>

#include "platform/objects/GameObject.h"
#include "platform/render/ParticleCollisionWorld.h"
#include "platform/objects/Random.h"
#include "platform/objects/Runtime.h"
#include "platform/objects/Time.h"

namespace kelvane {
namespace {

constexpr float GRAVITY = 9.81f; // units per second², towards -y of the world
// A particle put back after a hit stands this far off the surface, so the next step does not hit again.
constexpr float SURFACE_OFFSET = 0.001f;
// Contacts kept per update (more are still bounced, just not reported), and other objects hit per update
// that fit before the list grows.
constexpr std::size_t MAX_COLLISION_EVENTS = 256;
constexpr std::size_t COLLIDED_OBJECTS_RESERVED = 8;

// Equal ends take no number from the generator, so a constant setting does not shift the random
// sequence of the other draws.
float Draw(Random& random, const MinMax& range)
{
    return range.min == range.max ? range.min : random.Range(range.min, range.max);
}

glm::vec4 Draw(Random& random, const MinMaxColor& range)
{
    if (range.min == range.max) {
        return range.min;
    }
    // One t serves all four channels, so the result lies on the straight line between the two
    // colours: black to white gives only greys.
    const float t = random.Value();
    return range.min + (range.max - range.min) * t;
}

// The test runs in the zone's local space, so its transform shapes the box. A zone scaled by 4
// along x reaches 2 units either side of its centre, as 2 / 4 = 0.5, and the faces count as
// inside.
bool InsideUnitBox(const GameObject& zone, const glm::vec3& world)
{
    const glm::vec3 local = zone.transform().InverseTransformPoint(world);
    return std::abs(local.x) <= 0.5f && std::abs(local.y) <= 0.5f && std::abs(local.z) <= 0.5f;
}

} // namespace

ParticleSystem::ParticleSystem()
{
    ownMaterial.shader = "Particle";
    ownMaterial.transparent = true;
    ownMaterial.texture = "shape:Dot";
}

template <class F>
void ParticleSystem::ForEach(bool withChildren, F&& call)
{
    // Without children there is nothing to gather (and nothing to allocate).
    if (!withChildren || gameObject().transform().children().empty()) {
        call(*this);
        return;
    }
    gameObject().ForEachComponentInChildren<ParticleSystem>(call, true);
}

void ParticleSystem::ReserveBuffers()
{
    // A negative maxParticles would become a huge size in the cast, hence the floor of 1.
    m_particles.reserve(static_cast<std::size_t>(std::max(1, maxParticles)));
    if (collisionEnabled) {
        m_collisionEvents.reserve(MAX_COLLISION_EVENTS);
        m_collidedObjects.reserve(COLLIDED_OBJECTS_RESERVED);
    }
}

void ParticleSystem::Play(bool withChildren)
{
    ForEach(withChildren, [](ParticleSystem& s) {
        // A system that is already emitting is left alone, so a repeated Play does not restart its
        // cycle.
        if (s.m_emitting) {
            return;
        }
        s.m_particles.reserve(static_cast<std::size_t>(std::max(1, s.maxParticles)));
        // The cycle restarts at 0 with no owed fraction, but particles left from an earlier run
        // stay.
        s.m_time = 0.0f;
        s.m_rateCarry = 0.0f;
        s.m_emitting = true;
    });
}

void ParticleSystem::Stop(bool withChildren, StopBehavior behavior)
{
    ForEach(withChildren, [behavior](ParticleSystem& s) {
        s.m_emitting = false;
        if (behavior == StopBehavior::StopEmittingAndClear) {
            s.m_particles.clear();
        }
    });
}

// Emission is not touched: a playing system goes on filling the emptied list.
void ParticleSystem::Clear(bool withChildren)
{
    ForEach(withChildren, [](ParticleSystem& s) { s.m_particles.clear(); });
}

bool ParticleSystem::IsAlive(bool withChildren) const
{
    if (m_emitting || !m_particles.empty()) {
        return true;
    }
    if (withChildren) {
        bool alive = false;
        for (const Transform* child : gameObject().transform().children()) {
            // The own state was checked above, so the search starts at the children and covers
            // their whole subtrees.
            child->gameObject().ForEachComponentInChildren<ParticleSystem>(
                [&alive](const ParticleSystem& system) {
                    alive = alive || system.m_emitting || !system.m_particles.empty();
                },
                true);
        }
        if (alive) {
            return true;
        }
    }
    return false;
}

void ParticleSystem::OnEnable()
{
    Renderer::OnEnable();
    if (playOnAwake) {
        // Only this system starts here; child systems follow their own playOnAwake.
        Play(false);
    }
}

void ParticleSystem::Update()
{
    const Time& clock = Component::time();
    Simulate(useUnscaledTime ? clock.unscaledDeltaTime() : clock.deltaTime());
}

// Inverse of ToWorld, for points only. Velocities go through the transform's direction calls
// instead, as they must not pick up the object's position.
glm::vec3 ParticleSystem::ToSimulation(const glm::vec3& world) const
{
    return simulationSpace == SimulationSpace::World ? world : transform().InverseTransformPoint(world);
}

glm::vec3 ParticleSystem::ToWorld(const glm::vec3& simulated) const
{
    return simulationSpace == SimulationSpace::World ? simulated : transform().TransformPoint(simulated);
}

void ParticleSystem::Emit(int count)
{
    for (int i = 0; i < count; ++i) {
        EmitOne();
    }
}

// Builds the start position and direction in local space, moves them to world space if needed,
// then draws the remaining properties.
void ParticleSystem::EmitOne()
{
    // At the limit the new particle is dropped and no older one makes room for it.
    if (static_cast<int>(m_particles.size()) >= maxParticles) {
        return;
    }
    Random& rng = runtime().effectsRandom();
    glm::vec3 position(0.0f);
    glm::vec3 direction(0.0f, 1.0f, 0.0f);
    switch (shape) {
    case Shape::Point: {
        const float a = rng.Range(0.0f, glm::two_pi<float>());
        direction = {std::cos(a), std::sin(a), 0.0f};
        break;
    }
    case Shape::Circle: {
        const float a = rng.Range(0.0f, glm::two_pi<float>());
        direction = {std::cos(a), std::sin(a), 0.0f};
        // The square root spreads particles evenly over the disc's area. A draw of 0.25 gives half
        // the radius, and the disc inside half the radius holds just a quarter of the area.
        position = direction * (shapeRadius * std::sqrt(rng.Value()));
        break;
    }
    case Shape::Sphere:
        direction = rng.OnUnitSphere();
        position = direction * (shapeRadius * rng.Value());
        break;
    case Shape::Cone: {
        // Tilt is measured from local up: at 25 degrees the direction has about 0.91 along y and
        // 0.42 sideways. The start disc lies in the x/z plane, across that axis.
        const float tilt = glm::radians(rng.Range(0.0f, shapeAngle));
        const float around = rng.Range(0.0f, glm::two_pi<float>());
        direction = {std::sin(tilt) * std::cos(around), std::cos(tilt), std::sin(tilt) * std::sin(around)};
        const glm::vec2 disc = rng.InsideUnitCircle() * shapeRadius;
        position = {disc.x, 0.0f, disc.y};
        break;
    }
    // The direction keeps its initial value, straight up.
    case Shape::Box:
        position = {rng.Range(-0.5f, 0.5f) * boxSize.x, rng.Range(-0.5f, 0.5f) * boxSize.y,
                    rng.Range(-0.5f, 0.5f) * boxSize.z};
        break;
    }
    // World particles take the object's transform once, at birth, and no longer follow it; local
    // ones stay in its space and move with it.
    if (simulationSpace == SimulationSpace::World) {
        position = transform().TransformPoint(position);
        direction = transform().TransformDirection(direction);
    }
    Particle p;
    p.position = position;
    p.velocity = direction * Draw(rng, startSpeed);
    p.startColor = Draw(rng, startColor);
    p.startSize = Draw(rng, startSize);
    p.rotation = Draw(rng, startRotation);
    p.angularVelocity = Draw(rng, angularVelocity);
    // The floor keeps the start lifetime above zero, so it can serve as a divisor for the
    // particle's age.
    p.startLifetime = std::max(0.0001f, Draw(rng, startLifetime));
    p.remainingLifetime = p.startLifetime;
    if (forceOverLifetimeEnabled) {
        p.force = {Draw(rng, forceX), Draw(rng, forceY), 0.0f};
    }
    m_particles.push_back(p);
}

void ParticleSystem::Emission(float from, float to)
{
    for (const Burst& burst : bursts) {
        if (burst.time >= from && burst.time < to) {
            const int count = burst.maxCount > burst.minCount ? runtime().effectsRandom().Range(burst.minCount, burst.maxCount + 1)
                                                              : burst.minCount;
            Emit(count);
        }
    }
    if (rateOverTime > 0.0f) {
        // The fraction carries over so that low rates still emit at short steps. At 10 per second
        // and 0.016 s, each step owes 0.16; the seventh reaches 1.12, emits one particle and keeps
        // 0.12.
        m_rateCarry += rateOverTime * (to - from);
        const int whole = static_cast<int>(m_rateCarry);
        m_rateCarry -= static_cast<float>(whole);
        Emit(whole);
    }
}

// Tests the path from `before` to the current position, so a fast particle cannot skip a thin
// collider between steps. On a hit it records the contact, bounces the velocity and puts the
// particle back at the surface.
void ParticleSystem::Collide(Particle& p, const glm::vec3& before)
{
    ParticleCollisionWorld* world = ParticleCollisionWorld::Of(runtime());
    if (!world) {
        return;
    }
    const glm::vec3 from = ToWorld(before);
    const glm::vec3 to = ToWorld(p.position);
    ParticleCollisionWorld::Hit hit;
    if (!world->Raycast(from, to, collidesWith, hit) || !hit.object) {
        return;
    }
    glm::vec3 velocity = simulationSpace == SimulationSpace::World ? p.velocity : transform().TransformDirection(p.velocity);
    // Beyond 256 events one is added only while spare capacity remains, so the list does not
    // reallocate past that size.
    if (m_collisionEvents.size() < m_collisionEvents.capacity() || m_collisionEvents.size() < MAX_COLLISION_EVENTS) {
        m_collisionEvents.push_back({hit.point, hit.normal, velocity, hit.object->ref()});
    }
    // Each object is listed once per update however many particles hit it, so listeners get one
    // message and not one per contact.
    if (std::find(m_collidedObjects.begin(), m_collidedObjects.end(), hit.object) == m_collidedObjects.end()) {
        m_collidedObjects.push_back(hit.object);
    }
    const float normalSpeed = glm::dot(velocity, hit.normal);
    if (normalSpeed < 0.0f) {
        // Only motion into the surface is turned round; the part along it is kept. With velocity
        // (3, -4, 0), normal (0, 1, 0) and bounce 0.5, the normal speed is -4, so 6 is added along
        // the normal and the result is (3, 2, 0).
        velocity -= (1.0f + bounce) * normalSpeed * hit.normal;
    }
    const glm::vec3 rest = hit.point + hit.normal * SURFACE_OFFSET;
    p.position = ToSimulation(rest);
    p.velocity = simulationSpace == SimulationSpace::World ? velocity : transform().InverseTransformDirection(velocity);
    // The loss is a share of the start lifetime: 0.25 of a 2 s life takes 0.5 s per hit. Simulate
    // checks for expiry again right after this call.
    p.remainingLifetime -= lifetimeLoss * p.startLifetime;
}

void ParticleSystem::Simulate(float seconds)
{
    // Cleared before the early return, so a step of zero seconds, as on a paused clock, leaves no
    // stale contacts to read.
    m_collisionEvents.clear();
    m_collidedObjects.clear();
    if (seconds <= 0.0f || (!m_emitting && m_particles.empty())) {
        return;
    }
    glm::vec3 gravity(0.0f, -GRAVITY * gravityModifier, 0.0f);
    if (simulationSpace == SimulationSpace::Local) {
        // Gravity points down in the world, so a local simulation needs it turned into the
        // object's space.
        gravity = transform().InverseTransformDirection(gravity);
    }
    // Drag 2 over 0.1 s keeps 0.8 of the speed. The clamp stops a long step from making the factor
    // negative and reversing the motion.
    const float keep = std::max(0.0f, 1.0f - drag * seconds);
    const bool colliding = collisionEnabled && ParticleCollisionWorld::Of(runtime());
    std::size_t alive = 0;
    for (std::size_t i = 0; i < m_particles.size(); ++i) {
        // Works on a copy and writes survivors back at `alive`, which never passes i, so the array
        // is compacted in place and keeps its order.
        Particle p = m_particles[i];
        p.remainingLifetime -= seconds;
        if (p.remainingLifetime <= 0.0f) {
            continue;
        }
        const glm::vec3 before = p.position;
        // The velocity changes first and the new value moves the particle. The particle's force is
        // added as it is, in simulation space.
        p.velocity += (gravity + p.force) * seconds;
        p.velocity *= keep;
        p.position += (velocityOverLifetimeEnabled ? p.velocity + velocityOverLifetime : p.velocity) * seconds;
        p.rotation += p.angularVelocity * seconds;
        if (colliding) {
            Collide(p, before);
            if (p.remainingLifetime <= 0.0f) {
                continue;
            }
        }
        bool killed = false;
        for (const Ref<GameObject>& zoneRef : killZones) {
            const GameObject* zone = zoneRef.get();
            if (!zone || !zone->activeInHierarchy()) {
                continue;
            }
            const glm::vec3 world = ToWorld(p.position);
            bool known = false;
            bool inside = false;
            // Asked whatever collisionEnabled says, so kill zones work without bouncing. `known`
            // stays false without a collision world, which selects the unit box below.
            if (ParticleCollisionWorld* w = ParticleCollisionWorld::Of(runtime())) {
                inside = w->Contains(*zone, world, known);
            }
            if (!known) {
                inside = InsideUnitBox(*zone, world);
            }
            if (inside) {
                killed = true;
                break;
            }
        }
        if (!killed) {
            m_particles[alive++] = p;
        }
    }
    m_particles.resize(alive);

    // Emission follows movement, so newborn particles are first moved by the next step.
    if (m_emitting) {
        float from = m_time;
        float to = m_time + seconds;
        // Splits a step that crosses the cycle's end, perhaps several times. With duration 1, time
        // 0.9 and a step of 0.3, it emits for 0.9 to 1, wraps, then emits for 0 to 0.2 below.
        // Without loop it stops at the end of the cycle.
        while (m_emitting && to >= duration) {
            Emission(from, duration);
            if (!loop) {
                m_emitting = false;
                m_time = duration;
                break;
            }
            to -= duration;
            from = 0.0f;
            m_time = 0.0f;
            // Subtracting a duration of zero or less would never bring `to` under it, and the loop
            // would not end.
            if (duration <= 0.0f) {
                break;
            }
        }
        if (m_emitting) {
            Emission(from, to);
            m_time = to;
        }
    }
    // Listeners are called last, when the particle list is compacted and the cycle time is up to
    // date.
    if (sendCollisionMessages && !m_collidedObjects.empty()) {
        DeliverCollisions();
    }
}

// Tells both sides of each hit: this object's components receive the other object, and the other's
// components receive this one.
void ParticleSystem::DeliverCollisions()
{
    GameObject& self = gameObject();
    for (GameObject* other : m_collidedObjects) {
        // By index: a listener may add components while it hears the news.
        for (std::size_t i = 0; i < self.components().size(); ++i) {
            Component* c = self.components()[i].get();
            if (c->isActiveAndEnabled()) {
                c->OnParticleCollision(*other);
            }
        }
        // The loop above has already told these components.
        if (other == &self) {
            continue;
        }
        for (std::size_t i = 0; i < other->components().size(); ++i) {
            Component* c = other->components()[i].get();
            if (c->isActiveAndEnabled()) {
                c->OnParticleCollision(self);
            }
        }
    }
}

int ParticleSystem::GetParticles(std::span<Particle> out) const
{
    const std::size_t n = std::min(out.size(), m_particles.size());
    std::copy_n(m_particles.begin(), n, out.begin());
    return static_cast<int>(n);
}

void ParticleSystem::SetParticles(std::span<const Particle> particles, int count)
{
    // The smallest of the three sizes wins and a negative count becomes 0, so this overwrites live
    // particles but never adds any: a count of 5 with 3 alive writes at most 3.
    const std::size_t n = std::min({particles.size(), m_particles.size(), static_cast<std::size_t>(std::max(0, count))});
    std::copy_n(particles.begin(), n, m_particles.begin());
    m_particles.erase(std::remove_if(m_particles.begin(), m_particles.end(),
                                     [](const Particle& p) { return p.remainingLifetime <= 0.0f; }),
                      m_particles.end());
}

// Appends without clearing `out`, so a caller that reuses its vector must empty it first.
int ParticleSystem::GetCollisionEvents(const GameObject& other, std::vector<ParticleCollisionEvent>& out) const
{
    int added = 0;
    for (const ParticleCollisionEvent& e : m_collisionEvents) {
        if (e.other.get() == &other) {
            out.push_back(e);
            ++added;
        }
    }
    return added;
}

Bounds ParticleSystem::bounds() const
{
    if (m_particles.empty()) {
        return Renderer::bounds();
    }
    // The ends start reversed and far out, so the first particle replaces both.
    glm::vec3 mn(1e30f);
    glm::vec3 mx(-1e30f);
    for (const Particle& p : m_particles) {
        const glm::vec3 w = ToWorld(p.position);
        mn = glm::min(mn, w - glm::vec3(p.startSize * 0.5f));
        mx = glm::max(mx, w + glm::vec3(p.startSize * 0.5f));
    }
    return Bounds::FromMinMax(mn, mx);
}

} // namespace kelvane
