/*
 * Runs a ball from its start to its return to the pool. Three Start methods place it either
 * kinematic, held by the paddle, or moving, and isActive tests exactly that difference. Shoot only
 * notes a launch; FixedUpdate carries it out, then for a moving ball handles stuck motion, speed,
 * loss and the area's limits, in that order. Collisions act through the velocity and the time of
 * last normal activity. Reset and ReturnToPool undo all this, so that the same object can be
 * started again.
 */
#include "play/Ball.h"

#include <cmath>
#include <string>

#include "core/BoundaryWall.h"
#include "core/Brick.h"
#include "core/GameManager.h"
#include "core/Teleporter.h"
#include "foundation/AudioController.h"
#include "foundation/PoolManager.h"
#include "platform/physics/Collision.h"
#include "platform/objects/GameObject.h"
#include "platform/objects/Log.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Light.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/objects/Runtime.h"
#include "platform/physics/SphereCollider.h"
#include "platform/objects/Time.h"
#include "platform/render/ParticleSystem.h"
#include "play/Aimer.h"
#include "play/BallController.h"
#include "play/Paddle.h"
#include "play/PlayTags.h"
#include "play/TrailMesh.h"

namespace kelvane {

void Ball::RemapReferences(const CloneMap& map)
{
    // Swaps references to the source object's parts for the copy's own. A new field that points
    // into the ball's own object needs a line here too.
    rendererTransform = map.Map(rendererTransform);
    coreRenderer = map.Map(coreRenderer);
    glowRenderer = map.Map(glowRenderer);
    aimer = map.Map(aimer);
    lightContainer = map.Map(lightContainer);
    for (BallMode& mode : ballModes) {
        mode.container = map.Map(mode.container);
        mode.trail.ribbon = map.Map(mode.trail.ribbon);
    }
}

void Ball::Awake()
{
    m_body = gameObject().GetComponent<Rigidbody>();
    m_collider = gameObject().GetComponent<SphereCollider>();
    if (!rendererTransform) {
        rendererTransform = &transform();
    }
    // These defaults must be taken before Reset below, which writes them back. Later scaling
    // multiplies the default radius, not the current one, so repeated changes do not compound.
    m_defaultColliderRadius = m_collider ? m_collider->radius : 0.5f;
    m_defaultScale = rendererTransform->localScale();
    if (lightContainer) {
        m_lightRange = lightContainer->range;
    }
    if (configuredModeCount != ModeTypeSize) {
        // A wrong count is only logged; the loop below goes over ModeTypeSize entries whatever was
        // configured.
        Log::Error("Ball Configuration Error: Ball mode configurations mismatch. ballModes.Length is " +
                   std::to_string(configuredModeCount) + " but should be " + std::to_string(ModeTypeSize));
    }
    for (int i = 0; i < ModeTypeSize; ++i) {
        BallMode& mode = ballModes[static_cast<std::size_t>(i)];
        mode.type = static_cast<ModeType>(i);
        if (TrailMesh* ribbon = mode.trail.ribbon.get()) {
            // Kept as the base that FixedUpdate scales on every step; scaling the ribbon's current
            // lifetime instead would compound.
            mode.trail.m_startLifetime = ribbon->lifetime();
        }
    }
    Reset();
}

float Ball::Now() const { return time().time(); }

// Kinematic means held or pooled. A ball without a body counts as inactive too.
bool Ball::isActive() const { return m_body && !m_body->isKinematic(); }

float Ball::GetDummyRadius() const
{
    // Looks the collider up instead of using m_collider, so it works on a ball whose Awake has not
    // run.
    const SphereCollider* collider = gameObject().GetComponent<SphereCollider>();
    return (collider ? collider->radius : 0.5f) * transform().localScale().x;
}

glm::vec3 Ball::GetScale() const { return rendererTransform ? rendererTransform->localScale() : glm::vec3(1.0f); }

void Ball::RefreshRadiusAndBoundaries()
{
    m_cacheRadius = m_collider ? m_collider->radius * transform().lossyScale().x : 0.0f;
    const BallController::PlayArea& area = BallController::instance()->playArea();
    // With yMin at -8 and a radius of 0.25 the limit is -8.25, the height at which the ball's top
    // edge is level with yMin. It depends on the radius, so it is worked out again whenever the
    // collider changes.
    m_cacheBoundaryYMin = area.yMin - m_cacheRadius;
    m_area = BallRules::PlayArea{area.xMin, area.xMax, area.yTop};
}

void Ball::Reset()
{
    // Clears the ball's own state only: the body, the aimer and running sequences are left to
    // ReturnToPool.
    m_still.Reset();
    m_isSpawning = false;
    m_lastNormalActivityTime = 0.0f;
    m_caughtByMagneticPaddle = false;
    m_pendingShoot = false;
    m_recalculateColliderPending = false;
    if (m_collider) {
        m_collider->radius = m_defaultColliderRadius;
    }
    if (rendererTransform) {
        rendererTransform->SetLocalScale(m_defaultScale);
    }
    SetMode(ModeType::Default);
}

void Ball::CommonStart()
{
    RefreshRadiusAndBoundaries();
    if (lightContainer) {
        const float brickScale = GameManager::instance() ? GameManager::instance()->smallestBrickScale() : 1.0f;
        // Over the ball's centre (its object's place: the body follows it at the next step).
        const glm::vec3 at = transform().position();
        lightContainer->transform().SetPosition({at.x, at.y, lightPositionZ * brickScale});
        if (multiplyLightRangeByBrickScale) {
            // Scaled from the range stored in Awake, so a pooled ball started many times does not
            // shrink its light each time.
            lightContainer->range = m_lightRange * brickScale;
        }
    }
    BallController::instance()->OnSpawnBall(this);
}

void Ball::Start_NewBall(Paddle& paddle)
{
    CommonStart();
    m_body->SetKinematic(true);
    m_body->SetVelocity(glm::vec3(0.0f));
    m_body->SetAngularVelocity(glm::vec3(0.0f));
    paddle.AttachBall(this);
    // The fallback pace; a particle system on the template replaces it with its own duration.
    float duration = spawnEffectDuration;
    if (const GameObject* effect = spawnParticlesTemplate.get()) {
        if (const ParticleSystem* particles = effect->GetComponent<ParticleSystem>()) {
            duration = particles->duration;
        }
    }
    StartSequence(SpawnAnimation(refAs<Ball>(), duration));
}

void Ball::Start_MovingBall(glm::vec3 velocity, glm::vec3 angularVelocity)
{
    CommonStart();
    m_body->SetKinematic(false);
    m_body->SetVelocity(velocity);
    m_body->SetAngularVelocity(angularVelocity);
    PlayTrail();
    BallController::instance()->AddClonedActiveBall(this);
}

void Ball::Start_AttachedBall(Paddle& paddle)
{
    CommonStart();
    m_body->SetKinematic(true);
    m_body->SetVelocity(glm::vec3(0.0f));
    m_body->SetAngularVelocity(glm::vec3(0.0f));
    // Launch passes this on to OnShootBall, so a ball that starts attached is reported like one
    // the magnet caught.
    m_caughtByMagneticPaddle = true;
    paddle.CatchBall(this, false);
}

// Shows a new ball in stages. With a duration of 2 and after one frame's wait, the ball appears at
// 1 second, its aimer at 1.5, and the effect goes at 2.
Sequence Ball::SpawnAnimation(Ref<Ball> self, float duration)
{
    self->m_isSpawning = true;
    self->SetRendererVisible(false);
    co_await NextFrame();
    if (GameObject* effect = self->spawnParticlesTemplate.get()) {
        GameObject& copy = Instantiate(*effect, self->rendererTransform);
        // Held in a member rather than a local, so that ReturnToPool can destroy the effect if the
        // ball leaves halfway through.
        self->m_spawnEffect = copy.ref();
    }
    co_await Seconds(0.5f * duration);
    self->SetRendererVisible(true);
    co_await Seconds(0.25f * duration);
    if (Aimer* aimer = self->aimer.get()) {
        aimer->Show(nullptr);
    }
    self->m_isSpawning = false;
    co_await Seconds(0.25f * duration);
    if (GameObject* effect = self->m_spawnEffect.get()) {
        Destroy(*effect);
    }
}

void Ball::ReturnToPool()
{
    BallController::instance()->OnDespawnBall(this);
    Reset();
    // Has to follow Reset: going back to the default mode with a trail playing starts the default
    // mode's ribbon, and this stops it.
    StopTrail();
    // A spawn animation stopped halfway never reaches its own last steps, so the effect, the aimer
    // and the hidden renderers are put right below.
    StopAllSequences();
    if (GameObject* effect = m_spawnEffect.get()) {
        Destroy(*effect);
    }
    if (Aimer* a = aimer.get()) {
        a->Hide();
    }
    SetRendererVisible(true);
    m_body->SetKinematic(true);
    m_body->SetVelocity(glm::vec3(0.0f));
    PoolManager::instance()->ReturnInstance(gameObject());
}

void Ball::CreatePools()
{
    if (GameObject* t = hitWallParticlesTemplate.get()) {
        PoolManager::instance()->CreatePoolIfNotExists<ParticleSystemPool>(*t, HIT_WALL_PARTICLES_POOL_SIZE);
    }
    if (GameObject* t = highSpeedHitPaddleParticlesTemplate.get()) {
        PoolManager::instance()->CreatePoolIfNotExists<ParticleSystemPool>(*t, HIGH_SPEED_HIT_PADDLE_PARTICLES_POOL_SIZE);
    }
}

void Ball::Shoot()
{
    if (Aimer* a = aimer.get()) {
        // Read before the aimer hides. Without an aimer the direction stored earlier stays in use.
        m_pendingShootDirection = a->GetDirection();
        a->Hide();
    }
    m_pendingShoot = true;
}

bool Ball::isAiming() const
{
    const Aimer* a = aimer.get();
    return a && a->IsVisible();
}

void Ball::Launch()
{
    AudioController::instance()->Play(GameSound::OnShootBall);
    PlayTrail();
    if (Paddle* paddle = BallController::instance()->paddle()) {
        paddle->DetachBall(this);
    }
    m_body->SetKinematic(false);
    BallController& controller = *BallController::instance();
    controller.OnShootBall(this, m_caughtByMagneticPaddle);
    // The speed is read after OnShootBall, so a change of speed made in that call already counts
    // for this launch.
    m_body->SetVelocity(BallRules::WithSpeed(m_pendingShootDirection, controller.speed()));
    // Starts the activity clock, which a catch by the magnet had set to zero.
    m_lastNormalActivityTime = Now();
}

void Ball::FixedUpdate()
{
    // Comes before the isActive test because a ball waiting to launch is still kinematic; once
    // launched, it goes through the rest of this same step.
    if (m_pendingShoot) {
        m_pendingShoot = false;
        Launch();
    }
    // Also ahead of the isActive test, so that held balls get their new radius as well.
    if (m_recalculateColliderPending) {
        if (m_collider) {
            m_collider->radius = m_defaultColliderRadius * GetScale().x;
        }
        RefreshRadiusAndBoundaries();
        m_recalculateColliderPending = false;
    }
    if (!isActive()) {
        return;
    }
    BallController& controller = *BallController::instance();
    if (m_ballMode) {
        if (TrailMesh* ribbon = m_ballMode->trail.ribbon.get()) {
            ribbon->SetLifetime(m_ballMode->trail.m_startLifetime * controller.GetInverseSpeedChangeForNormalDifficulty());
            // The ribbon spans its object's up axis: keep that across the way the ball goes.
            const glm::vec3 v = m_body->velocity();
            // A ball at rest has no direction, so the ribbon keeps its last rotation rather than
            // snapping to 0. A velocity of (0, 5) turns it by 90 degrees.
            if (v.x != 0.0f || v.y != 0.0f) {
                ribbon->transform().SetRotation(glm::angleAxis(std::atan2(v.y, v.x), glm::vec3(0.0f, 0.0f, 1.0f)));
            }
        }
    }
    DetectStuck();
    // Runs after DetectStuck so that whatever that did to the velocity, the ball leaves the step
    // at the controller's current speed.
    KeepSpeed();

    glm::vec3 position = m_body->position();
    if (BallRules::IsLost(position.y, m_cacheBoundaryYMin)) {
        // Told before ReturnToPool, while the ball still has its mode and scale. After that the
        // object belongs to the pool, hence the return.
        GameManager::instance()->OnBallLost(this);
        ReturnToPool();
        return;
    }
    // Corrects the local copy of the position; the body is moved only when a side was reported.
    const BallRules::OutOfArea side = BallRules::CorrectOutOfArea(position, m_cacheRadius, m_area);
    if (side != BallRules::OutOfArea::None) {
        Log::Warning(BallRules::OutOfAreaWarning(side));
        m_body->SetPosition(position);
    }
}

void Ball::KeepSpeed() { m_body->SetVelocity(BallRules::WithSpeed(m_body->velocity(), BallController::instance()->speed())); }

void Ball::DetectStuck()
{
    const glm::vec3 position = m_body->position();
    // Only x and y are watched, so movement in depth does not count as moving.
    if (m_still.Step({position.x, position.y})) {
        ChangeDirection(1.0f);
    }
    m_body->SetVelocity(BallRules::FixCrawl(m_body->velocity(), Now(), m_lastNormalActivityTime, random()));
}

void Ball::ChangeDirection(float maxChange)
{
    m_body->SetVelocity(
        BallRules::ChangeDirection(m_body->velocity(), maxChange, BallController::instance()->speed(), random()));
}

bool Ball::IsStuck() const
{
    // Teleporters ask this through Traveller.
    return BallRules::IsStuck(Now(), m_lastNormalActivityTime, BallController::instance()->isHighSpeed(),
                              m_still.stepsStill);
}

// A kinematic body still moves by its velocity in this physics, so held balls are also stopped.
void Ball::Freeze()
{
    m_body->SetKinematic(true);
    m_body->SetVelocity(glm::vec3(0.0f));
}

void Ball::UpdateLastNormalActivityTime() { m_lastNormalActivityTime = Now(); }

void Ball::CopyLastNormalActivityTime(const Ball& source)
{
    // Zero is what a reset or caught ball holds, so a source like that has no activity time worth
    // sharing. The value is copied even after the error.
    if (source.m_lastNormalActivityTime <= 0.0f) {
        Log::Error("[CopyLastNormalActivityTime] Error: source.m_lastNormalActivityTime = " +
                   std::to_string(source.m_lastNormalActivityTime));
    }
    m_lastNormalActivityTime = source.m_lastNormalActivityTime;
}

void Ball::OnCollisionEnter(const Collision& collision)
{
    if (!isActive()) {
        return;
    }
    // The first contact with a known tag decides and ends the handling, so a ball touching two
    // bricks in one collision hits only one of them. Contacts with other tags are passed over.
    for (const ContactPoint& contact : collision.contacts()) {
        Collider* other = contact.otherCollider ? contact.otherCollider : collision.collider;
        if (!other) {
            continue;
        }
        GameObject& object = other->gameObject();
        if (object.CompareTag(PlayTags::BRICK)) {
            if (Brick* brick = object.GetComponentInParent<Brick>()) {
                HitBrick(*brick, contact.point);
            }
            return;
        }
        if (object.CompareTag(PlayTags::BOUNDARY_WALL)) {
            OnHitWall(*other, contact.point, contact.normal);
            return;
        }
        if (object.CompareTag(PlayTags::PADDLE)) {
            // Touching the paddle restarts the activity clock and ends the combo before the magnet
            // is looked at, so a catch ends the combo as well.
            m_lastNormalActivityTime = Now();
            GameManager::instance()->SetComboCount(0);
            if (Paddle* paddle = object.GetComponentInParent<Paddle>()) {
                OnHitPaddle(*paddle, contact.point);
            }
            return;
        }
        if (object.CompareTag(TAG)) {
            const Ball* otherBall = object.GetComponent<Ball>();
            Paddle* paddle = BallController::instance()->paddle();
            // With the magnet on, a held ball passes the catch on: a moving ball that touches it
            // is attached to the paddle too.
            if (otherBall && !otherBall->isActive() && paddle && paddle->HasPowerUp(Paddle::PowerUps::Magnet)) {
                AttachToMagnetizedPaddle(*paddle);
            }
            return;
        }
    }
}

// How a teleporter sees this ball.
class Ball::Traveller final : public Teleporter::Traveller {
public:
    explicit Traveller(Ball& ball) : m_ball(ball) {}
    float Radius() const override { return m_ball.GetRadius(); }
    float Scale() const override { return m_ball.GetScale().x; }
    bool IsStuck() const override { return m_ball.IsStuck(); }
    // Traveller is nested in Ball, which is what lets it reach the private body.
    void MoveTo(const glm::vec3& position) override { m_ball.m_body->SetPosition(position); }
    void ChangeDirection(float maxChange) override { m_ball.ChangeDirection(maxChange); }

private:
    Ball& m_ball;
};

void Ball::OnTriggerEnter(Collider& other)
{
    if (!isActive()) {
        return;
    }
    GameObject& object = other.gameObject();
    if (object.CompareTag(PlayTags::BRICK)) {
        if (Brick* brick = object.GetComponentInParent<Brick>()) {
            // A trigger brings no contact points, so the point of the brick's bounds nearest to
            // the ball's centre serves as the hit point.
            HitBrick(*brick, other.ClosestPointOnBounds(m_body->position()));
        }
        return;
    }
    if (object.CompareTag(Teleporter::TAG)) {
        if (Teleporter* teleporter = object.GetComponent<Teleporter>()) {
            // Lives on the stack for this one call, so a teleporter must not keep a reference to
            // it.
            Traveller traveller(*this);
            teleporter->Teleport(traveller);
        }
    }
}


void Ball::HitBrick(Brick& brick, glm::vec3 point) { brick.OnHit(this, point, false); }

void Ball::OnHitWall(const Collider& wall, glm::vec3 point, glm::vec3 normal)
{
    AudioController::instance()->Play(GameSound::OnHitWall);
    GameObject* effect = hitWallParticlesTemplate.get();
    if (!effect) {
        return;
    }
    // The effect faces away from the wall: turned +90 degrees about the vertical for the left wall,
    // -90 for the right one, not at all for the top.
    // The edge the wall says it is; a wall without one is told by the contact's normal.
    WallEdge edge = normal.x > 0.5f ? WallEdge::Left : normal.x < -0.5f ? WallEdge::Right : WallEdge::Top;
    // Overrides the guess from the normal, which at a corner can lean either way.
    if (const BoundaryWall* boundary = wall.gameObject().GetComponentInParent<BoundaryWall>()) {
        edge = boundary->GetEdge();
    }
    const float degrees = edge == WallEdge::Left ? 90.0f : edge == WallEdge::Right ? -90.0f : 0.0f;
    PoolManager::instance()->GetInstance(*effect, point,
                                         glm::angleAxis(glm::radians(degrees), glm::vec3(0.0f, 1.0f, 0.0f)));
}

void Ball::OnHitPaddle(Paddle& paddle, glm::vec3 point)
{
    // A catch replaces the bounce entirely: no hit sound, no effect and no OnHitBall call.
    if (paddle.HasPowerUp(Paddle::PowerUps::Magnet)) {
        AttachToMagnetizedPaddle(paddle);
        return;
    }
    BallController& controller = *BallController::instance();
    const bool highSpeed = controller.isHighSpeed();
    paddle.OnHitBall(highSpeed);
    AudioController::instance()->Play(highSpeed ? GameSound::OnHitPaddleHighSpeed : GameSound::OnHitPaddle);
    if (highSpeed) {
        if (GameObject* effect = highSpeedHitPaddleParticlesTemplate.get()) {
            // The background lies at z > 0, so -2 puts the effect on the near side of the play
            // plane.
            PoolManager::instance()->GetInstance(*effect, glm::vec3(point.x, point.y, -2.0f), effect->transform().rotation());
        }
    }
    // Worked out from the two positions and the speed alone; the velocity the ball came in with
    // plays no part.
    m_body->SetVelocity(BallRules::PaddleBounce(m_body->position(), paddle.GetPosition(), controller.speed()));
}

void Ball::AttachToMagnetizedPaddle(Paddle& paddle)
{
    if (!paddle.HasPowerUp(Paddle::PowerUps::Magnet)) {
        return;
    }
    m_caughtByMagneticPaddle = true;
    Freeze();
    // Zero while held; Launch sets it again.
    m_lastNormalActivityTime = 0.0f;
    StopTrail();
    paddle.CatchBall(this, true);
}

void Ball::SetScale(glm::vec3 scale, bool forceInstantColliderRadiusRecalculation)
{
    if (!rendererTransform) {
        return;
    }
    rendererTransform->SetLocalScale(scale);
    // The visible size changes at once either way; the flag decides whether the collider follows
    // now or at the next physics step. A default radius of 0.5 at scale 2 becomes 1. Only x
    // counts, since a sphere has one radius.
    if (forceInstantColliderRadiusRecalculation) {
        if (m_collider) {
            m_collider->radius = m_defaultColliderRadius * scale.x;
        }
        RefreshRadiusAndBoundaries();
    } else {
        m_recalculateColliderPending = true;
    }
    // A held ball is the paddle's to place, so the paddle is told when its size changes.
    if (m_body && m_body->isKinematic()) {
        if (Paddle* paddle = BallController::instance()->paddle()) {
            paddle->OnBallChangeScale(this);
        }
    }
}

void Ball::SetMode(ModeType modeType)
{
    BallMode* next = &ballModes[static_cast<std::size_t>(modeType)];
    // Modes are compared by their address in ballModes. Asking for the current mode does nothing,
    // so its trail is not interrupted.
    if (next == m_ballMode) {
        return;
    }
    // Saved first, because StopTrail below clears the flag.
    const bool trailWasPlaying = m_isTrailPlaying;
    if (m_ballMode) {
        StopTrail();
        if (GameObject* container = m_ballMode->container.get()) {
            container->SetActive(false);
        }
    }
    m_ballMode = next;
    if (GameObject* container = m_ballMode->container.get()) {
        container->SetActive(true);
    }
    ApplyModeLook();
    if (trailWasPlaying) {
        PlayTrail();
    }
}

void Ball::CopyMode(const Ball& source)
{
    // The mode goes first, so that PlayTrail starts the ribbon of the copied mode and not that of
    // the old one.
    SetMode(source.GetMode());
    if (source.m_isTrailPlaying) {
        PlayTrail();
    }
}

void Ball::PlayTrail()
{
    if (m_ballMode) {
        if (TrailMesh* ribbon = m_ballMode->trail.ribbon.get()) {
            ribbon->Play();
        }
    }
    // Set even when the mode has no ribbon, so that a later switch to a mode with one starts it.
    m_isTrailPlaying = true;
}

void Ball::StopTrail()
{
    if (m_ballMode) {
        if (TrailMesh* ribbon = m_ballMode->trail.ribbon.get()) {
            ribbon->Stop();
        }
    }
    m_isTrailPlaying = false;
}

void Ball::SetRendererVisible(bool visible)
{
    // Turns off the drawing components only and leaves the objects active, so the ball's body and
    // its sequences carry on while it is hidden.
    for (SpriteRenderer* renderer : {coreRenderer, glowRenderer}) {
        if (renderer) {
            renderer->SetEnabled(visible);
        }
    }
    if (lightContainer) {
        lightContainer->SetEnabled(visible);
    }
}

void Ball::ApplyModeLook()
{
    // SetMode assigns m_ballMode before calling this, so it is not null here. In the core a
    // channel of 0.2 becomes 0.2 * 0.45 + 0.55 = 0.64, while the glow and the light keep the plain
    // colour.
    const glm::vec4 color = m_ballMode->color;
    if (coreRenderer) {
        // A white-hot middle in the mode's hue.
        coreRenderer->color = glm::vec4(glm::mix(glm::vec3(color), glm::vec3(1.0f), 0.55f), 1.0f);
    }
    if (glowRenderer) {
        glowRenderer->color = glm::vec4(glm::vec3(color), 0.8f);
    }
    if (lightContainer) {
        lightContainer->color = glm::vec3(color);
    }
}

} // namespace kelvane
