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
#include "play/PowerUp.h"
#include "play/PowerUpController.h"
#include "foundation/PoolManager.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/SpriteRenderer.h"
#include "foundation/VibrationManager.h"

namespace kelvane {
namespace {

SpriteRenderer* RendererOf(const Ref<GameObject>& target)
{
    GameObject* object = target.get();
    return object ? object->GetComponent<SpriteRenderer>() : nullptr;
}

} // namespace

void Paddle::RemapReferences(const CloneMap& map)
{
    center = map.Map(center);
    leftCorner = map.Map(leftCorner);
    rightCorner = map.Map(rightCorner);
    leftTrailTransform = map.Map(leftTrailTransform);
    rightTrailTransform = map.Map(rightTrailTransform);
    OnMagnetPaddleCatchBallParticles = map.Map(OnMagnetPaddleCatchBallParticles);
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
        m_piecesContainer->SetLocalScale({1.0f / s.x, 1.0f / s.y, 1.0f / s.z});
        for (GameObject* corner : {leftCorner.get(), rightCorner.get()}) {
            if (corner) {
                corner->transform().SetParent(m_piecesContainer, true);
            }
        }
    }
    ComputeSize();
    m_centerRenderers.clear();
    if (GameObject* c = center.get()) {
        // The centre's own look, not the corners hanging below it.
        for (SpriteRenderer* renderer : c->GetComponentsInChildren<SpriteRenderer>(true)) {
            if (!renderer->transform().IsChildOf(*m_piecesContainer)) {
                m_centerRenderers.push_back(renderer);
            }
        }
    }
    m_centerWidthAtStart = CenterWidth();
    m_widthAtStart = std::max(m_cacheWidth, 0.01f);
    m_glow = transform().Find("Glow");
    m_capsuleHeightAtStart = m_capsule ? m_capsule->height : 0.0f;
    m_leftCornerStartX = leftCorner ? leftCorner->transform().localPosition().x : 0.0f;
    m_rightCornerStartX = rightCorner ? rightCorner->transform().localPosition().x : 0.0f;
    for (LaserCanon* canon : {&leftLaserCanon, &rightLaserCanon}) {
        if (GameObject* container = canon->container.get()) {
            canon->defaultContainerPosition = container->transform().localPosition();
            canon->defaultContainerRotation = container->transform().localRotation();
            container->SetActive(false);
        }
        if (GameObject* barrel = canon->barrel.get()) {
            canon->defaultBarrelPosition = barrel->transform().localPosition();
        }
    }
    const float step = time().fixedDeltaTime();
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
        if (auto it = vectors.find(centerAnimationParameters.attributeName); it != vectors.end()) {
            centerAnimationParameters.direction = it->second;
        }
    }
    m_defaultPosition = GetPosition();
    m_bounceTaskPosY = m_defaultPosition.y;
    for (LightningRays* rays : {&leftLightningRays, &centerLightningRays, &rightLightningRays}) {
        if (const ParticleSystem* particles = rays->particles.get()) {
            rays->defaultDistanceX = std::abs(particles->transform().position().x - m_defaultPosition.x);
            rays->defaultVelocityX = std::abs(particles->velocityOverLifetime.x);
        }
    }
}

void Paddle::ComputeSize()
{
    if (!m_capsule) {
        m_cacheWidth = 2.0f;
        m_cacheHeight = 0.4f;
        return;
    }
    const glm::vec3 capsuleScale = m_capsule->transform().localScale();
    const glm::vec3 paddleScale = transform().localScale();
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
    if (BallController::IsInstanced() && BallController::instance()->paddle() == this) {
        BallController::instance()->SetPaddle(nullptr);
    }
}

glm::vec3 Paddle::GetPosition() const { return m_body ? m_body->position() : transform().position(); }

bool Paddle::IsBallAttached(const Ball* ball) const
{
    return std::find(m_attachedBalls.begin(), m_attachedBalls.end(), ball) != m_attachedBalls.end();
}

Aimer* Paddle::GetActiveAimer() const { return m_attachedBalls.empty() ? nullptr : m_attachedBalls.front()->aimer.get(); }

