#pragma once
#include <glm/vec3.hpp>

#include "progress/BrickColorConfiguration.h"
#include "core/BrickHitRules.h"

namespace kelvane {

class Ball;
class Brick;
class GameObject;

// Why a brick is destroyed by something other than a direct hit.
enum class ExplosionHit : int {
    None = 0,
    ExplosiveBrickIndirectHit = 1,
    FireballIndirectHit = 2,
    ActivatedAllBrickSwitches = 3,
};

// What a brick asks of the play session around it: combo and score, switch detonation, explosions,
// sounds, the camera, power-ups and coins. The game manager plugs its implementation into
// ServiceSlot<BrickWorld> when the level starts; until then these do nothing, so a brick works anywhere
// (template previews, tests).
class BrickWorld {
public:
    virtual ~BrickWorld() = default;

    // Combo of consecutive brick hits without touching the paddle.
    virtual void AddCombo() {}
    virtual int ComboCount() const { return 0; }
    // The ball speed rate the score shows (1 at the start speed).
    virtual float SpeedRate() const { return 1.0f; }
    // Adds points to the level score and shows them at the brick.
    virtual void AddScore(Brick& /*brick*/, int /*points*/) {}
    virtual void OnBrickDestroyed(Brick& /*brick*/, bool /*hitByLaserBeam*/) {}
    // A brick showing the see-through material of shown invisible bricks has been revealed.
    virtual void OnBrickLoseInvisibleState(Brick& /*brick*/) {}
    // Blows up every switch of this brick's definition when all are pressed; true when it did.
    virtual bool DetonateSwitch(Brick& /*brick*/) { return false; }
    virtual void AddBrickExplosionTask(const glm::vec3& /*center*/, float /*radius*/, ExplosionHit /*hit*/) {}
    virtual void AddBrickExplosionImmediate(const glm::vec3& /*center*/, float /*radius*/, ExplosionHit /*hit*/) {}
    virtual void PlaySound(BrickHitRules::Sound /*sound*/) {}
    virtual void ShakeCamera() {}
    // A power-up fixed by the level, or a chance of a random one (type NONE, -1).
    virtual void SpawnPowerUp(int /*type*/, const glm::vec3& /*position*/) {}
    virtual void TrySpawnRandomPowerUp(const glm::vec3& /*position*/, const glm::vec3& /*contactPoint*/) {}
    // Extra chance of a coin burst from the upgrades: level x increment per level (0 without).
    virtual float CoinDropRateBonus() const { return 0.0f; }
    // Starts a burst of coins sized by the brick's lives at spawn (1, 2, or 3 and more).
    virtual void SpawnCoinBurst(const glm::vec3& /*position*/, int /*initialHealth*/) {}
    // The base materials every brick colour is a copy of (the game manager's scene data).
    virtual const BrickBaseMaterials& BaseMaterials() const { return m_noMaterials; }
    // Particles of a fireball's hit, shown instead of a brick's own destroy particles; null for none.
    virtual GameObject* FireballHitParticlesTemplate() const { return nullptr; }
    // Particles where a laser beam strikes a brick; null for none.
    virtual GameObject* LaserHitParticlesTemplate() const { return nullptr; }
    // Explosive bricks in the level being played (sizes the explosion particles' pool).
    virtual int ExplosiveBricksInLevel() const { return 0; }

private:
    BrickBaseMaterials m_noMaterials;
};

// How a brick reads the ball that hit it. The ball controller plugs its implementation into
// ServiceSlot<BrickBalls>; until then a ball counts as an ordinary one.
class BrickBalls {
public:
    virtual ~BrickBalls() = default;
    // Fire mode, giant size, and whether the ball reports itself stuck.
    virtual BrickHitBall Describe(const Ball& /*ball*/) const { return {}; }
    // The ball touched something that counts as play: now is its last normal activity.
    virtual void UpdateLastNormalActivityTime(Ball& /*ball*/) {}
    // The common ball speed over the start speed (1 at the start), for how hard fragments fly.
    virtual float SpeedRatio() const { return 1.0f; }
};

} // namespace kelvane
