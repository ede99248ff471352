/*
 * Gives an explosive brick its pulsing halo and its coloured destroy particles. Configure takes
 * the halo tint from the brick's colour configuration, and Update combines that tint with an alpha
 * computed from game time. Since the alpha depends on time alone, bricks sharing a clock pulse in
 * step. Particles come from a pool sized by the level's count of explosive bricks.
 */
#include "core/BrickExplosive.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/constants.hpp>

#include "progress/BrickColorConfiguration.h"
#include "core/BrickTint.h"
#include "foundation/ServiceSlot.h"
#include "platform/objects/GameObject.h"
#include "platform/objects/Log.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/objects/Time.h"
#include "platform/objects/Transform.h"

namespace kelvane {

int BrickExplosive::GetDestroyParticlePoolAllocationSize() const
{
    return std::clamp(ServiceSlot<BrickWorld>::Get().ExplosiveBricksInLevel(), DESTROY_PARTICLE_POOL_MIN,
                      DESTROY_PARTICLE_POOL_MAX);
}

SpriteRenderer* BrickExplosive::Halo() const { return gameObject().GetComponentInChildren<SpriteRenderer>(true); }

void BrickExplosive::Configure(const BrickConfiguration& configuration, float scale, float rotation)
{
    Brick::Configure(configuration, scale, rotation);
    // Without a colour configuration the halo keeps its previous tint, white at first.
    if (BrickColorConfiguration* color = GetColorConfiguration()) {
        m_haloColor = glm::vec3(color->explosiveColor);
    }
    // Applies the new tint now, not at the next frame's Update.
    Update();
}

float BrickExplosive::HaloAlphaAt(float seconds)
{
    // Cosine wave from 0 to 1 and back: 0 s gives alpha 0.35, 0.225 s gives 0.575, 0.45 s gives
    // 0.8.
    const float wave = 0.5f - 0.5f * std::cos(glm::two_pi<float>() * seconds / HALO_PERIOD);
    return HALO_ALPHA_MIN + (HALO_ALPHA_MAX - HALO_ALPHA_MIN) * wave;
}

void BrickExplosive::Update()
{
    if (SpriteRenderer* halo = Halo()) {
        halo->color = glm::vec4(m_haloColor, HaloAlphaAt(time().time()));
    }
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
