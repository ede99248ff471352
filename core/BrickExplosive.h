#pragma once
#include "core/Brick.h"

namespace kelvane {

// A brick that goes with any single hit and blows up the bricks around it.
class BrickExplosive : public Cloneable<BrickExplosive, Brick> {
public:
    // Seconds of game time a chained explosion waits before it strikes.
    static constexpr float EXPLOSION_DELAY_TIME = 0.175f;
    static constexpr int DESTROY_PARTICLE_POOL_MIN = 10;
    static constexpr int DESTROY_PARTICLE_POOL_MAX = 60;

    // Explosive bricks of the level being played (set by the game manager before pools are made).
    int explosiveBricksInLevel = 0;

    bool IsExplosive() const override { return true; }
    int GetDestroyParticlePoolAllocationSize() const override;

protected:
    const Material* GetOriginalBrickMaterial_ZTestAlways() const override;
    bool HasOverlayMaterial() const override { return false; }
};

} // namespace kelvane
