#pragma once
#include <string>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "platform/objects/Component.h"
#include "platform/objects/Ref.h"
#include "platform/objects/SequenceScheduler.h"
#include "play/PaddleMotion.h"

namespace kelvane {

class Aimer;
class Ball;
class CapsuleCollider;
class ParticleSystem;
class Rigidbody;
class SpriteRenderer;

enum class PaddleType : int { Null = 0, Center = 1, LeftCorner = 2, RightCorner = 3 };

// The player's paddle at the bottom of the field: a kinematic body with a horizontal capsule, a centre
// piece and two corner pieces. Input read in a frame (touch, mouse, keys, gamepad) is latched and moves
// the paddle at the next physics step, within the field and never pushing a resting ball out of it.
// Balls rest on it, ride along, aim and leave when the player lets go.
class Paddle : public Cloneable<Paddle> {
public:
    static constexpr const char* TAG = "Paddle";
    static constexpr float MAX_TOUCH_MOVEMENT_PER_SECOND = 45.0f; // world units per second
    static constexpr int ON_HIT_NORMAL_BALL_VIBRATION_MILISECONDS = 15;
    static constexpr int ON_HIT_HIGHSPEED_BALL_VIBRATION_MILISECONDS = 30;
    static constexpr int ON_HIT_VIBRATION_AMPLITUDE = 255;
    static constexpr const char* Axis_Horizontal = "Horizontal";
    static constexpr const char* Button_Fire1 = "Fire1";

    // Flags of the lasting paddle power-ups.
    enum class PowerUps : int { None = 0, Magnet = 1, Laser = 2 };
    enum class BounceTaskState : int { Idle = 0, Begin = 1, Restore = 2 };
    enum class GlowTaskState : int { Idle = 0, GlowIn = 1, Waiting = 2, GlowOut = 3 };

    // x-scale of the centre piece: the variable part of the width. The default width is the minimum,
    // where the centre is hidden and only the corners show.
    static constexpr float CENTER_WIDTH_MINIMUM = 0.01f;
    static constexpr float CENTER_WIDTH_MAXIMUM = 2.02f;
    static constexpr float MINIMUM_WIDTH_CHANGE = 0.02f;
    static constexpr float DEFAULT_WIDTH_TASK_DURATION = 0.5f; // seconds of game time
    static constexpr float BOUNCE_TASK_DURATION = 0.12f;       // seconds of game time, each half
    static constexpr float BOUNCE_TASK_AMOUNT = 0.35f;         // world units below the default height
    static constexpr float CANON_MOVE_DURATION = 0.4f;         // seconds of game time, each stage
    static constexpr float LASER_FIRE_INTERVAL = 0.25f;        // seconds between shots before upgrades
    static constexpr float LASER_RECOIL_TIME = 0.05f;          // seconds
    static constexpr float LASER_RETURN_TIME = 0.2f;           // seconds
    static constexpr float BARREL_ROTATION_SPEED = 270.0f;     // degrees per second
    static constexpr float LASER_BEAM_SPAWN_OFFSET_Y = 1.5f;   // world units above the cannon

    // One laser cannon: a container that slides out of the paddle and a barrel that slides out of it.
    // The pose at creation is the retracted one; out, both stand at local y = 0.
    struct LaserCanon {
        Ref<GameObject> container;
        Ref<GameObject> barrel;
        Ref<GameObject> shotFireParticles;
        // Recorded when the paddle wakes.
        glm::vec3 defaultContainerPosition{0.0f};
        glm::quat defaultContainerRotation{1.0f, 0.0f, 0.0f, 0.0f};
        glm::vec3 defaultBarrelPosition{0.0f};
    };

    // A renderer whose colour switches with laser mode.
    struct ConditionalColor {
        Ref<GameObject> target; // carries the SpriteRenderer
        glm::vec4 defaultColor{1.0f};
        glm::vec4 laserColor{1.0f};
    };

