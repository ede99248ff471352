#pragma once
#include <vector>

#include <glm/vec3.hpp>

#include "platform/objects/Component.h"
#include "platform/objects/Ref.h"
#include "play/PaddleMotion.h"

namespace kelvane {

class Aimer;
class Ball;
class CapsuleCollider;
class ParticleSystem;
class Rigidbody;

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

    // ---- power-ups (the magnet catch count; the rest belongs to the power-up side) ----
    bool HasPowerUp(PowerUps powerUp) const { return (m_powerUpFlags & static_cast<int>(powerUp)) != 0; }
    void AddPowerUp(PowerUps powerUp) { m_powerUpFlags |= static_cast<int>(powerUp); }
    void RemovePowerUp(PowerUps powerUp) { m_powerUpFlags &= ~static_cast<int>(powerUp); }
    void RemoveAllPowerUps() { m_powerUpFlags = 0; }
    void SetMagnetPaddleUsesLeft(int uses) { m_magnetPaddleUsesLeft = uses; }
    int magnetPaddleUsesLeft() const { return m_magnetPaddleUsesLeft; }

    // ---- input ----
    // What the paddle reads each frame, latched for the next physics step. The frame's real input, or
    // the bot's, goes through here.
    PaddleMotion& motion() { return m_motion; }
    void CheckPositionBoundaries() { MoveTo(GetPosition().x); }

private:
    void ReadInput();
    void UpdateLightningRays();
    bool MoveTo(float destinationX);
    void MovePosition(glm::vec3 position);
    void Seat(Ball* ball);
    void UpdateTilt();
    bool AcceptsInput() const;
    void ComputeSize();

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
    int m_ballHits = 0;
};

} // namespace kelvane
