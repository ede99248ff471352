#pragma once
#include "core/Brick.h"

namespace kelvane {

// A brick that goes with any single hit and blows up the bricks around it. It glows in its colour's
// explosive material and has no always-on-top material, so its colour change keeps its own.
class BrickExplosive : public Cloneable<BrickExplosive, Brick> {
public:
    // Seconds of game time a chained explosion waits before it strikes.
    static constexpr float EXPLOSION_DELAY_TIME = 0.175f;
    static constexpr int DESTROY_PARTICLE_POOL_MIN = 10;
    static constexpr int DESTROY_PARTICLE_POOL_MAX = 60;

    bool IsExplosive() const override { return true; }
    // The level's explosive bricks, clamped to 10 .. 60.
    int GetDestroyParticlePoolAllocationSize() const override;

    Material* GetBrickMaterialTemplate(BrickColorConfiguration& color) const override;
    Material* GetAlphaBrickMaterialTemplate(BrickColorConfiguration& color) const override;
    const Material* GetOriginalBrickMaterial() const override;
    const Material* GetOriginalBrickMaterial_ZTestAlways() const override;
    using Brick::GetAlphaBrickMaterialTemplate;
    using Brick::GetBrickMaterialTemplate;

protected:
    bool HasOverlayMaterial() const override { return false; }
    // Explosion particles in the colour's explosive gradients, at the brick's scale.
    void GenerateDestroyParticles(const BrickHitBall* ball) override;
};

} // namespace kelvane