    // A material value the glow of a ball hit drives, on the SpriteRenderer of `target`. A colour named
    // "_Color" is also the renderer's tint.
    struct GlowFloatParameter {
        Ref<GameObject> target;
        std::string name;
        float defaultValue = 0.0f;
        float glowValue = 1.0f;
    };
    struct GlowColorParameter {
        Ref<GameObject> target;
        std::string name = "_Color";
        glm::vec4 defaultValue{1.0f};
        glm::vec4 glowValue{1.0f};
        glm::vec4 laserDefaultValue{1.0f}; // used instead in laser mode
        glm::vec4 laserGlowValue{1.0f};
    };

    // The centre material's animated direction: x follows the tilt, y swings with tan over time.
    struct CenterAnimationParameters {
        float speed = -3.0f;
        float amplitude = 10.0f;
        float rotationRatio = -0.2f;
        std::string attributeName = "_Direction";
        Ref<GameObject> target; // carries the SpriteRenderer whose material takes it
        glm::vec4 direction{0.0f}; // read from the material when the paddle wakes
    };
    // A float material value animated with sin over time.
    struct ShaderAnimation {
        float speed = 1.0f;
        float amplitude = 1.0f;
        float modifier = 0.0f;
        bool absoluteValue = true;
        bool setMinValue = false;
        float minValue = 0.0f;
        bool setMaxValue = false;
        float maxValue = 0.0f;
        std::string attributeName;
        Ref<GameObject> target;
    };
    // A colour material value swinging between two colours, a pair for each mode.
    struct ShaderColorAnimation {
        float speed = 1.0f;
        std::string attributeName = "_Color";
        glm::vec4 defaultFrom{1.0f};
        glm::vec4 defaultTo{1.0f};
        glm::vec4 laserFrom{1.0f};
        glm::vec4 laserTo{1.0f};
        Ref<GameObject> target;
    };
    // The value of a float animation at `seconds` since the level was loaded.
    static float EvaluateShaderAnimation(const ShaderAnimation& animation, float seconds);

    // Seconds of one shot and of the barrel's recoil and return, at an interval between shots.
    struct LaserTiming {
        float interval = LASER_FIRE_INTERVAL;
        float recoil = LASER_RECOIL_TIME;
        float back = LASER_RETURN_TIME - LASER_RECOIL_TIME;
    };
    static LaserTiming ComputeLaserTiming(float interval);

    // An emitter of rays drawn to resting balls: its particles rise to a ball's height over their life
    // and its velocity over lifetime carries them sideways to the ball.
    struct LightningRays {
        Ref<ParticleSystem> particles;
        float defaultDistanceX = 0.0f; // world units from the paddle's centre, captured at start
        float defaultVelocityX = 0.0f; // |x velocity over lifetime| as configured, units per second
    };

    // ---- configuration ----
    bool staticMode = false; // display only: no input, no launching
    Ref<GameObject> center;
    Ref<GameObject> leftCorner;
    Ref<GameObject> rightCorner;
    Ref<GameObject> leftTrailTransform; // trails that follow the corners
    Ref<GameObject> rightTrailTransform;
    Ref<ParticleSystem> OnMagnetPaddleCatchBallParticles; // played when the magnet catches a moving ball
    LightningRays leftLightningRays;
    LightningRays centerLightningRays;
    LightningRays rightLightningRays;
    float cornerHitWidth = 0.3f;     // world units of each end zone
    float keyboardSpeed = 0.5f;      // world units per unit of accumulated axis input
    bool enableTilting = true;
    float maxTiltPerSecond = 90.0f;  // degrees
    float maxTiltAngle = 25.0f;      // degrees
    float ballAndPaddleSpacer = 0.1f;
    float paddleAndWallSpacer = 0.05f;
    LaserCanon leftLaserCanon;
    LaserCanon rightLaserCanon;
    std::vector<ConditionalColor> conditionalColors;
    CenterAnimationParameters centerAnimationParameters;
    std::vector<ShaderAnimation> shaderAnimations;
    std::vector<ShaderColorAnimation> shaderColorAnimations;
    bool enableGlowTask = true;
    float glowTaskDuration = 0.15f;    // seconds of game time, each half
    float glowTaskWaitGlowing = 0.1f;  // seconds of game time lit between the halves
    // The first float parameter's current value is where an interrupted glow resumes from.
    std::vector<GlowFloatParameter> glowTaskShaderFloatParameters;
    std::vector<GlowColorParameter> glowTaskShaderColorParameters;

