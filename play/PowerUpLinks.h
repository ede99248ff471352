#pragma once
#include "core/GameManagerLinks.h"
#include "play/PaddleServices.h"

namespace kelvane {

// Plugs the power-up controller into the game manager's power-up seam (drops from bricks, pools, the
// timers at a loss and at game over) and the paddle's magnet count into the timers, for one run.
class PowerUpLinks {
public:
    PowerUpLinks() = delete;

    class PowerUps final : public GameManagerLinks::PowerUps {
    public:
        void StopTimers() override;
        void FreezeTimers() override;
        void CreatePools() override;
        void Spawn(int type, const glm::vec3& position) override;
        void SpawnChance(const glm::vec3& position, const glm::vec3& contactPoint) override;
    };

    class Paddle final : public PaddleServices {
    public:
        void OnMagnetCatch(int usesLeft) override;
    };

    // Sets them all into the current run's slots.
    static void Plug();
};

} // namespace kelvane