bool Paddle::IsCenter(const GameObject* object) const { return object && center.get() == object; }
bool Paddle::IsLeftCorner(const GameObject* object) const { return object && leftCorner.get() == object; }
bool Paddle::IsRightCorner(const GameObject* object) const { return object && rightCorner.get() == object; }

PaddleType Paddle::TypeOf(const GameObject* object) const
{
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
    return point.x < x - m_cacheWidth / 2.0f + cornerHitWidth || point.x > x + m_cacheWidth / 2.0f - cornerHitWidth;
}

glm::vec3 Paddle::GetBallSpawnPosition(float radius) const { return GetNextAttachedBallPosition(GetPosition(), radius); }

glm::vec3 Paddle::GetNextAttachedBallPosition(glm::vec3 nextPaddlePosition, float ballRadius) const
{
    return {nextPaddlePosition.x, nextPaddlePosition.y + m_cacheHeight / 2.0f + ballRadius + ballAndPaddleSpacer, 0.0f};
}

glm::vec3 Paddle::Dummy_GetBallSpawnPosition(glm::vec3 paddlePosition, float ballRadius) const
{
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
    return !game.IsGameOver() || game.LevelClearedWaiting();
}

void Paddle::Update()
{
    if (time().timeScale() == 0.0f) {
        return;
    }
    UpdateShaderAnimations();
    if (m_barrelRotating) {
        const LaserCanon& canon = m_leftCanonTurn ? leftLaserCanon : rightLaserCanon;
        if (GameObject* barrel = canon.barrel.get()) {
            Transform& t = barrel->transform();
            const float degrees = BARREL_ROTATION_SPEED * time().deltaTime();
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
    if (aiming && !GameManager::instance()->IsGameOver() && input.LaunchButtonDown()) {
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
    m_restingScratch.clear();
    for (const Ball* ball : m_attachedBalls) {
        m_restingScratch.push_back({ball->GetRigidBody()->position().x, ball->GetRadius()});
    }
    const PaddleMotion::Limits limits = PaddleMotion::ComputeLimits(area.xMin, area.xMax, m_cacheWidth,
                                                                    paddleAndWallSpacer, position.x, m_restingScratch);
    const float x = limits.left <= limits.right ? std::clamp(destinationX, limits.left, limits.right)
                                                : (limits.left + limits.right) / 2.0f;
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
    const float fromX = GetPosition().x;
    m_body->MovePosition(position);
    for (Ball* ball : m_attachedBalls) {
        const float offset = ball->GetRigidBody()->position().x - fromX;
        ball->GetRigidBody()->MovePosition(
            {position.x + offset, position.y + ballAndPaddleSpacer + ball->GetRadius() + m_cacheHeight / 2.0f, 0.0f});
    }
    EventHandler::PaddleMovePosition(position);
}

void Paddle::UpdateTilt()
{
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
                rays->Stop(true, ParticleSystem::StopBehavior::StopEmitting);
            }
        }
        return;
    }
    if (m_attachedBalls.size() == 1 && middle) {
        middle->Stop(true, ParticleSystem::StopBehavior::StopEmitting);
    }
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
        if (!particles || rays.defaultDistanceX <= 0.0f) {
            return;
        }
        particles->velocityOverLifetime.x =
            rays.defaultVelocityX * (targetX - particles->transform().position().x) / rays.defaultDistanceX;
        particles->Play(true);
    };
    aim(leftLightningRays, minX);
    aim(rightLightningRays, maxX);
    if (m_attachedBalls.size() > 1 && middle) {
        const glm::vec3 at = middle->transform().position();
        middle->transform().SetPosition({minX, y, at.z});
        // The ray between the outermost balls, never shorter than 0.2 units even when they touch.
        middle->velocityOverLifetime.x = std::max(0.2f, maxX - minX) / std::max(middle->startLifetime.max, 1e-3f);
        middle->Play(true);
    }
}

