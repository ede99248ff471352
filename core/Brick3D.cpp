/*
 * Gives the mesh brick its materials, its blinking glow and the fragments it breaks into. One flag
 * picks the plain or the blinking material and also decides whether the per-frame update does any
 * work. The fragments pool is set up from the template at level start; destruction runs the base
 * effects first, then takes one instance, gives it the brick's scale and material, and throws the
 * pieces from the contact point.
 */
#include "core/Brick3D.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/constants.hpp>

#include "progress/BrickColorConfiguration.h"
#include "core/BrickFragments.h"
#include "core/FragmentsPool.h"
#include "foundation/PoolManager.h"
#include "foundation/ServiceSlot.h"
#include "platform/objects/GameObject.h"
#include "platform/objects/Time.h"
#include "platform/objects/Transform.h"

namespace kelvane {

void Brick3D::RemapReferences(const CloneMap& map)
{
    Brick::RemapReferences(map);
    fragmentsTemplate = map.Map(fragmentsTemplate);
}

Material* Brick3D::GetBrickMaterialTemplate(BrickColorConfiguration& color) const
{
    return useBlinkingShader ? &color.GetBlinkingBrickMaterial() : &color.GetBrickMaterial();
}

Material* Brick3D::GetAlphaBrickMaterialTemplate(BrickColorConfiguration& color) const
{
    return &color.GetAlphaBrickMaterial();
}

const Material* Brick3D::GetOriginalBrickMaterial() const
{
    const BrickBaseMaterials& base = ServiceSlot<BrickWorld>::Get().BaseMaterials();
    return useBlinkingShader ? &base.blinkingBrickMaterial : &base.brickMaterial;
}

// Rises from 0 at the start of a period to 1 halfway and falls back to 0; a quarter of the way in
// it is 0.5.
float Brick3D::BlinkAt(float seconds)
{
    return 0.5f - 0.5f * std::cos(glm::two_pi<float>() * seconds / BLINK_PERIOD);
}

void Brick3D::Update()
{
    if (!useBlinkingShader) {
        return;
    }
    BrickColorConfiguration* color = GetColorConfiguration();
    if (!color || shownMaterial() != &color->GetBlinkingBrickMaterial()) {
        return;
    }
    // The authored emission is the peak: its colour scaled by its alpha. None authored, no blink.
    const auto& authored = ServiceSlot<BrickWorld>::Get().BaseMaterials().blinkingBrickMaterial.colors;
    const auto found = authored.find("_EmissionColor");
    if (found == authored.end()) {
        return;
    }
    const glm::vec4 peak = found->second;
    // Bricks of one colour share this material, so the value is worked out from the clock and the
    // base material, never from what was last written. A peak of (2, 1, 0) with alpha 0.5 at half
    // blink gives (0.5, 0.25, 0).
    color->GetBlinkingBrickMaterial().SetColor("_EmissionColor",
                                               glm::vec4(glm::vec3(peak) * peak.a * BlinkAt(time().time()), 1.0f));
}

// No explosive bricks gives 20, four give 8 + 20 = 28, and from fifteen on the cap holds it at 50.
int Brick3D::FragmentsPoolSize(int explosiveBricksInLevel)
{
    return std::min(FRAGMENTS_POOL_EXPLOSIVE_CAP, 2 * explosiveBricksInLevel) + FRAGMENTS_POOL_BASE;
}

void Brick3D::CreatePools()
{
    Brick::CreatePools();
    if (GameObject* fragments = fragmentsTemplate.get()) {
        const int size = FragmentsPoolSize(ServiceSlot<BrickWorld>::Get().ExplosiveBricksInLevel());
        PoolManager::instance()->CreatePoolIfNotExists<FragmentsPool>(*fragments, size);
    }
}

void Brick3D::OnDestroyed(const glm::vec3& contactPoint, const BrickHitBall* ball, ExplosionHit explosionHit)
{
    Brick::OnDestroyed(contactPoint, ball, explosionHit);
    const GameObject* fragmentsPrototype = fragmentsTemplate.get();
    Material* material = GetBrickMaterialTemplate();
    if (!fragmentsPrototype || !material) {
        return;
    }
    // In front of the brick by its own depth, so the pieces never cut into the bricks around it.
    const float depth = 2.0f * transform().lossyScale().x;
    const glm::vec3 position = transform().position() - glm::vec3(0.0f, 0.0f, depth);
    GameObject* instance = PoolManager::instance()->GetInstance(*fragmentsPrototype, position, transform().rotation());
    if (!instance) {
        return;
    }
    instance->transform().SetLocalScale(transform().lossyScale());
    if (auto* fragments = instance->GetComponent<BrickFragments>()) {
        fragments->Configure(*material);
        const float push = BrickFragments::PushFor(ServiceSlot<BrickBalls>::Get().SpeedRatio());
        // The contact point is shifted by the same depth as the fragments, so the push keeps its
        // direction relative to them.
        fragments->Explode(contactPoint - glm::vec3(0.0f, 0.0f, depth), push);
    }
}

} // namespace kelvane