    void RemapReferences(const CloneMap& map) override;
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    void FixedUpdate() override;

    // ---- queries ----
    glm::vec3 GetPosition() const;
    float GetWidth() const { return m_cacheWidth; }
    float GetHeight() const { return m_cacheHeight; }
    Rigidbody* GetMainRigidBody() const { return m_body; }
    bool isMoving() const { return m_isMoving; }
    bool HasAttachedBalls() const { return !m_attachedBalls.empty(); }
    bool IsBallAttached(const Ball* ball) const;
    const std::vector<Ball*>& attachedBalls() const { return m_attachedBalls; }
    Aimer* GetActiveAimer() const;
    bool IsCenter(const GameObject* object) const;
    bool IsLeftCorner(const GameObject* object) const;
    bool IsRightCorner(const GameObject* object) const;
    PaddleType TypeOf(const GameObject* object) const;
    bool IsCornerHit(glm::vec3 point) const;
    float tilt() const { return m_smoothedRotationY; }
    // Balls that bounced off the paddle since it was made.
    int ballHits() const { return m_ballHits; }

    // ---- ball positions ----
    glm::vec3 GetBallSpawnPosition(float radius) const;
    glm::vec3 GetNextAttachedBallPosition(glm::vec3 nextPaddlePosition, float ballRadius) const;
    // On the template, before any paddle exists.
    glm::vec3 Dummy_GetBallSpawnPosition(glm::vec3 paddlePosition, float ballRadius) const;
    float GetDummyHeight() const;

    // ---- balls ----
    void AttachBall(Ball* ball);
    void DetachBall(Ball* ball);
    void CatchBall(Ball* ball, bool isActiveBall);
    void OnBallChangeScale(Ball* ball);
    void ShootAttachedBallsAiming();
    void OnHitBall(bool isHighSpeedBall);

    // ---- power-ups: magnet and laser flags, the cannons, the width ----
    // All bits of `powerUp` set.
    bool HasPowerUp(PowerUps powerUp) const
    {
        const int bits = static_cast<int>(powerUp);
        return (m_powerUpFlags & bits) == bits;
    }
    void AddPowerUp(PowerUps powerUp);
    void RemovePowerUp(PowerUps powerUp);
    void TogglePowerUp(PowerUps powerUp);
    // A life lost: the magnet, then the laser, then the default width.
    void RemoveAllPowerUps();
    void SetMagnetPaddleUsesLeft(int uses) { m_magnetPaddleUsesLeft = uses; }
    int magnetPaddleUsesLeft() const { return m_magnetPaddleUsesLeft; }
    void SetLaserAmmo(int ammo) { m_laserAmmo = ammo; }
    int GetLaserAmmo() const { return m_laserAmmo; }
    bool laserMode() const { return m_laserMode; }
    // The game is over: the cannons go in (the flag stays).
    void OnGameOver();
    // Widens (or narrows) the centre by `change` over `taskDuration` seconds, cut at the limits.
    void ChangeWidth(float change, float taskDuration);
    void RestoreDefaultWidth();
    bool CanBeExpanded() const { return CenterWidth() + MINIMUM_WIDTH_CHANGE < CENTER_WIDTH_MAXIMUM; }
    bool CanBeShrinked() const { return CenterWidth() - MINIMUM_WIDTH_CHANGE > CENTER_WIDTH_MINIMUM; }
    float CenterWidth() const;
    bool IsWidthTaskRunning() const { return m_widthTaskRunning; }
    // Applies a centre width at once: corners, capsule, size caches and limits follow.
    void ApplyWidth(float centerWidth);
    // Shots fired since the paddle was made.
    int laserShots() const { return m_laserShots; }
    BounceTaskState bounceTaskState() const { return m_bounceState; }
    GlowTaskState glowTaskState() const { return m_glowState; }
    // The current value of a float glow parameter (its default when unreadable).
    float GlowFloatValue(std::size_t index) const;
    float bounceTaskPosY() const { return m_bounceTaskPosY; }

