#pragma once
#include <cstdint>
#include <span>
#include <vector>

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "platform/render/Gradient.h"
#include "platform/objects/Ref.h"
#include "platform/render/Renderer.h"

namespace kelvane {

// A value drawn between two ends for each new particle (both ends included); equal ends give a constant.
struct MinMax {
    float min = 0.0f;
    float max = 0.0f;
    MinMax() = default;
    MinMax(float constant) : min(constant), max(constant) {} // NOLINT: a constant reads naturally
    MinMax(float lo, float hi) : min(lo), max(hi) {}
};

struct MinMaxColor {
    glm::vec4 min{1.0f};
    glm::vec4 max{1.0f};
    MinMaxColor() = default;
    MinMaxColor(const glm::vec4& constant) : min(constant), max(constant) {} // NOLINT
    MinMaxColor(const glm::vec4& lo, const glm::vec4& hi) : min(lo), max(hi) {}
};

// One live particle. Positions are in the system's simulation space (local to its object, or world).
struct Particle {
    glm::vec3 position{0.0f};
    glm::vec3 velocity{0.0f};      // units per second
    glm::vec3 force{0.0f};         // constant acceleration drawn from the force-over-lifetime range
    glm::vec4 startColor{1.0f};
    float startSize = 1.0f;        // world units
    float rotation = 0.0f;         // degrees about the view axis
    float angularVelocity = 0.0f;  // degrees per second
    float startLifetime = 1.0f;    // seconds
    float remainingLifetime = 1.0f;
};

struct ParticleCollisionEvent {
    glm::vec3 intersection{0.0f}; // world
    glm::vec3 normal{0.0f};
    glm::vec3 velocity{0.0f};     // of the particle at the hit
    Ref<GameObject> other;
};

// A particle effect: emission by rate and bursts over a cycle of `duration` seconds, particles that
// move under gravity and a per-particle force, change size and colour over their life, may collide
// with the world's colliders (through ParticleCollisionWorld) and die in kill zones. It simulates in
// Update on game time (or real time with useUnscaledTime) and is drawn by the renderer as
// camera-facing quads with its material (default: the generated soft dot, alpha blended).
class ParticleSystem : public Cloneable<ParticleSystem, Renderer> {
public:
    enum class StopBehavior : int { StopEmitting = 0, StopEmittingAndClear = 1 };
    enum class SimulationSpace : int { Local = 0, World = 1 };
    enum class Shape : int { Point = 0, Circle = 1, Sphere = 2, Cone = 3, Box = 4 };

    struct Burst {
        float time = 0.0f; // seconds into the cycle
        int minCount = 1;
        int maxCount = 1;
    };

    // Main: seconds of emission per cycle; particles' life, speed, size, colour and spin at birth.
    float duration = 1.0f;
    bool loop = false;
    bool playOnAwake = false;
    bool useUnscaledTime = false;
    MinMax startLifetime{1.0f};
    MinMax startSpeed{2.0f};
    MinMax startSize{0.2f};
    MinMax startRotation{0.0f};
    MinMax angularVelocity{0.0f};
    MinMaxColor startColor;
    float gravityModifier = 0.0f; // times 9.81 units/s² towards -y of the world
    float drag = 0.0f;            // fraction of the speed lost per second
    SimulationSpace simulationSpace = SimulationSpace::Local;
    int maxParticles = 1000;

    // Emission.
    float rateOverTime = 10.0f; // particles per second while emitting
    std::vector<Burst> bursts;

    // Shape: where particles start and which way they fly. Circle emits outwards in the x/y plane;
    // Cone around the object's up axis (angle from the axis, degrees); Sphere in every direction;
    // Box from inside `boxSize` along up.
    Shape shape = Shape::Circle;
    float shapeRadius = 0.0f;
    float shapeAngle = 25.0f;
    glm::vec3 boxSize{1.0f};

    // Over the particle's life (t = 0 at birth to 1 at death).
    bool forceOverLifetimeEnabled = false;
    MinMax forceX{0.0f};
    MinMax forceY{0.0f};
    // A constant velocity added to every particle's own (units per second, in the simulation space).
    bool velocityOverLifetimeEnabled = false;
    glm::vec3 velocityOverLifetime{0.0f};
    bool sizeOverLifetimeEnabled = false;
    float sizeAtStart = 1.0f; // multipliers of the start size
    float sizeAtEnd = 0.0f;
    bool colorOverLifetimeEnabled = false;
    Gradient colorOverLifetime;

    // Collisions with the world (needs the physics layer's ParticleCollisionWorld).
    bool collisionEnabled = false;
    std::uint32_t collidesWith = 0xFFFFFFFFu; // layer mask
    float bounce = 0.5f;                      // fraction of the normal speed kept
    float lifetimeLoss = 0.0f;                // fraction of the start lifetime lost per hit (1 kills)
    bool sendCollisionMessages = true;

    // Particles entering any of these objects' colliders die at once.
    std::vector<Ref<GameObject>> killZones;

    ParticleSystem();

    void Play(bool withChildren = true);
    void Stop(bool withChildren = true, StopBehavior behavior = StopBehavior::StopEmitting);
    void Clear(bool withChildren = true);
    bool isPlaying() const { return m_emitting; }
    bool isEmitting() const { return m_emitting; }
    // Emitting, or still showing particles; withChildren asks the same of child systems.
    bool IsAlive(bool withChildren = true) const;
    // Emits `count` particles at once, whether playing or not.
    void Emit(int count);
    // Advances the simulation by `seconds` (Update calls it with the frame time).
    void Simulate(float seconds);

    int particleCount() const { return static_cast<int>(m_particles.size()); }
    // Copies up to out.size() live particles into `out`; returns how many.
    int GetParticles(std::span<Particle> out) const;
    // Replaces the first `count` live particles by `particles` (count at most particleCount());
    // particles given a remaining lifetime of 0 or less die.
    void SetParticles(std::span<const Particle> particles, int count);
    const std::vector<Particle>& particles() const { return m_particles; }
    // Seconds into the current cycle.
    float time() const { return m_time; }

    // The contacts of the last update with `other`; returns how many were appended.
    int GetCollisionEvents(const GameObject& other, std::vector<ParticleCollisionEvent>& out) const;
    const std::vector<ParticleCollisionEvent>& collisionEvents() const { return m_collisionEvents; }
    // Sizes the particle and contact buffers for maxParticles now, so playing allocates nothing later.
    void ReserveBuffers();

    RendererKind kind() const override { return RendererKind::Particles; }
    Bounds bounds() const override;

    void OnEnable() override;
    void Update() override;

private:
    template <class F>
    void ForEach(bool withChildren, F&& call);
    void EmitOne();
    void Emission(float from, float to);
    void Collide(Particle& p, const glm::vec3& before);
    void DeliverCollisions();
    glm::vec3 ToSimulation(const glm::vec3& world) const;
    glm::vec3 ToWorld(const glm::vec3& simulated) const;

    std::vector<Particle> m_particles;
    std::vector<ParticleCollisionEvent> m_collisionEvents;
    std::vector<GameObject*> m_collidedObjects;
    float m_time = 0.0f;        // seconds into the cycle
    float m_rateCarry = 0.0f;   // fraction of a particle owed by the rate
    bool m_emitting = false;
};

} // namespace kelvane
