#pragma once
#include <array>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "platform/objects/Component.h"
#include "platform/objects/Ref.h"
#include "play/BallRules.h"

namespace kelvane {

class Aimer;
class Light;
class SpriteRenderer;
class Brick;
class Paddle;
class Rigidbody;
class SphereCollider;
class TrailMesh;
class Transform;

// One ball in play: a pooled object with a simulated body and a circle collider. It either rests on the
// paddle (kinematic, riding along, showing its aimer) or moves at the one common speed of the ball
// controller, keeping itself free of crawls and stops, bouncing off the paddle by where it meets it,
// and reporting bricks, walls and its own loss.
class Ball : public Cloneable<Ball> {
public:
    static constexpr const char* TAG = "Ball";

    enum class ModeType : int { Default = 0, Fireball = 1, Energyball = 2 };
    static constexpr int ModeTypeSize = 3;
    static constexpr int ModeTypeIndexMax = ModeTypeSize - 1;

    // Scale (x of the renderer's local scale) from which a ball is giant, and up to which it is tiny.
    static constexpr float GIANT_SCALE = 1.5f;
    static constexpr float TINY_SCALE = 0.75f;
    static constexpr int HIT_WALL_PARTICLES_POOL_SIZE = 15;
    static constexpr int HIGH_SPEED_HIT_PADDLE_PARTICLES_POOL_SIZE = 5;

    // The ribbon of one mode, and the lifetime it has at the Normal start speed.
    struct Trail {
        Ref<TrailMesh> ribbon;
        float m_startLifetime = 0.0f; // seconds, read at creation
    };
    // The look of one mode.
    struct BallMode {
        glm::vec4 color{1.0f};       // tint of the ball's glow
        Ref<GameObject> container;   // decoration shown only in this mode
        Trail trail;
        ModeType type = ModeType::Default;
    };

    // ---- configuration ----
    std::array<BallMode, ModeTypeSize> ballModes;
    int configuredModeCount = ModeTypeSize; // modes the template set up; checked at creation
    Ref<GameObject> highSpeedHitPaddleParticlesTemplate;
    Ref<GameObject> hitWallParticlesTemplate; // optional
    Ref<GameObject> spawnParticlesTemplate;
    static constexpr float DEFAULT_SPAWN_EFFECT_DURATION = 0.6f; // seconds
    // Seconds of the spawn animation when the spawn effect has no particle system; otherwise that
    // system's main duration sets it.
    float spawnEffectDuration = DEFAULT_SPAWN_EFFECT_DURATION;
    Transform* rendererTransform = nullptr;
    SpriteRenderer* coreRenderer = nullptr; // the ball itself
    SpriteRenderer* glowRenderer = nullptr; // the halo around it
    Ref<Aimer> aimer;
    // Optional point light going with the ball, in the mode's colour; it shows while the ball does.
    Light* lightContainer = nullptr;
    float lightPositionZ = -0.667f; // depth before the play plane, times the level's smallest brick scale
    bool multiplyLightRangeByBrickScale = true;

    void RemapReferences(const CloneMap& map) override;
    void Awake() override;
    void FixedUpdate() override;
    void OnCollisionEnter(const Collision& collision) override;
    void OnTriggerEnter(Collider& other) override;

    // ---- start and end ----
    // A fresh ball for a new life, taken from the pool at the paddle's ball spawn position.
    void Start_NewBall(Paddle& paddle);
    // A clone of a moving ball.
    void Start_MovingBall(glm::vec3 velocity, glm::vec3 angularVelocity);
    // A clone of a ball resting on the paddle.
    void Start_AttachedBall(Paddle& paddle);
    void ReturnToPool();
    // Once per level, on the template: the hit effects' particle pools (each effect plays when taken and
    // comes back by itself once finished).
    void CreatePools();

    // ---- launch ----
    // Called by the paddle: takes the aimer's direction; the ball leaves at the next physics step.
    void Shoot();
    bool isAiming() const;

    // ---- queries ----
    Rigidbody* GetRigidBody() const { return m_body; }
    float GetRadius() const { return m_cacheRadius; }
    // Collider radius times the object's own scale: read on the template before any ball exists.
    float GetDummyRadius() const;
    bool isActive() const;
    bool IsSpawning() const { return m_isSpawning; }
    bool IsStuck() const;
    bool IsCaughtByMagneticPaddle() const { return m_caughtByMagneticPaddle; }
    void Freeze();
    void UpdateLastNormalActivityTime();
    float lastNormalActivityTime() const { return m_lastNormalActivityTime; }
    void CopyLastNormalActivityTime(const Ball& source);
    void ChangeDirection(float maxChange);
    // Sets the look's scale; the collider follows at the next physics step unless forced now.
    void SetScale(glm::vec3 scale, bool forceInstantColliderRadiusRecalculation);
    glm::vec3 GetScale() const;
    glm::vec3 GetDefaultScale() const { return m_defaultScale; }
    bool IsGiantBall() const { return GetScale().x >= GIANT_SCALE; }
    bool IsTinyBall() const { return GetScale().x <= TINY_SCALE; }
    void SetMode(ModeType modeType);
    ModeType GetMode() const { return m_ballMode ? m_ballMode->type : ModeType::Default; }
    void CopyMode(const Ball& source);
    bool isFireball() const { return GetMode() == ModeType::Fireball; }
    bool isEnergyball() const { return GetMode() == ModeType::Energyball; }
    bool isTrailPlaying() const { return m_isTrailPlaying; }
    int stepsStill() const { return m_still.stepsStill; }

private:
    class Traveller;
    void CommonStart();
    void RefreshRadiusAndBoundaries();
    void Reset();
    void Launch();
    void KeepSpeed();
    void DetectStuck();
    void HitBrick(Brick& brick, glm::vec3 point);
    void OnHitWall(const Collider& wall, glm::vec3 point, glm::vec3 normal);
    void OnHitPaddle(Paddle& paddle, glm::vec3 point);
    void AttachToMagnetizedPaddle(Paddle& paddle);
    void PlayTrail();
    void StopTrail();
    void SetRendererVisible(bool visible);
    void ApplyModeLook();
    float Now() const;
    static Sequence SpawnAnimation(Ref<Ball> self, float duration);

    Rigidbody* m_body = nullptr;
    SphereCollider* m_collider = nullptr;

    float m_cacheRadius = 0.0f;        // world units
    float m_cacheBoundaryYMin = 0.0f;  // the lost line
    BallRules::PlayArea m_area;        // side boundaries and the top line of the ball area
    bool m_pendingShoot = false;
    glm::vec3 m_pendingShootDirection{0.0f, 1.0f, 0.0f};
    float m_lastNormalActivityTime = 0.0f; // seconds of game time; 0 = none recorded
    bool m_caughtByMagneticPaddle = false;
    bool m_recalculateColliderPending = false;
    float m_defaultColliderRadius = 0.0f;
    glm::vec3 m_defaultScale{1.0f};
    BallMode* m_ballMode = nullptr;
    bool m_isTrailPlaying = false;
    bool m_isSpawning = false;
    BallRules::StillCounter m_still;
    Ref<GameObject> m_spawnEffect;
    float m_lightRange = 0.0f; // the light's configured range, read at creation
};

} // namespace kelvane