    // ---- input ----
    // What the paddle reads each frame, latched for the next physics step. The frame's real input, or
    // the bot's, goes through here.
    PaddleMotion& motion() { return m_motion; }
    void CheckPositionBoundaries() { MoveTo(GetPosition().x); }

private:
    // The sprite on that object, or null (Paddle.cpp; the looks use it too).
    static SpriteRenderer* RendererOf(const Ref<GameObject>& target);
    void ReadInput();
    void UpdateLightningRays();
    bool MoveTo(float destinationX);
    void MovePosition(glm::vec3 position);
    void Seat(Ball* ball);
    void UpdateTilt();
    bool AcceptsInput() const;
    void ComputeSize();
    void OnAddPowerUp(PowerUps powerUp);
    void OnRemovePowerUp(PowerUps powerUp);
    void ApplyLaserAppearance();
    void StartCanonSequence(bool extend);
    Sequence ExtendAndFire();
    Sequence Retract();
    Sequence MoveCanons(bool containers, bool out);
    Sequence MoveBarrel(Ref<GameObject> barrel, float fromY, float toY, float duration);
    void Shoot(const LaserCanon& canon);
    bool AnyBallMoving() const;
    Sequence WidthTask(float change, float duration);
    void CheckBounceTask();
    Sequence BounceTask();
    Sequence BounceHalf(BounceTaskState state);
    void SetUpGlow();
    void UpdateShaderAnimations();
    void CheckGlowTask();
    Sequence GlowTask(bool skipGlowIn);
    Sequence GlowHalf(bool glowIn);
    void ApplyGlow(float u, bool glowIn);

    Rigidbody* m_body = nullptr;
    CapsuleCollider* m_capsule = nullptr;
    Transform* m_piecesContainer = nullptr;
    float m_cacheWidth = 0.0f;  // world units
    float m_cacheHeight = 0.0f; // world units
    glm::vec3 m_defaultPosition{0.0f};
    float m_bounceTaskPosY = 0.0f;
    std::vector<Ball*> m_attachedBalls; // in attach order
    std::vector<PaddleMotion::RestingBall> m_restingScratch;
    PaddleMotion m_motion;
    bool m_isMoving = false;
    float m_maxTiltPerFixedFrame = 0.0f;          // degrees
    float m_maxTouchMovementPerFixedFrame = 0.0f; // world units
    float m_smoothedRotationY = 0.0f;              // degrees
    int m_powerUpFlags = 0;
    int m_magnetPaddleUsesLeft = 0;
    bool m_laserMode = false;
    int m_laserAmmo = 0;
    bool m_leftCanonTurn = true;
    bool m_barrelRotating = false;
    int m_laserShots = 0;
    SequenceHandle m_canonSequence;
    SequenceHandle m_widthSequence;
    bool m_widthTaskRunning = false;
    SequenceHandle m_bounceSequence;
    BounceTaskState m_bounceState = BounceTaskState::Idle;
    float m_levelStartTime = 0.0f; // seconds of game time when the paddle woke
    SequenceHandle m_glowSequence;
    GlowTaskState m_glowState = GlowTaskState::Idle;
    std::vector<SpriteRenderer*> m_centerRenderers;
    Transform* m_glow = nullptr; // the soft light under the paddle, as wide as it
    float m_widthAtStart = 1.0f;   // world units
    float m_centerWidthAtStart = CENTER_WIDTH_MINIMUM;
    float m_capsuleHeightAtStart = 0.0f;
    float m_leftCornerStartX = 0.0f;
    float m_rightCornerStartX = 0.0f;
    int m_ballHits = 0;
};

} // namespace kelvane