void Paddle::CatchBall(Ball* ball, bool isActiveBall)
{
    Aimer* resting = GetActiveAimer();
    AttachBall(ball);
    if (isActiveBall) {
        if (ParticleSystem* particles = OnMagnetPaddleCatchBallParticles.get()) {
            particles->Play(true);
        }
        BallController::instance()->OnMagnetPaddleCatchBall(ball);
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
    p.y = GetPosition().y + m_cacheHeight / 2.0f + ball->GetRadius() + ballAndPaddleSpacer;
    body->SetPosition(p);
    CheckPositionBoundaries();
}

void Paddle::OnBallChangeScale(Ball* ball)
{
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
        if (ball->isAiming()) {
            ball->Shoot();
        }
    }
}

void Paddle::OnHitBall(bool isHighSpeedBall)
{
    ++m_ballHits;
    VibrationManager::instance()->Vibrate(
        isHighSpeedBall ? ON_HIT_HIGHSPEED_BALL_VIBRATION_MILISECONDS : ON_HIT_NORMAL_BALL_VIBRATION_MILISECONDS,
        ON_HIT_VIBRATION_AMPLITUDE);
    CheckBounceTask();
    CheckGlowTask();
}

// ---- power-ups ----

void Paddle::AddPowerUp(PowerUps powerUp)
{
    if (HasPowerUp(powerUp)) {
        return;
    }
    m_powerUpFlags |= static_cast<int>(powerUp);
    OnAddPowerUp(powerUp);
}

void Paddle::RemovePowerUp(PowerUps powerUp)
{
    if (!HasPowerUp(powerUp)) {
        return;
    }
    m_powerUpFlags &= ~static_cast<int>(powerUp);
    OnRemovePowerUp(powerUp);
}

void Paddle::TogglePowerUp(PowerUps powerUp)
{
    const bool wasSet = HasPowerUp(powerUp);
    m_powerUpFlags ^= static_cast<int>(powerUp);
    if (wasSet) {
        OnRemovePowerUp(powerUp);
    } else {
        OnAddPowerUp(powerUp);
    }
}

void Paddle::RemoveAllPowerUps()
{
    for (PowerUps powerUp : {PowerUps::Magnet, PowerUps::Laser}) {
        if (HasPowerUp(powerUp)) {
            m_powerUpFlags &= ~static_cast<int>(powerUp);
            OnRemovePowerUp(powerUp);
        }
    }
    m_powerUpFlags = 0;
    RestoreDefaultWidth();
}

void Paddle::OnAddPowerUp(PowerUps powerUp)
{
    if (powerUp == PowerUps::Laser) {
        m_laserMode = true;
        ApplyLaserAppearance();
        StartCanonSequence(true);
    }
}

void Paddle::OnRemovePowerUp(PowerUps powerUp)
{
    if (powerUp == PowerUps::Laser) {
        m_laserMode = false;
        ApplyLaserAppearance();
        StartCanonSequence(false);
    }
}

void Paddle::OnGameOver()
{
    if (HasPowerUp(PowerUps::Laser)) {
        StartCanonSequence(false);
    }
}

void Paddle::ApplyLaserAppearance()
{
    for (const ConditionalColor& entry : conditionalColors) {
        if (GameObject* target = entry.target.get()) {
            if (SpriteRenderer* renderer = target->GetComponent<SpriteRenderer>()) {
                renderer->color = m_laserMode ? entry.laserColor : entry.defaultColor;
            }
        }
    }
}

Paddle::LaserTiming Paddle::ComputeLaserTiming(float interval)
{
    LaserTiming timing;
    timing.interval = interval;
    if (interval < 2.0f * LASER_RECOIL_TIME) {
        timing.recoil = interval / 2.0f;
        timing.back = interval / 2.0f;
    } else {
        timing.recoil = LASER_RECOIL_TIME;
        timing.back = interval - LASER_RECOIL_TIME;
    }
    return timing;
}

void Paddle::StartCanonSequence(bool extend)
{
    if (!isActiveAndEnabled()) {
        return;
    }
    StopSequence(m_canonSequence);
    m_barrelRotating = false;
    m_canonSequence = StartSequence(extend ? ExtendAndFire() : Retract());
}

bool Paddle::AnyBallMoving() const { return BallController::IsInstanced() && BallController::instance()->HasActiveBalls(); }

