/*
 * Turns changes of the power-up flags into paddle looks and cannon movement. Adding or removing
 * the laser sets the mode, recolours the sprites and starts a sequence that either slides the
 * cannons out and fires, or slides them in. One handle holds the current sequence, so a new one
 * replaces the old. Firing spends the ammunition shot by shot, and when it runs out the sequence
 * clears the laser flag and retracts by itself.
 */
#include "play/Paddle.h"

// The paddle's power-ups and its laser cannons: how they come out, fire and go back in.

#include <algorithm>

#include <glm/gtc/quaternion.hpp>

#include "core/GameManager.h"
#include "foundation/AudioController.h"
#include "platform/objects/GameObject.h"
#include "platform/render/ParticleSystem.h"
#include "play/BallController.h"
#include "play/PowerUp.h"
#include "play/PowerUpController.h"
#include "foundation/PoolManager.h"
#include "platform/render/SpriteRenderer.h"

namespace kelvane {

// ---- power-ups ----

void Paddle::AddPowerUp(PowerUps powerUp)
{
    // A power-up already held changes nothing here, so a second laser does not restart the
    // cannons; the firing loop simply goes on reading the current ammunition.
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
    // Drops any bits beyond the two handled above, without a removal step for them.
    m_powerUpFlags = 0;
    RestoreDefaultWidth();
}

void Paddle::OnAddPowerUp(PowerUps powerUp)
{
    if (powerUp == PowerUps::Laser) {
        m_laserMode = true;
        // The mode must be set first, since the colours are picked from it.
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
    // The flag stays set, but replacing the firing sequence with the retracting one ends the
    // shots.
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
    // Recoil and return always add up to the interval. At 0.25 s the recoil takes 0.05 and the
    // return 0.2; at 0.08 s, below twice the recoil time, each takes 0.04, so the return is never
    // shorter than the recoil.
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
    // The old sequence must stop before the new one starts, or both would write the same
    // positions. A stopped sequence cannot reset the rotating flag, so that is done here.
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
            // Local y runs between the retracted height and 0. With a retracted height of -0.8 and
            // 0.1 s of the 0.4 elapsed, u is 0.25: going out gives -0.6, going in gives -0.2.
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
        // A duration of zero goes straight to the end height, without dividing by zero or waiting
        // a frame.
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
    // Without a game manager the wait ends at once, so the sequence cannot hang here.
    co_await Until([] { return !GameManager::IsInstanced() || GameManager::instance()->isGameStarted(); });
    // Worked out once per sequence, so the rate stays the same for all of its shots.
    const LaserTiming timing =
        ComputeLaserTiming(PowerUp::GetValueWithUpgradesInverse(LASER_FIRE_INTERVAL, UpgradeTypes::LaserFireRate));
    m_leftCanonTurn = true;
    // Ammunition is first read here, after the cannons are out and the game has started, and again
    // before each shot, so a refill during firing prolongs the loop.
    while (m_laserAmmo > 0) {
        // No ammunition is spent while no ball is moving.
        if (!AnyBallMoving()) {
            m_barrelRotating = false;
            co_await Until([this] { return AnyBallMoving(); });
        }
        m_barrelRotating = true;
        --m_laserAmmo;
        if (PowerUpController::IsInstanced()) {
            PowerUpController::instance()->UpdateAmmoTimer(PowerUp::Type::LASER_PADDLE, m_laserAmmo);
        }
        // The reference stays valid across the waits below because it names a member of the
        // paddle, not a local.
        const LaserCanon& canon = m_leftCanonTurn ? leftLaserCanon : rightLaserCanon;
        Shoot(canon);
        const float retractedY = canon.defaultBarrelPosition.y;
        // The shot leaves while the barrel is fully out; then it recoils to its retracted height
        // and comes back. The cannons take turns, so at 0.25 s between shots each one fires about
        // every 0.5 s.
        co_await MoveBarrel(canon.barrel, 0.0f, retractedY, timing.recoil);
        co_await MoveBarrel(canon.barrel, retractedY, 0.0f, timing.back);
        m_leftCanonTurn = !m_leftCanonTurn;
    }
    // Out of ammunition: the laser ends by itself and the cannons go in.
    m_barrelRotating = false;
    // RemovePowerUp is not used here because it would stop m_canonSequence, the very sequence
    // running this code. Awaiting Retract keeps the movement under the same handle, so a laser
    // added meanwhile can still replace it.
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
    // Containers are switched off only after both stages, so the slide stays visible;
    // ExtendAndFire switches them on again.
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
    // The beam starts from the barrel, else the container, else the paddle itself. A start at y =
    // -8 puts the beam at -6.5, with z forced to 0.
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

} // namespace kelvane
