#pragma once
#include <array>
#include <map>
#include <memory>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "progress/LevelData.h"
#include "foundation/Singleton.h"
#include "platform/objects/Ref.h"
#include "platform/text/TextGradient.h"
#include "play/PowerUp.h"
#include "play/PowerUpTimer.h"

namespace kelvane {

class Paddle;

// The scene's power-ups: whether a destroyed brick drops one and which, the list of falling items, and
// what a caught one does to the balls, the paddle and the level, with its sound, caption and particles.
// One per play scene.
//
// It also keeps the timer icons of the timed and counted effects (allocated, arranged in a row and
// expired here) and pools the laser beams. The caption is the in-level interface's floating power-up text.
class PowerUpController : public Singleton<PowerUpController> {
public:
    using Type = PowerUp::Type;
    using SpawnRestriction = LevelData::Level::PowerUpsSpawnRestriction;

    static constexpr int TIMER_POOL_SIZE = 3;
    static constexpr float TIMERS_SEPARATION_X = 1.25f;
    static constexpr float TIMERS_MARGIN_X = 0.8f;     // world units from the left edge of the screen
    static constexpr float TIMERS_MARGIN_TOP = 2.8f;   // world units below its top edge
    static constexpr float TIMERS_POSITION_Z = -1.2f;  // in front of the field
    static constexpr int SPAWN_TRIES_MAX = 10;
    static constexpr float SPAWN_CHANCE_PERCENT = 2.0f;
    static constexpr float SPAWN_POSITION_Z = -1.05f;
    static constexpr int PICKUP_EFFECT_POOL_SIZE = 3;
    static constexpr int POWER_UP_POOL_SIZE = 2;
    static constexpr int LASER_BEAM_POOL_SIZE = 12;

    // One entry of the random pick: a power-up template (a type listed twice is picked twice as often).
    struct PowerUpTemplate {
        Ref<GameObject> templateObject;
        // Cached at set-up.
        PowerUp* powerUp = nullptr;
        Type type = Type::NONE;
    };

    // The random draws of a drop (the run's generator; tests script them).
    class Draws {
    public:
        virtual ~Draws() = default;
        // Uniform in [0, 100].
        virtual float Percent();
        // Uniform in [0, count).
        virtual int Pick(int count);
        // One chance in two.
        virtual bool CoinFlip();
    };

    // What the type table asks of the play, gathered for one question.
    struct SpawnState {
        int spawnedBalls = 0;
        bool firstBallGiant = false;
        bool firstBallTiny = false;
        int speedRate = 1;
        bool paddleCanBeExpanded = true;
        bool paddleCanBeShrinked = false;
        bool showingInvisibleBricks = false;
        bool hasInvisibleSpawnedBricks = false;
        std::array<int, PowerUp::TYPE_SIZE> falling{}; // items of each type falling now
    };
    // May a power-up of `type` drop now: the table of every type over that state (random energy balls
    // ask `draws` for their coin flip).
    static bool CanSpawn(Type type, bool isRandomSpawn, const SpawnState& state, Draws& draws);

    // ---- scene data ----
    std::vector<PowerUpTemplate> templates;
    Ref<GameObject> pickupEffectBlue;
    Ref<GameObject> pickupEffectRed;
    glm::vec4 scoreColorBlue{0.3f, 0.75f, 1.0f, 1.0f};
    glm::vec4 scoreColorRed{1.0f, 0.35f, 0.35f, 1.0f};
    std::shared_ptr<Draws> draws = std::make_shared<Draws>();
    Ref<GameObject> timersContainer;
    Ref<GameObject> timerTemplate;
    std::vector<PowerUpTimer::Configuration> timersConfiguration;
    Ref<GameObject> laserBeamTemplate;

    void Awake() override;