Sequence Paddle::MoveCanons(bool containers, bool out)
{
    // Both cannons together, linearly on frame time; the pose is written from scratch each frame.
    float elapsed = 0.0f;
    while (true) {
        const float u = std::min(elapsed / CANON_MOVE_DURATION, 1.0f);
        for (const LaserCanon* canon : {&leftLaserCanon, &rightLaserCanon}) {
            GameObject* piece = containers ? canon->container.get() : canon->barrel.get();
            if (!piece) {
                continue;
            }
            glm::vec3 p = containers ? canon->defaultContainerPosition : canon->defaultBarrelPosition;
            const float retractedY = p.y;
            p.y = out ? retractedY + (0.0f - retractedY) * u : retractedY * u;
            piece->transform().SetLocalPosition(p);
        }
        if (u >= 1.0f) {
            break;
        }
        co_await NextFrame();
        elapsed += time().deltaTime();
    }
}

Sequence Paddle::MoveBarrel(Ref<GameObject> barrel, float fromY, float toY, float duration)
{
    float elapsed = 0.0f;
    while (true) {
        const float u = duration > 0.0f ? std::min(elapsed / duration, 1.0f) : 1.0f;
        if (GameObject* b = barrel.get()) {
            glm::vec3 p = b->transform().localPosition();
            p.y = fromY + (toY - fromY) * u;
            b->transform().SetLocalPosition(p);
        }
        if (u >= 1.0f) {
            break;
        }
        co_await NextFrame();
        elapsed += time().deltaTime();
    }
}

Sequence Paddle::ExtendAndFire()
{
    for (const LaserCanon* canon : {&leftLaserCanon, &rightLaserCanon}) {
        if (GameObject* container = canon->container.get()) {
            container->SetActive(true);
            container->transform().SetLocalPosition(canon->defaultContainerPosition);
            container->transform().SetLocalRotation(canon->defaultContainerRotation);
        }
        if (GameObject* barrel = canon->barrel.get()) {
            barrel->transform().SetLocalPosition(canon->defaultBarrelPosition);
        }
    }
    co_await MoveCanons(true, true);
    co_await MoveCanons(false, true);
    co_await Until([] { return !GameManager::IsInstanced() || GameManager::instance()->isGameStarted(); });
    const LaserTiming timing =
        ComputeLaserTiming(PowerUp::GetValueWithUpgradesInverse(LASER_FIRE_INTERVAL, UpgradeTypes::LaserFireRate));
    m_leftCanonTurn = true;
    while (m_laserAmmo > 0) {
        if (!AnyBallMoving()) {
            m_barrelRotating = false;
            co_await Until([this] { return AnyBallMoving(); });
        }
        m_barrelRotating = true;
        --m_laserAmmo;
        if (PowerUpController::IsInstanced()) {
            PowerUpController::instance()->UpdateAmmoTimer(PowerUp::Type::LASER_PADDLE, m_laserAmmo);
        }
        const LaserCanon& canon = m_leftCanonTurn ? leftLaserCanon : rightLaserCanon;
        Shoot(canon);
        const float retractedY = canon.defaultBarrelPosition.y;
        co_await MoveBarrel(canon.barrel, 0.0f, retractedY, timing.recoil);
        co_await MoveBarrel(canon.barrel, retractedY, 0.0f, timing.back);
        m_leftCanonTurn = !m_leftCanonTurn;
    }
    // Out of ammunition: the laser ends by itself and the cannons go in.
    m_barrelRotating = false;
    if (HasPowerUp(PowerUps::Laser)) {
        m_powerUpFlags &= ~static_cast<int>(PowerUps::Laser);
        m_laserMode = false;
        ApplyLaserAppearance();
        co_await Retract();
    }
}

Sequence Paddle::Retract()
{
    co_await MoveCanons(true, false);
    co_await MoveCanons(false, false);
    for (const LaserCanon* canon : {&leftLaserCanon, &rightLaserCanon}) {
        if (GameObject* container = canon->container.get()) {
            container->SetActive(false);
        }
    }
}

