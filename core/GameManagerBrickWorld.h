#pragma once
#include "core/BrickWorld.h"

namespace kelvane {

// What bricks ask of the play session, answered by the play scene's game manager: combo, score and the
// registry of bricks, sounds through the audio controller, the base materials and the level's counts.
// Switch detonation and explosions are the game manager's, coins the coin pool's, power-ups the power-up
// controller's through the game manager's power-up link.
class GameManagerBrickWorld : public BrickWorld {
public:
    void AddCombo() override;
    int ComboCount() const override;
    float SpeedRate() const override;
    void AddScore(Brick& brick, int points) override;
    void OnBrickDestroyed(Brick& brick, bool hitByLaserBeam) override;
    void OnBrickLoseInvisibleState(Brick& brick) override;
    bool DetonateSwitch(Brick& brick) override;
    void AddBrickExplosionTask(const glm::vec3& center, float radius, ExplosionHit hit) override;
    void AddBrickExplosionImmediate(const glm::vec3& center, float radius, ExplosionHit hit) override;
    void PlaySound(BrickHitRules::Sound sound) override;
    void ShakeCamera() override;
    const BrickBaseMaterials& BaseMaterials() const override;
    void SpawnPowerUp(int type, const glm::vec3& position) override;
    void TrySpawnRandomPowerUp(const glm::vec3& position, const glm::vec3& contactPoint) override;
    float CoinDropRateBonus() const override;
    int ExplosiveBricksInLevel() const override;
    void SpawnCoinBurst(const glm::vec3& position, int initialHealth) override;
    GameObject* FireballHitParticlesTemplate() const override;
};

} // namespace kelvane
