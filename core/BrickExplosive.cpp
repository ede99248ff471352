#include "core/BrickExplosive.h"

#include <algorithm>

#include "core/BrickColorConfiguration.h"
#include "core/BrickTint.h"
#include "foundation/ServiceSlot.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/Transform.h"

namespace kelvane {

int BrickExplosive::GetDestroyParticlePoolAllocationSize() const
{
    return std::clamp(ServiceSlot<BrickWorld>::Get().ExplosiveBricksInLevel(), DESTROY_PARTICLE_POOL_MIN,
                      DESTROY_PARTICLE_POOL_MAX);
}

Material* BrickExplosive::GetBrickMaterialTemplate(BrickColorConfiguration& color) const
{
    return &color.GetExplosiveBrickMaterial();
}

Material* BrickExplosive::GetAlphaBrickMaterialTemplate(BrickColorConfiguration& /*color*/) const { return nullptr; }

const Material* BrickExplosive::GetOriginalBrickMaterial() const
{
    return &ServiceSlot<BrickWorld>::Get().BaseMaterials().explosiveBrickMaterial;
}

const Material* BrickExplosive::GetOriginalBrickMaterial_ZTestAlways() const
{
    Log::Error("[BrickExplosive.GetOriginalBrickMaterial_ZTestAlways] Not implemented");
    return nullptr;
}

void BrickExplosive::GenerateDestroyParticles(const BrickHitBall* /*ball*/)
{
    const glm::vec3 position = transform().position();
    const glm::vec3 scale = GetDefaultScaleVector();
    GameObject* particles = SpawnPooledParticles(destroyParticlesTemplate.get(), {position.x, position.y, PARTICLES_DEPTH},
                                                 &scale, false);
    BrickColorConfiguration* color = GetColorConfiguration();
    if (particles && color) {
        BrickTint::SetExplosionGradients(*particles, color->GetExplosiveMainGradient(), color->GetExplosiveTrailColor(),
                                         color->GetExplosiveTrailGradient());
    }
}

} // namespace kelvane
