/*
 * Gives a brick its glow in place of a lit surface. Configure takes one colour from the colour
 * configuration and stores it, and the particle system, the tube sprites and the burst at
 * destruction are all tinted from that stored value, so they match.
 */
#include "core/BrickNeon.h"

#include <glm/common.hpp>

#include "progress/BrickColorConfiguration.h"
#include "core/BrickTint.h"
#include "core/ParticlesLifetime.h"
#include "platform/objects/GameObject.h"
#include "platform/objects/Log.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/objects/Transform.h"

namespace kelvane {

ParticleSystem* BrickNeon::GetGlow() const { return gameObject().GetComponentInChildren<ParticleSystem>(true); }

void BrickNeon::SetScale(float scale)
{
    Brick::SetScale(scale);
    m_glowSize = glowStartSize * scale;
}

void BrickNeon::Configure(const BrickConfiguration& configuration, float scale, float rotation)
{
    Brick::Configure(configuration, scale, rotation);
    // Without a colour configuration m_glowColor keeps its earlier value, white on a new brick,
    // and the tinting below still runs with it.
    if (BrickColorConfiguration* color = GetColorConfiguration()) {
        m_glowColor = color->GetBrickMaterial().color;
    }
    if (ParticleSystem* glow = GetGlow()) {
        BrickTint::SetStartColor(glow->gameObject(), m_glowColor);
    }
    // The tube: the glow's colour, lifted towards white so it reads as the lit core of the glow.
    for (SpriteRenderer* tube : gameObject().GetComponentsInChildren<SpriteRenderer>(true)) {
        // A pure red glow (1, 0, 0) gives a tube of (1, 0.45, 0.45).
        tube->color = glm::vec4(glm::mix(glm::vec3(m_glowColor), glm::vec3(1.0f), 0.45f), TUBE_ALPHA);
    }
}

void BrickNeon::GenerateDestroyParticles(const BrickHitBall* /*ball*/)
{
    const GameObject* prototype = destroyParticlesTemplate.get();
    if (!prototype) {
        return;
    }
    // The identity rotation keeps the burst upright even when the brick is turned.
    GameObject& copy = Instantiate(*prototype, transform().position(), glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    copy.transform().SetLocalScale(GetDefaultScaleVector());
    BrickTint::SetStartColor(copy, m_glowColor);
    ParticlesLifetime::DestroyWhenOver(copy);
}

} // namespace kelvane
