#pragma once
#include "core/Brick.h"

namespace kelvane {

// The mesh brick: lit and bevelled in its colour (or its blinking variant), see-through while a shown
// invisible brick, and shattering into fragments that fly from the contact point.
class Brick3D : public Cloneable<Brick3D, Brick> {
public:
    // Fragments pool: min(FRAGMENTS_POOL_EXPLOSIVE_CAP, 2 x explosive bricks of the level) + this.
    static constexpr int FRAGMENTS_POOL_BASE = 20;
    static constexpr int FRAGMENTS_POOL_EXPLOSIVE_CAP = 30;

    Ref<GameObject> fragmentsTemplate;
    bool useBlinkingShader = false;

    Brick3D() = default;
    Brick3D(const Brick3D& other) = default;
    void RemapReferences(const CloneMap& map) override;

    Material* GetBrickMaterialTemplate(BrickColorConfiguration& color) const override;
    Material* GetAlphaBrickMaterialTemplate(BrickColorConfiguration& color) const override;
    const Material* GetOriginalBrickMaterial() const override;
    using Brick::GetAlphaBrickMaterialTemplate;
    using Brick::GetBrickMaterialTemplate;

    void CreatePools() override;
    static int FragmentsPoolSize(int explosiveBricksInLevel);

protected:
    void OnDestroyed(const glm::vec3& contactPoint, const BrickHitBall* ball, ExplosionHit explosionHit) override;
};

} // namespace kelvane