void Paddle::Shoot(const LaserCanon& canon)
{
    ++m_laserShots;
    if (AudioController::IsInstanced()) {
        AudioController::instance()->Play(GameSound::LaserBeam);
    }
    GameObject* from = canon.barrel ? canon.barrel.get() : canon.container.get();
    const glm::vec3 at = from ? from->transform().position() : GetPosition();
    if (PowerUpController::IsInstanced() && PoolManager::IsInstanced()) {
        if (GameObject* beamTemplate = PowerUpController::instance()->laserBeamTemplate.get()) {
            PoolManager::instance()->GetInstance(*beamTemplate, {at.x, at.y + LASER_BEAM_SPAWN_OFFSET_Y, 0.0f},
                                                 glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
        }
    }
    if (GameObject* particles = canon.shotFireParticles.get()) {
        if (ParticleSystem* system = particles->GetComponent<ParticleSystem>()) {
            system->Play();
        }
    }
}

// ---- width ----

float Paddle::CenterWidth() const
{
    const GameObject* c = center.get();
    return c ? c->transform().localScale().x : CENTER_WIDTH_MINIMUM;
}

void Paddle::ChangeWidth(float change, float taskDuration)
{
    const float w = CenterWidth();
    const float applied = std::clamp(w + change, CENTER_WIDTH_MINIMUM, CENTER_WIDTH_MAXIMUM) - w;
    if (std::abs(applied) < MINIMUM_WIDTH_CHANGE || !isActiveAndEnabled()) {
        return;
    }
    StopSequence(m_widthSequence);
    // A change cut short by a limit takes proportionally less time.
    m_widthSequence = StartSequence(WidthTask(applied, std::abs(applied * taskDuration / change)));
}

void Paddle::RestoreDefaultWidth()
{
    const float w = CenterWidth();
    if (w == CENTER_WIDTH_MINIMUM) {
        return;
    }
    StopSequence(m_widthSequence);
    if (!isActiveAndEnabled()) {
        ApplyWidth(CENTER_WIDTH_MINIMUM);
        m_widthTaskRunning = false;
        return;
    }
    m_widthSequence = StartSequence(WidthTask(CENTER_WIDTH_MINIMUM - w, DEFAULT_WIDTH_TASK_DURATION));
}

Sequence Paddle::WidthTask(float change, float duration)
{
    m_widthTaskRunning = true;
    co_await NextFixedStep();
    if (enableTilting) {
        m_smoothedRotationY = 0.0f;
        if (GameObject* c = center.get()) {
            c->transform().SetLocalRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
        }
        co_await NextFixedStep();
    }
    const float from = CenterWidth();
    const float to = from + change;
    const float step = time().fixedDeltaTime();
    float elapsed = 0.0f;
    while (elapsed < duration) {
        ApplyWidth(from + (to - from) * elapsed / duration);
        elapsed += step;
        co_await NextFixedStep();
    }
    ApplyWidth(to);
    co_await NextFixedStep();
    m_widthTaskRunning = false;
}

void Paddle::ApplyWidth(float centerWidth)
{
    GameObject* c = center.get();
    if (!c) {
        return;
    }
    const float w = std::clamp(centerWidth, CENTER_WIDTH_MINIMUM, CENTER_WIDTH_MAXIMUM);
    glm::vec3 scale = c->transform().localScale();
    scale.x = w;
    c->transform().SetLocalScale(scale);
    // At the minimum only the corners show.
    for (SpriteRenderer* renderer : m_centerRenderers) {
        renderer->SetEnabled(w > CENTER_WIDTH_MINIMUM);
    }
    if (m_piecesContainer) {
        // The corners keep their own size whatever the centre's scale.
        m_piecesContainer->SetLocalScale({1.0f / scale.x, 1.0f / scale.y, 1.0f / scale.z});
    }
    if (m_capsule) {
        m_capsule->height = m_capsuleHeightAtStart + (w - m_centerWidthAtStart);
    }
    ComputeSize();
    const float spread = (w - m_centerWidthAtStart) / 2.0f;
    if (GameObject* left = leftCorner.get()) {
        glm::vec3 p = left->transform().localPosition();
        p.x = m_leftCornerStartX - spread;
        left->transform().SetLocalPosition(p);
    }
    if (GameObject* right = rightCorner.get()) {
        glm::vec3 p = right->transform().localPosition();
        p.x = m_rightCornerStartX + spread;
        right->transform().SetLocalPosition(p);
    }
    if (m_glow) {
        // The glow under the paddle spans its width.
        glm::vec3 glowScale = m_glow->localScale();
        glowScale.x = m_cacheWidth / m_widthAtStart;
        m_glow->SetLocalScale(glowScale);
    }
    if (m_body && BallController::IsInstanced()) {
        CheckPositionBoundaries();
    }
}

// ---- the bounce of a ball hit ----

void Paddle::CheckBounceTask()
{
    if (!isActiveAndEnabled() || !m_body) {
        return;
    }
    if (m_bounceState == BounceTaskState::Begin) {
        return; // a hit during the dip itself is ignored
    }
    StopSequence(m_bounceSequence);
    m_bounceSequence = StartSequence(BounceTask());
}

Sequence Paddle::BounceTask()
{
    co_await BounceHalf(BounceTaskState::Begin);
    co_await BounceHalf(BounceTaskState::Restore);
    m_bounceState = BounceTaskState::Idle;
}

Sequence Paddle::BounceHalf(BounceTaskState state)
{
    m_bounceState = state;
    co_await NextFixedStep();
    const float top = m_defaultPosition.y;
    const float bottom = top - BOUNCE_TASK_AMOUNT;
    const float to = state == BounceTaskState::Begin ? bottom : top;
    // The half resumes from the current height: the rest of the way in the rest of the time.
    const float from = m_bounceTaskPosY;
    const float f = std::clamp(std::abs(to - from) / BOUNCE_TASK_AMOUNT, 0.0f, 1.0f);
    const float duration = BOUNCE_TASK_DURATION * f;
    const float step = time().fixedDeltaTime();
    for (float elapsed = step; elapsed < duration; elapsed += step) {
        m_bounceTaskPosY = from + (to - from) * std::clamp(elapsed / duration, 0.0f, 1.0f);
        co_await NextFixedStep();
    }
    m_bounceTaskPosY = to;
}

} // namespace kelvane

