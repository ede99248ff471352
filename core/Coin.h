#pragma once
#include <array>
#include <vector>

#include <glm/vec3.hpp>

#include "platform/objects/Component.h"
#include "platform/render/ParticleSystem.h"
#include "platform/objects/Ref.h"

namespace kelvane {

class TemplateLibrary;

// One coin emitter: a pooled particle system whose burst of coin particles flies out, falls, is pulled
// to the paddle by the coin magnet upgrade, counts as picked up at its first touch of the paddle (the
// particle ends there, so a coin is never counted twice) and vanishes in the particle destroyer below
// the screen. Bricks release coins by chance when destroyed; balls burst into coins at a clear.
//
// Template layout: the object carries the ParticleSystem (world space, colliding with the paddle's
// layer, each hit ending the particle) and this component.
class Coin : public Cloneable<Coin> {
public:
    enum class CoinBurst : int { Brick_1HP = 0, Brick_2HP = 1, Brick_3HP = 2, Ball = 3 };

    // A count drawn between min and max, both included.
    struct Range {
        int min = 1;
        int max = 1;
    };
    struct BurstChance {
        Range low;
        Range medium;
        Range high;
    };

    static constexpr float SPAWN_CHANCE_PERCENT = 25.0f;
    static constexpr float BURST_HIGH_CHANCE_PERCENT = 5.0f;
    static constexpr float BURST_MEDIUM_CHANCE_PERCENT = 20.0f;
    static constexpr float COIN_SPAWN_MAX_DISTANCE_TO_TRAVEL_HORIZONTALLY = 10.0f; // world units
    static constexpr int SPAWN_PARTICLES_POOL_SIZE = 25;
    static constexpr int PICKUP_PARTICLES_POOL_SIZE = 30;
    static constexpr int BALL_EXPLODES_PARTICLES_POOL_SIZE = 6;
    static constexpr float GRAVITY_ABS = 9.81f;
    static constexpr int BURST_BALL_MIN = 5;
    static constexpr int BURST_BALL_MAX = 10;
    static constexpr int MAX_PARTICLES = 10;
    static constexpr float MAGNET_SPEED = 5.5f;       // world units per second of game time
    static constexpr float MAGNET_MAX_RADIUS = 4.5f;  // world units, at the top upgrade level
    // Effects are drawn this far in front of the play plane (world units, towards the camera).
    static constexpr float EFFECTS_DEPTH = -1.0f;

    static constexpr BurstChance BURST_BRICK_1_HP{{1, 1}, {2, 4}, {3, 5}};
    static constexpr BurstChance BURST_BRICK_2_HP{{1, 2}, {3, 5}, {4, 6}};
    static constexpr BurstChance BURST_BRICK_3_HP{{1, 3}, {4, 6}, {5, 7}};
    static constexpr Range BURST_BALL{BURST_BALL_MIN, BURST_BALL_MAX};

    static constexpr const char* TEMPLATE = "Coin";
    static constexpr const char* PICKUP_PARTICLES_TEMPLATE = "CoinPickupParticles";
    static constexpr const char* BALL_EXPLODES_PARTICLES_TEMPLATE = "BallExplodesCoinsParticles";

    // ---- the rules, with the draws given ----
    // The burst of a brick with that many lives at spawn (1, 2, or 3 and more).
    static CoinBurst BurstForHealth(int initialHealth);
    // `a` and `b` are draws in 0..100: a <= 5 high; else b <= 20 medium; else low.
    static Range ChooseBurst(CoinBurst burst, float a, float b);
    // A destroyed brick releases coins when the draw `roll` (0..100) is at or below 25 x (1 + bonus), the
    // bonus being the coin drop upgrade's (level x 0.2).
    static bool ReleasesCoins(float roll, float dropRateBonus);
    // The sideways force range (x units per second squared) that keeps a coin of that start size, born
    // at `position`, inside the screen until it has fallen out of it below.
    static MinMax SidewaysForce(const glm::vec3& position, float startSize, float maxStartSpeed, float xMin, float xMax,
                                float yMin);

    // ---- the game's use ----
    Ref<GameObject> pickupParticlesTemplate;

    void RemapReferences(const CloneMap& map) override;
    void Awake() override;
    void LateUpdate() override;
    void OnParticleCollision(GameObject& other) override;

    // Starts an emitter just taken from the pool: its burst, the spread, the sound, the count.
    void OnSpawn(CoinBurst burst);
    float coinMagnetRadius() const { return m_coinMagnetRadius; }
    void SetCoinMagnetRadius(float radius) { m_coinMagnetRadius = radius; }

    // Level start: the pools of emitters and effects (each only once).
    static void CreatePools(TemplateLibrary& templates);
    // A pooled emitter at `position` started with `burst`; null when there is no pool.
    static Coin* SpawnBurst(const glm::vec3& position, CoinBurst burst);
    // A ball turning into coins: its burst and the flash where it was.
    static void SpawnBallBurst(const glm::vec3& position);
    // Some emitter of the pool still shows coins.
    static bool HasCoinsInFlight();
    // Registers the coin emitter and its effects with the templates (once per run).
    static void Register(TemplateLibrary& templates);

private:
    void Pickup(const glm::vec3& point);
    void TakeParticleDestroyer();

    ParticleSystem* m_particles = nullptr;
    Ref<GameObject> m_paddle; // what the magnet pulls towards, found by its tag
    float m_coinMagnetRadius = 0.0f; // world units; 0 without the upgrade
    std::vector<ParticleCollisionEvent> m_collisionEvents;
    std::array<Particle, MAX_PARTICLES> m_buffer{};
};

} // namespace kelvane
