/*
 * Moves the player's paddle together with the balls resting on it, and keeps its tilt, lightning
 * rays and bounce height in step with that. Each frame Update gathers input into m_motion;
 * FixedUpdate consumes it at the physics rate, moves the body through MoveTo and MovePosition, and
 * shoots the aiming balls if a launch was requested. The list of attached balls is shared state:
 * it feeds the movement limits, picks the active aimer, steers the rays and is carried along by
 * MovePosition. Awake records authored sizes and poses as the starting values for later changes.
 */
#include "play/Paddle.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/quaternion.hpp>

#include "core/GameManager.h"
#include "foundation/AudioController.h"
#include "foundation/EventHandler.h"
#include "progress/SettingsManager.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/objects/GameObject.h"
#include "platform/objects/Log.h"
#include "platform/physics/Rigidbody.h"
#include "platform/objects/Runtime.h"
#include "platform/render/ParticleSystem.h"
#include "play/Aimer.h"
#include "play/Ball.h"
#include "play/BallController.h"
#include "play/PaddleInput.h"
#include "play/PaddleServices.h"
#include "play/TrailMesh.h"
#include "platform/render/SpriteRenderer.h"
#include "foundation/VibrationManager.h"

namespace kelvane {

SpriteRenderer* Paddle::RendererOf(const Ref<GameObject>& target)
{
    GameObject* object = target.get();
    return object ? object->GetComponent<SpriteRenderer>() : nullptr;
}

void Paddle::RemapReferences(const CloneMap& map)
{
    // The references copied into a clone still name the original's objects, and the map gives
    // their counterparts in the clone. A new reference to a part of the paddle needs its own line
    // here, or the clone would go on driving the original's part.
    center = map.Map(center);
    leftCorner = map.Map(leftCorner);
    rightCorner = map.Map(rightCorner);
    leftTrailTransform = map.Map(leftTrailTransform);
    rightTrailTransform = map.Map(rightTrailTransform);
    OnMagnetPaddleCatchBallParticles = map.Map(OnMagnetPaddleCatchBallParticles);
    // The list holds addresses so that the loop changes the members themselves and not copies of
    // them.
    for (LightningRays* rays : {&leftLightningRays, &centerLightningRays, &rightLightningRays}) {
        rays->particles = map.Map(rays->particles);
    }
    for (LaserCanon* canon : {&leftLaserCanon, &rightLaserCanon}) {
        canon->container = map.Map(canon->container);
        canon->barrel = map.Map(canon->barrel);
        canon->shotFireParticles = map.Map(canon->shotFireParticles);
    }
    for (ConditionalColor& entry : conditionalColors) {
        entry.target = map.Map(entry.target);
    }
    for (GlowFloatParameter& parameter : glowTaskShaderFloatParameters) {
        parameter.target = map.Map(parameter.target);
    }
    centerAnimationParameters.target = map.Map(centerAnimationParameters.target);
    for (ShaderAnimation& animation : shaderAnimations) {
        animation.target = map.Map(animation.target);
    }
    for (ShaderColorAnimation& animation : shaderColorAnimations) {
        animation.target = map.Map(animation.target);
    }
    for (GlowColorParameter& parameter : glowTaskShaderColorParameters) {
        parameter.target = map.Map(parameter.target);
    }
}

void Paddle::Awake()
{
    m_body = gameObject().GetComponent<Rigidbody>();
    m_capsule = gameObject().GetComponentInChildren<CapsuleCollider>(true);
    if (GameObject* c = center.get()) {
        GameObject& container = gameObject().scene()->CreateObject("PiecesContainer", &c->transform());
        m_piecesContainer = &container.transform();
        // The corners follow the centre's movement and tilt but not its horizontal scale.
        const glm::vec3 s = c->transform().localScale();
        // The inverse scale cancels the centre's: a centre scaled by 2 gets a container scaled by
        // 0.5, and the corners see 1. This holds for the centre's scale at this moment and needs
        // all three components to be nonzero.
        m_piecesContainer->SetLocalScale({1.0f / s.x, 1.0f / s.y, 1.0f / s.z});
        for (GameObject* corner : {leftCorner.get(), rightCorner.get()}) {
            if (corner) {
                corner->transform().SetParent(m_piecesContainer, true);
            }
        }
    }
    // Comes before the starting width is recorded below, which is taken from the cached width.
    ComputeSize();
    m_centerRenderers.clear();
    if (GameObject* c = center.get()) {
        // The centre's own look, not the corners hanging below it.
        for (SpriteRenderer* renderer : c->GetComponentsInChildren<SpriteRenderer>(true)) {
            // The container exists whenever the centre does, because the block above created it.
            if (!renderer->transform().IsChildOf(*m_piecesContainer)) {
                m_centerRenderers.push_back(renderer);
            }
        }
    }
    m_centerWidthAtStart = CenterWidth();
    // The floor of 0.01 keeps the starting width above zero even when the capsule is scaled to
    // nothing.
    m_widthAtStart = std::max(m_cacheWidth, 0.01f);
    m_glow = transform().Find("Glow");
    m_capsuleHeightAtStart = m_capsule ? m_capsule->height : 0.0f;
    m_leftCornerStartX = leftCorner ? leftCorner->transform().localPosition().x : 0.0f;
    m_rightCornerStartX = rightCorner ? rightCorner->transform().localPosition().x : 0.0f;
    for (LaserCanon* canon : {&leftLaserCanon, &rightLaserCanon}) {
        if (GameObject* container = canon->container.get()) {
            // The authored pose is recorded before the cannon is used; the container then starts
            // out hidden.
            canon->defaultContainerPosition = container->transform().localPosition();
            canon->defaultContainerRotation = container->transform().localRotation();
            container->SetActive(false);
        }
        if (GameObject* barrel = canon->barrel.get()) {
            canon->defaultBarrelPosition = barrel->transform().localPosition();
        }
    }
    const float step = time().fixedDeltaTime();
    // Limits per second become limits per physics step: 100 degrees per second at a step of 0.02
    // seconds allows 2 degrees. They are computed once, so a later change of the fixed step does
    // not reach them.
    m_maxTiltPerFixedFrame = maxTiltPerSecond * step;
    m_maxTouchMovementPerFixedFrame = MAX_TOUCH_MOVEMENT_PER_SECOND * step;
    m_motion.Reset();
    m_powerUpFlags = 0;
    m_magnetPaddleUsesLeft = 0;
    m_laserAmmo = 0;
    m_laserMode = false;
    m_leftCanonTurn = true;
    ApplyLaserAppearance();
    SetUpGlow();
    m_levelStartTime = time().time();
    if (SpriteRenderer* renderer = RendererOf(centerAnimationParameters.target)) {
        const auto& vectors = renderer->ownMaterial.colors;
        // If the material has no such attribute, the configured direction is kept.
        if (auto it = vectors.find(centerAnimationParameters.attributeName); it != vectors.end()) {
            centerAnimationParameters.direction = it->second;
        }
    }
    m_defaultPosition = GetPosition();
    // The bounce height starts at the resting height, so FixedUpdate finds no difference to
    // correct until a bounce changes it.
    m_bounceTaskPosY = m_defaultPosition.y;
    for (LightningRays* rays : {&leftLightningRays, &centerLightningRays, &rightLightningRays}) {
        if (const ParticleSystem* particles = rays->particles.get()) {
            // Distance and speed are recorded as a pair: UpdateLightningRays scales this speed by
            // how far the target ball is compared with this distance.
            rays->defaultDistanceX = std::abs(particles->transform().position().x - m_defaultPosition.x);
            rays->defaultVelocityX = std::abs(particles->velocityOverLifetime.x);
        }
    }
}

void Paddle::ComputeSize()
{
    // Without a capsule the paddle counts as 2 units wide and 0.4 high, so the placement of balls
    // and the limits still have a size to work with.
    if (!m_capsule) {
        m_cacheWidth = 2.0f;
        m_cacheHeight = 0.4f;
        return;
    }
    const glm::vec3 capsuleScale = m_capsule->transform().localScale();
    const glm::vec3 paddleScale = transform().localScale();
    // The capsule lies on its side, so its height gives the paddle's width and twice its radius
    // the thickness. Only the scales of the collider's object and of the paddle enter, so the
    // collider is expected on a direct child.
    m_cacheWidth = m_capsule->height * capsuleScale.x * paddleScale.x;
    m_cacheHeight = 2.0f * m_capsule->radius * capsuleScale.y * paddleScale.y;
}

void Paddle::OnEnable()
{
    BallController::instance()->SetPaddle(this);
    for (const Ref<GameObject>& trail : {leftTrailTransform, rightTrailTransform}) {
        if (TrailMesh* mesh = trail ? trail->GetComponent<TrailMesh>() : nullptr) {
            mesh->Play();
        }
    }
    // Disabling stopped every task.
    m_widthTaskRunning = false;
    m_barrelRotating = false;
    m_bounceState = BounceTaskState::Idle;
    m_glowState = GlowTaskState::Idle;
}

void Paddle::OnDisable()
{
    // Clears the controller's paddle only if it is still this one, so a paddle that has registered
    // since then stays in place.
    if (BallController::IsInstanced() && BallController::instance()->paddle() == this) {
        BallController::instance()->SetPaddle(nullptr);
    }
}

// The body's position is preferred as that is what the physics step moves; the transform serves
// before Awake has found the body, or when there is none.
glm::vec3 Paddle::GetPosition() const { return m_body ? m_body->position() : transform().position(); }

bool Paddle::IsBallAttached(const Ball* ball) const
{
    return std::find(m_attachedBalls.begin(), m_attachedBalls.end(), ball) != m_attachedBalls.end();
}

// AttachBall appends, so the front is the ball that has rested longest, and its aimer is the
// active one.
Aimer* Paddle::GetActiveAimer() const { return m_attachedBalls.empty() ? nullptr : m_attachedBalls.front()->aimer.get(); }

bool Paddle::IsCenter(const GameObject* object) const { return object && center.get() == object; }
bool Paddle::IsLeftCorner(const GameObject* object) const { return object && leftCorner.get() == object; }
bool Paddle::IsRightCorner(const GameObject* object) const { return object && rightCorner.get() == object; }

PaddleType Paddle::TypeOf(const GameObject* object) const
{
    // The paddle's root object counts as the centre too. A null object matches none of the tests
    // and ends as Null.
    if (object == &gameObject() || IsCenter(object)) {
        return PaddleType::Center;
    }
    if (IsLeftCorner(object)) {
        return PaddleType::LeftCorner;
    }
    if (IsRightCorner(object)) {
        return PaddleType::RightCorner;
    }
    return PaddleType::Null;
}

bool Paddle::IsCornerHit(glm::vec3 point) const
{
    const float x = GetPosition().x;
    // With the paddle at x = 5, a width of 2 and a corner width of 0.3, points left of 4.3 or
    // right of 5.7 are corner hits, including those beyond the ends.
    return point.x < x - m_cacheWidth / 2.0f + cornerHitWidth || point.x > x + m_cacheWidth / 2.0f - cornerHitWidth;
}

glm::vec3 Paddle::GetBallSpawnPosition(float radius) const { return GetNextAttachedBallPosition(GetPosition(), radius); }

glm::vec3 Paddle::GetNextAttachedBallPosition(glm::vec3 nextPaddlePosition, float ballRadius) const
{
    // Half the paddle's height, the ball's radius and the gap are stacked on the paddle's centre:
    // at y = -4 with height 0.4, radius 0.2 and gap 0.01 the ball sits at -3.59. Its z is 0
    // whatever the paddle's is.
    return {nextPaddlePosition.x, nextPaddlePosition.y + m_cacheHeight / 2.0f + ballRadius + ballAndPaddleSpacer, 0.0f};
}

glm::vec3 Paddle::Dummy_GetBallSpawnPosition(glm::vec3 paddlePosition, float ballRadius) const
{
    // Looks the capsule up and measures it afresh instead of using the cached height, so it also
    // works on a paddle whose Awake has not run.
    const CapsuleCollider* capsule = gameObject().GetComponentInChildren<CapsuleCollider>(true);
    const float height = capsule ? 2.0f * capsule->radius * capsule->transform().localScale().y * transform().localScale().y
                                 : 0.4f;
    return {paddlePosition.x, paddlePosition.y + height / 2.0f + ballRadius + ballAndPaddleSpacer, 0.0f};
}

float Paddle::GetDummyHeight() const
{
    const Transform* c = transform().Find("Center");
    return c ? c->localScale().y : 0.4f;
}

// ---- input ----

bool Paddle::AcceptsInput() const
{
    GameManager& game = *GameManager::instance();
    // The wait after a cleared level is the exception: the paddle may still be moved then,
    // although the game counts as over.
    return !game.IsGameOver() || game.LevelClearedWaiting();
}

void Paddle::Update()
{
    // Input made while the game is paused is not gathered, as it would otherwise be carried out by
    // the first physics step after resuming.
    if (time().timeScale() == 0.0f) {
        return;
    }
    UpdateShaderAnimations();
    if (m_barrelRotating) {
        const LaserCanon& canon = m_leftCanonTurn ? leftLaserCanon : rightLaserCanon;
        if (GameObject* barrel = canon.barrel.get()) {
            Transform& t = barrel->transform();
            const float degrees = BARREL_ROTATION_SPEED * time().deltaTime();
            // Multiplying on the right turns the barrel about its own y axis, whatever its current
            // orientation. The frame time makes the spin independent of the frame rate.
            t.SetLocalRotation(t.localRotation() * glm::angleAxis(glm::radians(degrees), glm::vec3(0.0f, 1.0f, 0.0f)));
        }
    }
    if (staticMode) {
        return;
    }
    ReadInput();
}

void Paddle::ReadInput()
{
    const bool aiming = std::any_of(m_attachedBalls.begin(), m_attachedBalls.end(), [](Ball* b) { return b->isAiming(); });
    PaddleInput& input = PaddleInput::Of(runtime());
    // Launching has its own test because AcceptsInput also allows movement after a cleared level,
    // when a launch is still refused.
    if (aiming && !GameManager::instance()->IsGameOver() && input.LaunchButtonDown()) {
        // The request is held in m_motion until the next physics step, since several frames can
        // pass between two steps and the button is down in just one of them.
        m_motion.RequestLaunch();
    }
    if (!AcceptsInput()) {
        return;
    }
    const float paddleX = GetPosition().x;
    const float touchTop = GameManager::instance()->paddleTouchAreaMinimumPosY;
    if (!input.IsMobile() || input.GamepadConnected()) {
        // A gamepad's stick is scaled by its sensitivity setting; keys are not.
        const float scale = input.GamepadConnected() ? SettingsManager::instance()->gamepadSensitivity() : 1.0f;
        m_motion.AddAxis(input.HorizontalAxis() * scale);
    }
    if (!input.IsMobile()) {
        if (auto pointer = input.PointerWorld()) {
            m_motion.OnPointer(*pointer, paddleX, touchTop, input.PointerPressedThisFrame(), aiming);
        }
    }
    if (auto touch = input.FirstTouch()) {
        const SettingsManager& settings = *SettingsManager::instance();
        m_motion.OnTouch(touch->phase, touch->world, paddleX, touchTop, aiming, settings.useOneHandedMode(),
                         settings.oneHandedModeSensitivity());
    }
}

void Paddle::FixedUpdate()
{
    // Cleared at the start of each step and set again by MovePosition, so below it tells whether
    // this step has already moved the paddle.
    m_isMoving = false;
    if (!staticMode) {
        PaddleInput& input = PaddleInput::Of(runtime());
        m_motion.FixedStep(input.IsMobile(), input.GamepadConnected(), GetPosition().x, m_maxTouchMovementPerFixedFrame,
                           keyboardSpeed, [this](float x) { return MoveTo(x); });
        if (m_motion.launchRequested()) {
            ShootAttachedBallsAiming();
        }
    }
    // The bounce only sets the height; a step without a sideways move still has to reach it.
    const glm::vec3 position = GetPosition();
    // Outside the static mode test, so a static paddle still follows its bounce. The small
    // tolerance keeps rounding errors from causing a move in each step.
    if (!m_isMoving && std::abs(position.y - m_bounceTaskPosY) > 1e-5f) {
        MovePosition({position.x, m_bounceTaskPosY, position.z});
    }
    // The tilt stands still while the width changes.
    if (enableTilting && !m_widthTaskRunning) {
        UpdateTilt();
    }
}

bool Paddle::MoveTo(float destinationX)
{
    const BallController::PlayArea& area = BallController::instance()->playArea();
    const glm::vec3 position = GetPosition();
    // A member is reused as scratch space so that the list does not have to be allocated anew for
    // each move.
    m_restingScratch.clear();
    for (const Ball* ball : m_attachedBalls) {
        m_restingScratch.push_back({ball->GetRigidBody()->position().x, ball->GetRadius()});
    }
    const PaddleMotion::Limits limits = PaddleMotion::ComputeLimits(area.xMin, area.xMax, m_cacheWidth,
                                                                    paddleAndWallSpacer, position.x, m_restingScratch);
    // When the paddle is too wide for the space, the limits cross and it settles midway between
    // them: left 1 and right -1 give 0. The test is needed because std::clamp is undefined for
    // crossed bounds.
    const float x = limits.left <= limits.right ? std::clamp(destinationX, limits.left, limits.right)
                                                : (limits.left + limits.right) / 2.0f;
    // A move too small to matter leaves m_isMoving false, so FixedUpdate can still correct the
    // height in the same step.
    if (std::abs(x - position.x) < PaddleMotion::MOVE_EPSILON) {
        return false;
    }
    MovePosition({x, m_bounceTaskPosY, position.z});
    m_motion.SetMovedLastFrame(true);
    return true;
}

void Paddle::MovePosition(glm::vec3 position)
{
    m_isMoving = true;
    // Read before the body is moved, since the balls' offsets are measured from the old position.
    const float fromX = GetPosition().x;
    m_body->MovePosition(position);
    for (Ball* ball : m_attachedBalls) {
        // Each ball keeps its sideways distance: when the paddle goes from x = 1 to 1.5, a ball at
        // 1.3 has an offset of 0.3 and goes to 1.8. Its height is worked out anew, so it follows
        // the bounce and a changed radius.
        const float offset = ball->GetRigidBody()->position().x - fromX;
        ball->GetRigidBody()->MovePosition(
            {position.x + offset, position.y + ballAndPaddleSpacer + ball->GetRadius() + m_cacheHeight / 2.0f, 0.0f});
    }
    EventHandler::PaddleMovePosition(position);
}

void Paddle::UpdateTilt()
{
    // The tilt leans against the movement and follows it gradually. With 2 degrees per step and a
    // limit of 15, a velocity of 5 sets a target of -10 degrees, which a flat paddle reaches in
    // five steps.
    const float target =
        std::clamp(-m_maxTiltPerFixedFrame * m_body->velocity().x, -maxTiltAngle, maxTiltAngle);
    const float next = m_smoothedRotationY + std::clamp(target - m_smoothedRotationY, -m_maxTiltPerFixedFrame,
                                                        m_maxTiltPerFixedFrame);
    if (next != m_smoothedRotationY) {
        m_smoothedRotationY = next;
        // The look turns; the body and its collider stay flat in the play plane.
        if (GameObject* c = center.get()) {
            c->transform().SetLocalRotation(glm::angleAxis(glm::radians(m_smoothedRotationY), glm::vec3(0.0f, 1.0f, 0.0f)));
        }
    }
}

// ---- balls ----

void Paddle::AttachBall(Ball* ball)
{
    // A ball listed twice would be moved twice per step and would stay attached after DetachBall,
    // which erases a single entry.
    if (IsBallAttached(ball)) {
        Log::Error("[Paddle.AttachBall] ball already attached");
        return;
    }
    m_attachedBalls.push_back(ball);
    UpdateLightningRays();
}

void Paddle::DetachBall(Ball* ball)
{
    auto it = std::find(m_attachedBalls.begin(), m_attachedBalls.end(), ball);
    if (it == m_attachedBalls.end()) {
        Log::Error("[Paddle.DetachBall] ball not found");
        return;
    }
    // Erasing keeps the order of the rest, so the active aimer passes to the ball that has rested
    // next longest.
    m_attachedBalls.erase(it);
    UpdateLightningRays();
}

void Paddle::UpdateLightningRays()
{
    ParticleSystem* left = leftLightningRays.particles.get();
    ParticleSystem* middle = centerLightningRays.particles.get();
    ParticleSystem* right = rightLightningRays.particles.get();
    if (m_attachedBalls.empty()) {
        for (ParticleSystem* rays : {left, middle, right}) {
            if (rays) {
                // Only the emission stops, so rays already in flight live out instead of
                // vanishing.
                rays->Stop(true, ParticleSystem::StopBehavior::StopEmitting);
            }
        }
        return;
    }
    if (m_attachedBalls.size() == 1 && middle) {
        middle->Stop(true, ParticleSystem::StopBehavior::StopEmitting);
    }
    // Rays that are already playing mean a ball was resting before, so a further ball does not
    // repeat the sound.
    if (left && !left->isPlaying() && AudioController::IsInstanced()) {
        AudioController::instance()->Play(GameSound::Electricity);
    }
    float minX = m_attachedBalls.front()->GetRigidBody()->position().x;
    float maxX = minX;
    const float y = m_attachedBalls.front()->GetRigidBody()->position().y;
    for (const Ball* ball : m_attachedBalls) {
        minX = std::min(minX, ball->GetRigidBody()->position().x);
        maxX = std::max(maxX, ball->GetRigidBody()->position().x);
    }
    auto aim = [](const LightningRays& rays, float targetX) {
        ParticleSystem* particles = rays.particles.get();
        // A ray with no recorded distance cannot be scaled, as the division below would be by
        // zero.
        if (!particles || rays.defaultDistanceX <= 0.0f) {
            return;
        }
        // Velocity grows with the distance to the target: an authored 4 over a distance of 1
        // becomes 2 for a ball 0.5 to the right and -2 for one 0.5 to the left.
        particles->velocityOverLifetime.x =
            rays.defaultVelocityX * (targetX - particles->transform().position().x) / rays.defaultDistanceX;
        particles->Play(true);
    };
    aim(leftLightningRays, minX);
    aim(rightLightningRays, maxX);
    if (m_attachedBalls.size() > 1 && middle) {
        const glm::vec3 at = middle->transform().position();
        // The middle ray starts at the leftmost ball, and its velocity is the gap divided by the
        // particle lifetime, so a particle arrives at the rightmost ball as it dies: a gap of 1.5
        // and a lifetime of 0.5 seconds give 3 units per second. The lifetime's floor avoids a
        // division by zero.
        middle->transform().SetPosition({minX, y, at.z});
        // The ray between the outermost balls, never shorter than 0.2 units even when they touch.
        middle->velocityOverLifetime.x = std::max(0.2f, maxX - minX) / std::max(middle->startLifetime.max, 1e-3f);
        middle->Play(true);
    }
}

void Paddle::CatchBall(Ball* ball, bool isActiveBall)
{
    // Fetched before the ball is attached: on an empty paddle the new ball would become the front,
    // and this would return its own aimer.
    Aimer* resting = GetActiveAimer();
    AttachBall(ball);
    if (isActiveBall) {
        if (ParticleSystem* particles = OnMagnetPaddleCatchBallParticles.get()) {
            particles->Play(true);
        }
        BallController::instance()->OnMagnetPaddleCatchBall(ball);
        // The count stops at zero. It is lowered before the services are told, so they receive the
        // uses left after this catch.
        if (m_magnetPaddleUsesLeft > 0) {
            --m_magnetPaddleUsesLeft;
        }
        PaddleServices::Get().OnMagnetCatch(m_magnetPaddleUsesLeft);
        AudioController::instance()->Play(GameSound::Electricity);
    }
    Seat(ball);
    if (Aimer* aimer = ball->aimer.get()) {
        aimer->Show(resting);
    }
}

void Paddle::Seat(Ball* ball)
{
    Rigidbody* body = ball->GetRigidBody();
    glm::vec3 p = body->position();
    // Only the height is set, so the ball stays where along the paddle it was caught. The sum
    // matches the one in MovePosition, so the ball does not jump at the paddle's next move.
    p.y = GetPosition().y + m_cacheHeight / 2.0f + ball->GetRadius() + ballAndPaddleSpacer;
    body->SetPosition(p);
    CheckPositionBoundaries();
}

void Paddle::OnBallChangeScale(Ball* ball)
{
    // A moving paddle needs no seating here, because MovePosition reads the ball's radius anew at
    // each move.
    if (IsBallAttached(ball) && !m_isMoving) {
        Seat(ball);
    }
}

void Paddle::ShootAttachedBallsAiming()
{
    // A request made while the game is over is dropped, not kept for later. The game-over state is the
    // game manager's, so a continue lets the new ball leave again.
    m_motion.ClearLaunchRequest();
    if (staticMode || GameManager::instance()->IsGameOver()) {
        return;
    }
    // Shoot only latches: the balls detach themselves at their next physics step.
    for (Ball* ball : m_attachedBalls) {
        // Balls that are not aiming stay attached. The list must not change during this loop, as
        // DetachBall erases from it and would invalidate the iteration.
        if (ball->isAiming()) {
            ball->Shoot();
        }
    }
}

void Paddle::OnHitBall(bool isHighSpeedBall)
{
    ++m_ballHits;
    // The ball's speed changes only how long the vibration lasts; the amplitude is the same for
    // both.
    VibrationManager::instance()->Vibrate(
        isHighSpeedBall ? ON_HIT_HIGHSPEED_BALL_VIBRATION_MILISECONDS : ON_HIT_NORMAL_BALL_VIBRATION_MILISECONDS,
        ON_HIT_VIBRATION_AMPLITUDE);
    CheckBounceTask();
    CheckGlowTask();
}

} // namespace kelvane
