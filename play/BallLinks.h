#pragma once
#include "core/GameManagerLinks.h"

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
        int PaddleTypeOf(const GameObject* object) const override;
    };

    // Sets both into the current run's slots.
    static void Plug();
};

} // namespace kelvane
