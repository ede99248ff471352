#pragma once
#include "core/Brick.h"

#include <glm/vec3.hpp>

namespace kelvane {

class SpriteRenderer;

// A brick that goes with any single hit and blows up the bricks around it. It glows in its colour's
// explosive material and has no always-on-top material, so its colour change keeps its own.
class BrickExplosive : public Cloneable<BrickExplosive, Brick> {
public:
    // Seconds of game time a chained explosion waits before it strikes.
    static constexpr float EXPLOSION_DELAY_TIME = 0.175f;
    static constexpr int DESTROY_PARTICLE_POOL_MIN = 10;
    static constexpr int DESTROY_PARTICLE_POOL_MAX = 60;
    // The halo behind the brick breathes between these alphas, once per HALO_PERIOD seconds of game time.
    static constexpr float HALO_ALPHA_MIN = 0.35f;
    static constexpr float HALO_ALPHA_MAX = 0.8f;
    static constexpr float HALO_PERIOD = 0.9f;

    // Its colour's explosive material and the base explosive one; no see-through material, and never
    // an always-on-top one.
    static constexpr MaterialsDef MATERIALS{"BrickExplosive", MaterialsDef::Source::Explosive, MaterialsDef::Source::None,
                                            MaterialsDef::Source::Explosive, MaterialsDef::Source::Missing};

    BrickExplosive() : Cloneable(MATERIALS) {}
    BrickExplosive(const BrickExplosive& other) = default;

    // Tints the halo in the colour's explosive colour.
    void Configure(const BrickConfiguration& configuration, float scale, float rotation) override;
    void Update() override;

    bool IsExplosive() const override { return true; }
    // The level's explosive bricks, clamped to 10 .. 60.
    int GetDestroyParticlePoolAllocationSize() const override;

    // The halo's alpha at `seconds` of game time.
    static float HaloAlphaAt(float seconds);

protected:
    // Explosion particles in the colour's explosive gradients, at the brick's scale.
    void GenerateDestroyParticles(const BrickHitBall* ball) override;

private:
    SpriteRenderer* Halo() const;
    glm::vec3 m_haloColor{1.0f};
};

} // namespace kelvane
