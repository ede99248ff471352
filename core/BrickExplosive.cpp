#include "core/BrickExplosive.h"

#include <algorithm>

#include "platform/Log.h"

namespace kelvane {

int BrickExplosive::GetDestroyParticlePoolAllocationSize() const
{
    return std::clamp(explosiveBricksInLevel, DESTROY_PARTICLE_POOL_MIN, DESTROY_PARTICLE_POOL_MAX);
}

const Material* BrickExplosive::GetOriginalBrickMaterial_ZTestAlways() const
{
    Log::Error("[BrickExplosive.GetOriginalBrickMaterial_ZTestAlways] Not implemented");
    return nullptr;
}

} // namespace kelvane
