/*
 * Releases coins as bursts of pooled particles and turns each touch of the paddle into one coin of
 * the level's count. Register has to run first so that the templates exist; SpawnBurst then takes
 * an emitter from its pool and starts it through OnSpawn, which draws the count and sets the
 * sideways spread. While the particles live, LateUpdate pulls near ones towards the paddle, and
 * OnParticleCollision hands each touch to Pickup, which pays the coin and shows a sparkle. The
 * rule functions get their random draws as arguments, so the same draws give the same answer.
 */
#include "core/Coin.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>

#include "core/GameManager.h"
#include "core/LevelLayout.h"
#include "core/LevelCameras.h"
#include "core/SparkBurst.h"
#include "foundation/AudioController.h"
#include "foundation/PoolManager.h"
#include "foundation/ServiceSlot.h"
#include "platform/objects/GameObject.h"
#include "platform/objects/Log.h"
#include "platform/objects/Random.h"
#include "platform/objects/Runtime.h"
#include "platform/objects/Scene.h"
#include "platform/objects/TagsAndLayers.h"
#include "platform/objects/TemplateLibrary.h"
#include "platform/objects/Time.h"
#include "platform/objects/Transform.h"
#include "progress/Upgrades.h"

namespace kelvane {

namespace {

constexpr glm::quat NO_ROTATION{1.0f, 0.0f, 0.0f, 0.0f};
constexpr const char* PADDLE_TAG = "Paddle";
constexpr glm::vec4 GOLD{1.0f, 0.8f, 0.25f, 1.0f};

const char* BurstName(Coin::CoinBurst burst)
{
    switch (burst) {
    case Coin::CoinBurst::Brick_1HP: return "Brick_1HP";
    case Coin::CoinBurst::Brick_2HP: return "Brick_2HP";
    case Coin::CoinBurst::Brick_3HP: return "Brick_3HP";
    case Coin::CoinBurst::Ball: return "Ball";
    }
    // Reached only by a value outside the enum, which is the case ChooseBurst logs.
    return "?";
}

GameObject* Template(const char* name)
{
    TemplateLibrary& templates = Runtime::Current().templates();
    // Null for a name nobody registered, so callers can skip the effect instead of asking the
    // library for it.
    return templates.IsRegistered(name) ? templates.Get(name) : nullptr;
}

int LayerOf(const char* name)
{
    return Runtime::Current().tagsAndLayers().NameToLayer(name);
}

void PlaySound(GameSound sound)
{
    if (AudioController* audio = AudioController::instance()) {
        audio->Play(sound);
    }
}

// Gold coins: they leap up and out, fall under full gravity and end at the paddle or below the screen.
void BuildCoin(GameObject& root, TemplateLibrary& templates)
{
    // A negative number means the layer is not defined; the object then stays on the layer it has.
    if (const int layer = LayerOf("Coins"); layer >= 0) {
        root.SetLayer(layer);
    }
    root.SetTag("Coin");
    auto& particles = root.AddComponent<ParticleSystem>();
    particles.duration = 0.05f;
    // Nothing is emitted by itself; the coins come from the Emit call in OnSpawn.
    particles.rateOverTime = 0.0f;
    particles.simulationSpace = ParticleSystem::SimulationSpace::World;
    particles.shape = ParticleSystem::Shape::Cone;
    particles.shapeAngle = 35.0f;
    particles.shapeRadius = 0.05f;
    particles.startSpeed = {3.5f, 6.0f};
    // An upper limit for a coin that meets neither the paddle nor the particle destroyer.
    particles.startLifetime = 12.0f;
    particles.startSize = 0.32f;
    particles.startColor = MinMaxColor(GOLD, glm::vec4(1.0f, 0.68f, 0.15f, 1.0f));
    particles.gravityModifier = 1.0f;
    particles.maxParticles = Coin::MAX_PARTICLES;
    // Lets the sideways force that OnSpawn computes for each burst act on the coins.
    particles.forceOverLifetimeEnabled = true;
    particles.collisionEnabled = true;
    const int paddle = LayerOf("Paddle");
    // A bit mask with one bit per layer: layer 8 gives 1 << 8 = 256. Without a paddle layer the
    // mask is 0, so coins collide with nothing and none can be picked up.
    particles.collidesWith = paddle >= 0 ? (1u << static_cast<unsigned>(paddle)) : 0u;
    particles.bounce = 0.0f;
    particles.lifetimeLoss = 1.0f; // a coin ends at its first touch of the paddle
    particles.ownMaterial.texture = "shape:Circle";
    particles.SetSortingLayerName("Effects");
    particles.sortingOrder = 5;
    Coin& coin = root.AddComponent<Coin>();
    // Looked up while the coin template is being built, so the sparkle must be registered by then.
    coin.pickupParticlesTemplate = templates.Get(Coin::PICKUP_PARTICLES_TEMPLATE)->ref();
}

ParticleSystem& AddBurst(GameObject& object, int count, MinMax speed, MinMax lifetime, MinMax size, glm::vec4 color)
{
    return AddSparkBurst(object, count, speed, lifetime, size, color, "Effects", 6);
}

// A small golden sparkle where a coin meets the paddle.
void BuildPickupParticles(GameObject& root) { AddBurst(root, 8, {1.5f, 3.0f}, {0.2f, 0.35f}, {0.1f, 0.2f}, GOLD); }

// The flash of a ball bursting into coins.
void BuildBallExplodesParticles(GameObject& root)
{
    AddBurst(root, 16, {2.0f, 4.5f}, {0.3f, 0.5f}, {0.15f, 0.3f}, GOLD);
    GameObject& flash = root.scene()->CreateObject("Flash", &root.transform());
    // A single particle with no speed, so the flash stays in place and only grows while the sparks
    // fly out of it.
    ParticleSystem& bloom = AddBurst(flash, 1, 0.0f, 0.25f, 1.4f, glm::vec4(1.0f, 0.95f, 0.7f, 1.0f));
    bloom.sizeAtStart = 0.5f;
    bloom.sizeAtEnd = 1.2f;
}

} // namespace

// ---- the rules ----

Coin::CoinBurst Coin::BurstForHealth(int initialHealth)
{
    // Zero or a negative number of lives counts as one.
    if (initialHealth <= 1) {
        return CoinBurst::Brick_1HP;
    }
    return initialHealth == 2 ? CoinBurst::Brick_2HP : CoinBurst::Brick_3HP;
}

// With even draws a brick's burst is high in 5% of cases, medium in 95% x 20% = 19% and low in the
// other 76%. For a two-life brick, a = 50 and b = 12 give medium, 3 to 5 coins. A ball's range is
// fixed and ignores both draws.
Coin::Range Coin::ChooseBurst(CoinBurst burst, float a, float b)
{
    const BurstChance* table = nullptr;
    switch (burst) {
    case CoinBurst::Ball: return BURST_BALL;
    case CoinBurst::Brick_1HP: table = &BURST_BRICK_1_HP; break;
    case CoinBurst::Brick_2HP: table = &BURST_BRICK_2_HP; break;
    case CoinBurst::Brick_3HP: table = &BURST_BRICK_3_HP; break;
    }
    // Still null when the value is outside the enum; the range {0, 0} then makes OnSpawn ask for
    // no coins.
    if (!table) {
        Log::Error(std::string("[SetBursts] Unknown burst: ") + BurstName(burst));
        return {0, 0};
    }
    if (a <= BURST_HIGH_CHANCE_PERCENT) {
        return table->high;
    }
    return b <= BURST_MEDIUM_CHANCE_PERCENT ? table->medium : table->low;
}

// A bonus of 0.4 lifts the limit to 25 x 1.4 = 35, and from a bonus of 3 on every roll passes.
bool Coin::ReleasesCoins(float roll, float dropRateBonus) { return roll <= SPAWN_CHANCE_PERCENT * (1.0f + dropRateBonus); }

// A constant force of room x g / d moves a coin across the whole room in the time a fall from rest
// takes to cover d. Example: size 0.32, speed 6, position (3, 4), screen x from -5 to 5 and yMin
// -8. The room is 1.84 to the right and 7.84 to the left, the drop 11.84, so f = 9.81 / 19.34 =
// 0.507 and the range is about -3.98 to 0.93.
MinMax Coin::SidewaysForce(const glm::vec3& position, float startSize, float maxStartSpeed, float xMin, float xMax,
                           float yMin)
{
    const float half = startSize * 0.5f;
    // Held at zero, so an emitter at or beyond an edge gets no push towards that edge and the
    // range keeps its lower end at or below zero.
    const float roomRight = std::max(0.0f, xMax - half - position.x);
    const float roomLeft = std::max(0.0f, position.x - (xMin + half));
    const float drop = std::max(0.0f, position.y - (yMin + half));
    // The added 1.5 keeps the divisor above zero even when there is no drop left and no start
    // speed.
    const float f = GRAVITY_ABS / (drop + maxStartSpeed + 1.5f);
    return {-std::min(roomLeft, COIN_SPAWN_MAX_DISTANCE_TO_TRAVEL_HORIZONTALLY) * f,
            std::min(roomRight, COIN_SPAWN_MAX_DISTANCE_TO_TRAVEL_HORIZONTALLY) * f};
}

// ---- the emitter ----

void Coin::RemapReferences(const CloneMap& map) { pickupParticlesTemplate = map.Map(pickupParticlesTemplate); }

void Coin::Awake()
{
    // Stays null on an object without a particle system; the methods that use it check for that
    // and do nothing.
    m_particles = gameObject().GetComponent<ParticleSystem>();
    // Room for 20 events up front; clear() keeps this capacity, so it is reused from one collision
    // call to the next.
    m_collisionEvents.reserve(MAX_PARTICLES * 2);
    // The magnet's area grows by a fifth of the full circle per level of its upgrade.
    m_coinMagnetRadius = Upgrades::GetValueWithUpgrades_AreaSkill(MAGNET_MAX_RADIUS, UpgradeTypes::CoinMagnet);
}

void Coin::TakeParticleDestroyer()
{
    // Pool copies may wake before the level's field is built, so the destroyer is taken at each start.
    if (!m_particles || !m_particles->killZones.empty() || !LevelLayout::IsInstanced()) {
        return;
    }
    if (GameObject* destroyer = LevelLayout::instance()->particleDestroyer()) {
        m_particles->killZones = {destroyer->ref()};
    }
}

void Coin::OnSpawn(CoinBurst burst)
{
    if (!m_particles) {
        return;
    }
    TakeParticleDestroyer();
    Random& rng = random();
    const float a = rng.Range(0.0f, 100.0f);
    // A ball's burst needs no second draw, so none is taken from the random sequence.
    const float b = burst == CoinBurst::Ball ? 100.0f : rng.Range(0.0f, 100.0f);
    const Range range = ChooseBurst(burst, a, b);
    // The range includes its maximum, hence the + 1 for an exclusive upper bound: {3, 5} asks for
    // Range(3, 6). Equal ends need no draw.
    const int count = range.max > range.min ? rng.Range(range.min, range.max + 1) : range.min;
    const LevelCameras::ScreenMeasures screen = LevelCameras::Measures();
    // One force range serves the whole burst, so it is worked out for the largest and fastest
    // coin. It starts from the emitter's position, which must be set before this call.
    m_particles->forceX = SidewaysForce(transform().position(), m_particles->startSize.max, m_particles->startSpeed.max,
                                        screen.xMin, screen.xMax, screen.yMin);
    m_particles->forceY = 0.0f;
    m_particles->Emit(count);
    PlaySound(GameSound::CoinSpawn);
    if (GameManager* manager = GameManager::instance()) {
        // Reports the particles the emitter holds after Emit, where MAX_PARTICLES is the limit,
        // and not the number asked for.
        manager->AddCoinsSpawned(m_particles->particleCount());
    }
}

void Coin::OnParticleCollision(GameObject& other)
{
    if (!m_particles || !other.CompareTag(PADDLE_TAG)) {
        return;
    }
    m_collisionEvents.clear();
    m_particles->GetCollisionEvents(other, m_collisionEvents);
    // One pickup per event, so two coins landing in the same step pay two coins.
    for (const ParticleCollisionEvent& event : m_collisionEvents) {
        Pickup(event.intersection);
    }
}

void Coin::Pickup(const glm::vec3& point)
{
    PlaySound(GameSound::CoinPickup);
    if (GameManager* manager = GameManager::instance()) {
        manager->SetCoins(manager->coins() + 1);
    }
    if (GameObject* effect = pickupParticlesTemplate.get(); effect && PoolManager::IsInstanced()) {
        PoolManager& pools = *PoolManager::instance();
        // The sparkle is shown only if its pool was made beforehand. The coin is already paid at
        // this point, so a missing pool costs nothing but the effect.
        if (pools.FindPool(*effect)) {
            pools.GetInstance(*effect, glm::vec3(point.x, point.y, point.z + EFFECTS_DEPTH), NO_ROTATION);
        }
    }
}

void Coin::LateUpdate()
{
    // Without the magnet upgrade the radius is 0 and the coins just fall.
    if (m_coinMagnetRadius <= 0.0f || !m_particles || m_particles->particleCount() == 0) {
        return;
    }
    // The tag search is repeated only while the reference is empty, such as on the first frame or
    // after the paddle object is gone.
    if (!m_paddle) {
        if (GameObject* found = gameObject().scene()->FindWithTag(PADDLE_TAG)) {
            m_paddle = found->ref();
        }
    }
    const GameObject* paddle = m_paddle.get();
    if (!paddle) {
        return;
    }
    const glm::vec3 target = paddle->transform().position();
    // The longest move in this frame: at 60 frames per second 5.5 / 60, about 0.09 units.
    const float step = MAGNET_SPEED * time().deltaTime();
    const int count = m_particles->GetParticles(m_buffer);
    for (int i = 0; i < count; ++i) {
        Particle& p = m_buffer[static_cast<std::size_t>(i)];
        // The pull works in x and y only, so depth neither counts in the distance nor changes.
        const glm::vec3 to(target.x - p.position.x, target.y - p.position.y, 0.0f);
        const float distance = glm::length(to);
        if (distance > m_coinMagnetRadius) {
            continue;
        }
        // Drops the speed built up by the burst and gravity, which would otherwise add to the
        // pull. A coin that leaves the radius again falls from rest.
        p.velocity = glm::vec3(0.0f);
        // Never past the target.
        if (distance <= step) {
            p.position.x = target.x;
            p.position.y = target.y;
        } else {
            // Here the distance is greater than the step, so the division is never by zero. With a
            // step of 0.1 and a distance of 2 the coin covers 5% of the way.
            p.position += to * (step / distance);
        }
    }
    // The loop changes a copy in the buffer; the particles move only once it is written back.
    m_particles->SetParticles(m_buffer, count);
}

// ---- pools ----

void Coin::CreatePools(TemplateLibrary& templates)
{
    // The pool manager must already exist here; the spawning methods below check for it
    // themselves.
    PoolManager& pools = *PoolManager::instance();
    const std::pair<const char*, int> wanted[] = {{TEMPLATE, SPAWN_PARTICLES_POOL_SIZE},
                                                  {PICKUP_PARTICLES_TEMPLATE, PICKUP_PARTICLES_POOL_SIZE},
                                                  {BALL_EXPLODES_PARTICLES_TEMPLATE, BALL_EXPLODES_PARTICLES_POOL_SIZE}};
    for (const auto& [name, size] : wanted) {
        if (templates.IsRegistered(name)) {
            if (GameObject* prototype = templates.Get(name)) {
                pools.CreatePoolIfNotExists<ParticleSystemPool>(*prototype, size);
            }
        }
    }
}

Coin* Coin::SpawnBurst(const glm::vec3& position, CoinBurst burst)
{
    GameObject* prototype = Template(TEMPLATE);
    if (!prototype || !PoolManager::IsInstanced()) {
        return nullptr;
    }
    PoolManager& pools = *PoolManager::instance();
    // Makes the pool on first use, so a burst also works when CreatePools has not run.
    pools.CreatePoolIfNotExists<ParticleSystemPool>(*prototype, SPAWN_PARTICLES_POOL_SIZE);
    // The emitter is put at depth 0, whatever depth the caller's position has.
    GameObject* emitter = pools.GetInstance(*prototype, glm::vec3(position.x, position.y, 0.0f), NO_ROTATION);
    Coin* coin = emitter ? emitter->GetComponent<Coin>() : nullptr;
    if (coin) {
        // Must follow the placement above, because the sideways force depends on where the emitter
        // stands.
        coin->OnSpawn(burst);
    }
    return coin;
}

void Coin::SpawnBallBurst(const glm::vec3& position)
{
    SpawnBurst(position, CoinBurst::Ball);
    GameObject* flash = Template(BALL_EXPLODES_PARTICLES_TEMPLATE);
    if (flash && PoolManager::IsInstanced()) {
        PoolManager& pools = *PoolManager::instance();
        pools.CreatePoolIfNotExists<ParticleSystemPool>(*flash, BALL_EXPLODES_PARTICLES_POOL_SIZE);
        pools.GetInstance(*flash, glm::vec3(position.x, position.y, position.z + EFFECTS_DEPTH), NO_ROTATION);
    }
}

bool Coin::HasCoinsInFlight()
{
    GameObject* prototype = Template(TEMPLATE);
    if (!prototype || !PoolManager::IsInstanced()) {
        return false;
    }
    // The cast gives null both when there is no pool and when the pool is of another kind; either
    // way no coins are in flight.
    const auto* pool = dynamic_cast<const ParticleSystemPool*>(PoolManager::instance()->FindPool(*prototype));
    return pool && pool->IsInUse();
}

void Coin::Register(TemplateLibrary& templates)
{
    templates.Register(PICKUP_PARTICLES_TEMPLATE, BuildPickupParticles);
    templates.Register(BALL_EXPLODES_PARTICLES_TEMPLATE, BuildBallExplodesParticles);
    // The builder keeps a reference to the library, which must therefore live as long as the
    // builder can be called.
    templates.Register(TEMPLATE, [&templates](GameObject& root) { BuildCoin(root, templates); });
}

} // namespace kelvane
