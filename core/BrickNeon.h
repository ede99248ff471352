#pragma once
#include "core/Brick.h"

namespace kelvane {

class ParticleSystem;

// The glowing brick: its look is a particle glow in its colour rather than a lit surface, so it has no
// brick material of its own; its destruction leaves an afterglow of the same colour.
class BrickNeon : public Cloneable<BrickNeon, Brick> {
public:
    // Alpha of the bright tube inside the glow.
    static constexpr float TUBE_ALPHA = 0.6f;

    // The glow particles' start size at scale 1 (world units, x and y).
    glm::vec2 glowStartSize{1.0f, 0.5f};

    // No material at all: a neon brick asked for its brick material logs the error and gives none.
    static constexpr MaterialsDef MATERIALS{"BrickNeon", MaterialsDef::Source::Missing, MaterialsDef::Source::None,
                                            MaterialsDef::Source::None, MaterialsDef::Source::None};

    BrickNeon() : Cloneable(MATERIALS) {}
    BrickNeon(const BrickNeon& other) = default;

    void Configure(const BrickConfiguration& configuration, float scale, float rotation) override;

    // The glow's start colour (the colour's brick material colour) and size (scaled with the brick).
    glm::vec4 glowColor() const { return m_glowColor; }
    glm::vec2 glowSize() const { return m_glowSize; }
    // The glow's particle system: the first one below the brick.
    ParticleSystem* GetGlow() const;

protected:
    void SetScale(float scale) override;
    // A copy (not pooled) at the brick in the glow's colour, removing itself once its particles are over.
    void GenerateDestroyParticles(const BrickHitBall* ball) override;

private:
    glm::vec4 m_glowColor{1.0f};
    glm::vec2 m_glowSize{1.0f, 0.5f};
};

} // namespace kelvane
