/*
 * Passes what bricks ask for on to the game manager, the audio and screen controllers, the coins
 * and the power-up link. It keeps no state of its own: each call that needs the game manager looks
 * it up again. Without one, commands are dropped and questions get a neutral answer such as 0,
 * false or null, so a brick can call in without checking first. Speed, sounds, camera shake, coins
 * and power-ups do not go through the manager.
 */
#include "core/GameManagerBrickWorld.h"

#include "core/Brick.h"
#include "core/Coin.h"
#include "core/GameManager.h"
#include "foundation/AudioController.h"
#include "foundation/ScreenController.h"
#include "foundation/PlaySession.h"
#include "foundation/ServiceSlot.h"
#include "progress/Upgrades.h"

namespace kelvane {

namespace {
// May be null, so each caller tests the result before using it.
GameManager* Manager() { return GameManager::instance(); }

// The switch has no default; a value outside the listed cases ends at None after it.
GameSound SoundOf(BrickHitRules::Sound sound)
{
    switch (sound) {
    case BrickHitRules::Sound::BigBallHitBrick: return GameSound::OnBigBallHitBrick;
    case BrickHitRules::Sound::HitInvisibleBrick: return GameSound::OnHitInvisibleBrick;
    case BrickHitRules::Sound::PressSwitch: return GameSound::OnPressSwitch;
    case BrickHitRules::Sound::HitUnbreakableBrick: return GameSound::OnHitUnbreakableBrick;
    case BrickHitRules::Sound::BrickExplode: return GameSound::OnBrickExplode;
    case BrickHitRules::Sound::HitBrick: return GameSound::OnHitBrick;
    }
    return GameSound::None;
}
} // namespace

// Going through SetComboCount keeps the record in step: with count and record both at 4, one call
// makes both 5.
void GameManagerBrickWorld::AddCombo()
{
    if (GameManager* manager = Manager()) {
        manager->SetComboCount(manager->comboCount() + 1);
    }
}

int GameManagerBrickWorld::ComboCount() const
{
    const GameManager* manager = Manager();
    return manager ? manager->comboCount() : 0;
}

float GameManagerBrickWorld::SpeedRate() const
{
    return static_cast<float>(PlaySession::Current().speedRate);
}

void GameManagerBrickWorld::AddScore(Brick& brick, int points)
{
    if (GameManager* manager = Manager()) {
        manager->AddBrickScore(brick, points);
    }
}

void GameManagerBrickWorld::OnBrickDestroyed(Brick& brick, bool hitByLaserBeam)
{
    if (GameManager* manager = Manager()) {
        manager->OnBrickDestroyed(&brick, hitByLaserBeam);
    }
}

void GameManagerBrickWorld::OnBrickLoseInvisibleState(Brick& brick)
{
    if (GameManager* manager = Manager()) {
        manager->OnBrickLoseInvisibleState(brick);
    }
}

bool GameManagerBrickWorld::DetonateSwitch(Brick& brick)
{
    GameManager* manager = Manager();
    const auto& configuration = brick.GetConfiguration();
    // The order matters: the manager and the configuration are both tested before the
    // configuration is dereferenced. False therefore also covers a missing manager or a brick
    // without a configuration.
    return manager && configuration && manager->DetonateSwitch(*configuration);
}

void GameManagerBrickWorld::AddBrickExplosionTask(const glm::vec3& center, float radius, ExplosionHit hit)
{
    if (GameManager* manager = Manager()) {
        manager->AddBrickExplosionTask(center, radius, hit);
    }
}

void GameManagerBrickWorld::AddBrickExplosionImmediate(const glm::vec3& center, float radius, ExplosionHit hit)
{
    if (GameManager* manager = Manager()) {
        manager->AddBrickExplosionImmediate(center, radius, hit);
    }
}

void GameManagerBrickWorld::ShakeCamera()
{
    // Nothing while no screen controller has been made.
    if (ScreenController::IsInstanced()) {
        ScreenController::instance()->ShakeCamera();
    }
}

void GameManagerBrickWorld::PlaySound(BrickHitRules::Sound sound)
{
    if (AudioController::IsInstanced()) {
        AudioController::instance()->Play(SoundOf(sound));
    }
}

const BrickBaseMaterials& GameManagerBrickWorld::BaseMaterials() const
{
    const GameManager* manager = Manager();
    // The BrickWorld:: qualifier picks the base class's materials; an unqualified call would
    // dispatch back here and recurse without end.
    return manager ? manager->brickTables().baseMaterials() : BrickWorld::BaseMaterials();
}

void GameManagerBrickWorld::SpawnPowerUp(int type, const glm::vec3& position)
{
    // Until a real power-up controller is plugged in, the link's base class takes this call and
    // does nothing.
    ServiceSlot<GameManagerLinks::PowerUps>::Get().Spawn(type, position);
}

void GameManagerBrickWorld::TrySpawnRandomPowerUp(const glm::vec3& position, const glm::vec3& contactPoint)
{
    ServiceSlot<GameManagerLinks::PowerUps>::Get().SpawnChance(position, contactPoint);
}

float GameManagerBrickWorld::CoinDropRateBonus() const
{
    // The brick's chance times (1 + this) is the coin drop rate with its upgrades.
    return Upgrades::GetValueWithUpgrades(1.0f, UpgradeTypes::CoinsDropRate) - 1.0f;
}

// The manager counts these from the level's data at level start, not from the bricks still
// standing.
int GameManagerBrickWorld::ExplosiveBricksInLevel() const
{
    const GameManager* manager = Manager();
    return manager ? manager->GetExplosiveBricksAmountInThisLevel() : 0;
}

void GameManagerBrickWorld::SpawnCoinBurst(const glm::vec3& position, int initialHealth)
{
    Coin::SpawnBurst(position, Coin::BurstForHealth(initialHealth));
}

// Callers must accept null, which is the answer without a manager.
GameObject* GameManagerBrickWorld::FireballHitParticlesTemplate() const
{
    const GameManager* manager = Manager();
    return manager ? manager->fireballHitParticles.get() : nullptr;
}

} // namespace kelvane