namespace kelvane {

// ---- the glow of a ball hit ----

void Paddle::SetUpGlow()
{
    m_glowState = GlowTaskState::Idle;
    if (enableGlowTask && glowTaskShaderFloatParameters.empty()) {
        Log::Warning("[Paddle] Glow disabled: no float glow parameter");
        enableGlowTask = false;
    }
    ApplyGlow(0.0f, true);
}

float Paddle::GlowFloatValue(std::size_t index) const
{
    if (index >= glowTaskShaderFloatParameters.size()) {
        return 0.0f;
    }
    const GlowFloatParameter& parameter = glowTaskShaderFloatParameters[index];
    const SpriteRenderer* renderer = RendererOf(parameter.target);
    return renderer ? renderer->ownMaterial.GetFloat(parameter.name, parameter.defaultValue) : parameter.defaultValue;
}

void Paddle::CheckGlowTask()
{
    if (!enableGlowTask || !isActiveAndEnabled()) {
        return;
    }
    switch (m_glowState) {
    case GlowTaskState::GlowIn: return;
    case GlowTaskState::Waiting:
        // Still lit: the wait starts again.
        StopSequence(m_glowSequence);
        m_glowSequence = StartSequence(GlowTask(true));
        return;
    case GlowTaskState::GlowOut:
    case GlowTaskState::Idle:
        StopSequence(m_glowSequence);
        m_glowSequence = StartSequence(GlowTask(false));
        return;
    }
}

Sequence Paddle::GlowTask(bool skipGlowIn)
{
    if (!skipGlowIn) {
        co_await GlowHalf(true);
    }
    m_glowState = GlowTaskState::Waiting;
    if (glowTaskWaitGlowing > 0.0f) {
        co_await Seconds(glowTaskWaitGlowing);
    }
    co_await GlowHalf(false);
    m_glowState = GlowTaskState::Idle;
}

Sequence Paddle::GlowHalf(bool glowIn)
{
    m_glowState = glowIn ? GlowTaskState::GlowIn : GlowTaskState::GlowOut;
    // Resume from the level the first float parameter shows now.
    const GlowFloatParameter& first = glowTaskShaderFloatParameters.front();
    const float span = first.glowValue - first.defaultValue;
    float progress = span != 0.0f ? (GlowFloatValue(0) - first.defaultValue) / span : (glowIn ? 0.0f : 1.0f);
    progress = std::clamp(progress, 0.0f, 1.0f);
    if (glowIn) {
        progress = 1.0f - progress;
    }
    const float duration = glowTaskDuration;
    float t = duration - duration * progress;
    while (t < duration) {
        ApplyGlow(t / duration, glowIn);
        co_await NextFrame();
        t += time().deltaTime();
    }
    ApplyGlow(1.0f, glowIn);
}

void Paddle::ApplyGlow(float u, bool glowIn)
{
    const float k = glowIn ? u : 1.0f - u; // 0 = default, 1 = glowing
    for (const GlowFloatParameter& parameter : glowTaskShaderFloatParameters) {
        if (SpriteRenderer* renderer = RendererOf(parameter.target)) {
            renderer->ownMaterial.SetFloat(parameter.name,
                                           parameter.defaultValue + (parameter.glowValue - parameter.defaultValue) * k);
        }
    }
    for (const GlowColorParameter& parameter : glowTaskShaderColorParameters) {
        SpriteRenderer* renderer = RendererOf(parameter.target);
        if (!renderer) {
            continue;
        }
        const glm::vec4 from = m_laserMode ? parameter.laserDefaultValue : parameter.defaultValue;
        const glm::vec4 to = m_laserMode ? parameter.laserGlowValue : parameter.glowValue;
        const glm::vec4 color = from + (to - from) * k;
        renderer->ownMaterial.SetColor(parameter.name, color);
        if (parameter.name == "_Color") {
            renderer->color = color;
        }
    }
}

} // namespace kelvane