    // ---- drops (bricks, through the game manager) ----
    // A random drop for a destroyed brick without a fixed power-up; true when one fell.
    bool SpawnChance(const glm::vec3& position, const glm::vec3& ballContactPosition);
    // A brick's fixed power-up; true when it fell.
    bool Spawn(Type type, const glm::vec3& position, const glm::vec3& ballContactPosition);
    bool IsRandomSpawningEnabled() const;
    int GetPowerUpsCurrentlySpawned(Type type) const;
    bool IsPowerUpCurrentlySpawned(Type type) const { return GetPowerUpsCurrentlySpawned(type) > 0; }
    const std::vector<PowerUp*>& spawnedPowerUps() const { return m_spawnedPowerUps; }
    // The state the type table reads now.
    SpawnState CurrentSpawnState() const;
    SpawnRestriction spawnRestriction() const { return m_spawnRestriction; }
    void SetSpawnRestriction(SpawnRestriction restriction) { m_spawnRestriction = restriction; }

    // ---- set-up ----
    // The game manager at level start: pickup particles, power-up copies.
    void CreatePools();
    // Runs the set-up now if it has not run yet (the power-ups menu reads the templates early).
    void MakeSureItsAwake();
    // The template entry of a type, or null.
    const PowerUpTemplate* GetTemplate(Type type) const;

    // ---- called by PowerUp ----
    // The catch: sound, caption and particles, the effect, the timers, then back to the pool. Nothing
    // once the game is over.
    void ActivatePowerUp(PowerUp& powerUp, Paddle& paddle);
    void OnPickupPowerUp(PowerUp& powerUp, const glm::vec3& position, const glm::vec3& scale);
    void OnActivatePowerUp(PowerUp& powerUp);
    void OnDespawn(PowerUp& powerUp);
    // The caption gradient of a pickup colour: white at the top, the colour below.
    const std::shared_ptr<TextGradientPreset>& GetVertexGradient(PowerUp::PickupEffectColor color) const;

    // ---- timers ----
    // A timed (seconds) or counted (uses) power-up starts; a running timer of the type starts over.
    void StartTimer(Type type, float time);
    // The paddle: a magnet catch or a laser shot left `value`.
    void UpdateAmmoTimer(Type type, int value);
    // Called by a timer that ran out: what ends with it.
    void OnPowerUpTimeExpires(Type type);
    // The last ball is lost: every timer hides, nothing expires.
    void StopTimers();
    // Game over: the countdowns stand still and the icons stay.
    void FreezeTimers();
    // Shown timers in a row, in list order.
    void ArrangeTimers();
    const std::vector<PowerUpTimer*>& timers() const { return m_timers; }
    PowerUpTimer* GetRunningTimer(Type type) const;
    const PowerUpTimer::Configuration* GetTimerConfiguration(Type type) const;

    // ---- laser beams ----
    // World y above which a beam has left the screen: 0 until the first beam wakes, then kept for the scene.
    float laserBeamOffscreenY() const { return m_laserBeamOffscreenY; }
    void SetLaserBeamOffscreenY(float y) { m_laserBeamOffscreenY = y; }

private:
    void SetUp();
    void SpawnPowerUp(const PowerUpTemplate& entry, const glm::vec3& position);
    // The effects by what they act on; the paddle's and the timers' go through their interfaces.
    void ApplyEffect(PowerUp& powerUp, Paddle& paddle);
    void ApplyPaddleEffect(Type type, const PowerUp& powerUp, Paddle& paddle);
    bool ApplyBallEffect(Type type);
    void ApplyLevelEffect(Type type);

    SpawnRestriction m_spawnRestriction = SpawnRestriction::None;
    std::vector<PowerUp*> m_spawnedPowerUps; // falling now, in spawn order
    std::map<Type, std::size_t> m_powerUpDictionary; // type -> index into templates
    glm::quat m_pickupEffectRotation{1.0f, 0.0f, 0.0f, 0.0f};
    std::shared_ptr<TextGradientPreset> m_gradientBlue = std::make_shared<TextGradientPreset>();
    std::shared_ptr<TextGradientPreset> m_gradientRed = std::make_shared<TextGradientPreset>();
    bool m_isAwake = false;
    std::vector<PowerUpTimer*> m_timers; // in creation order
    float m_laserBeamOffscreenY = 0.0f;   // world units
    PowerUpTimer* AllocateNewTimer();
};

} // namespace kelvane
