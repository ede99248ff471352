#pragma once
#include "core/BrickWorld.h"
#include "core/GameManagerLinks.h"
#include "core/LevelLayoutLinks.h"
#include "play/BallController.h"

namespace kelvane {

class Runtime;

// Plugs the ball controller and the paddle into the game manager's seams for one run: spawning and
// cloning balls, lost balls, the paddle's state at a loss and at game over.
class BallLinks {
public:
    BallLinks() = delete;

    class Balls final : public GameManagerLinks::Balls {
    public:
        void Remove(Ball* ball) override;
        bool HasActiveBalls() const override;
        int SpawnedBallCount() const override;
        bool AnySpawnedFireball() const override;
        bool AnySpawnedEnergyball() const override;
        bool IsEnergyball(const Ball* ball) const override;
        void SpawnBallOnPaddle() override;
        void CreatePools() override;
        bool IsAttachedToPaddle(const Ball* ball) const override;
        float Radius(const Ball* ball) const override;
        float PositionX(const Ball* ball) const override;
        void CloneMovingBall(Ball* source) override;
        void CloneAttachedBall(Ball* source, float offsetX) override;
        void TurnBallsIntoCoins() override;
    };

    class Paddle final : public GameManagerLinks::Paddle {
    public:
        bool HasAttachedBall() const override;
        float CenterX() const override;
        void RemoveAllPowerUps() override;
        void OnGameOver() override;
    };

    // What a brick asks of the ball that hit it.
    class BrickBalls final : public ::kelvane::BrickBalls {
    public:
        BrickHitBall Describe(const Ball& ball) const override;
        void UpdateLastNormalActivityTime(Ball& ball) override;
        float SpeedRatio() const override;
    };

    // What the level layout reads of the ball and paddle templates, and tells the ball controller.
    class LayoutTemplates final : public LevelLayoutLinks::PlayTemplates {
    public:
        float PaddleTemplateHeight() const override;
        float BallTemplateRadius() const override;
        glm::vec3 BallSpawnPosition(const glm::vec3& paddlePosition, float radius) const override;
        const Material* BallTrailMaterial() const override;
    };
    class LayoutPlay final : public LevelLayoutLinks::Play {
    public:
        void SetSpeedAccelerationMultiplier(float multiplier) override;
        // The level's limit on random power-ups, for the power-up controller.
        void SetPowerUpsRestriction(LevelData::Level::PowerUpsSpawnRestriction restriction) override;
    };

    // A ball bursting into coins at a clear.
    class CoinBursts final : public BallController::CoinBursts {
    public:
        void BurstFromBall(glm::vec3 position) override;
    };

    // Sets them all into the current run's slots.
    static void Plug();
};

} // namespace kelvane