namespace kelvane {

// ---- shader animations ----

float Paddle::EvaluateShaderAnimation(const ShaderAnimation& animation, float seconds)
{
    float s = std::sin(seconds * animation.speed);
    if (animation.absoluteValue) {
        s = std::abs(s);
    }
    float v = animation.modifier + s * animation.amplitude;
    if (animation.setMinValue) {
        v = std::max(v, animation.minValue);
    }
    if (animation.setMaxValue) {
        v = std::min(v, animation.maxValue);
    }
    return v;
}

void Paddle::UpdateShaderAnimations()
{
    const float t = time().time() - m_levelStartTime;
    const CenterAnimationParameters& center = centerAnimationParameters;
    if (SpriteRenderer* renderer = RendererOf(center.target)) {
        glm::vec4 direction = center.direction;
        direction.x = m_smoothedRotationY * center.rotationRatio;
        direction.y = center.amplitude * std::tan(t * center.speed);
        // tan runs off near its poles: only finite values reach the material.
        if (std::isfinite(direction.x) && std::isfinite(direction.y)) {
            renderer->ownMaterial.SetColor(center.attributeName, direction);
        }
    }
    for (const ShaderAnimation& animation : shaderAnimations) {
        if (SpriteRenderer* renderer = RendererOf(animation.target)) {
            const float v = EvaluateShaderAnimation(animation, t);
            if (std::isfinite(v)) {
                renderer->ownMaterial.SetFloat(animation.attributeName, v);
            }
        }
    }
    for (const ShaderColorAnimation& animation : shaderColorAnimations) {
        if (SpriteRenderer* renderer = RendererOf(animation.target)) {
            const glm::vec4 from = m_laserMode ? animation.laserFrom : animation.defaultFrom;
            const glm::vec4 to = m_laserMode ? animation.laserTo : animation.defaultTo;
            renderer->ownMaterial.SetColor(animation.attributeName, from + (to - from) * (std::sin(t * animation.speed) * 0.5f + 0.5f));
        }
    }
}

} // namespace kelvane
