#include "core/BrickTint.h"

#include "platform/GameObject.h"
#include "platform/ParticleSystem.h"

namespace kelvane {

namespace {
BrickTint& TintOf(GameObject& particles)
{
    BrickTint* tint = particles.GetComponent<BrickTint>();
    return tint ? *tint : particles.AddComponent<BrickTint>();
}
} // namespace

void BrickTint::SetStartColor(GameObject& particles, const glm::vec4& color)
{
    TintOf(particles).startColor = color;
    for (ParticleSystem* system : particles.GetComponentsInChildren<ParticleSystem>(true)) {
        system->startColor = MinMaxColor(color);
    }
}

void BrickTint::SetExplosionGradients(GameObject& particles, const ColorGradient& main, const ColorGradient& trailColor,
                                      const ColorGradient& trailGradient)
{
    BrickTint& tint = TintOf(particles);
    tint.colorOverLifetime = main;
    tint.trailColorOverLifetime = trailColor;
    tint.trailColorOverTrail = trailGradient;
}

glm::vec4 BrickTint::StartColorOf(const GameObject& particles)
{
    const BrickTint* tint = particles.GetComponent<BrickTint>();
    return tint ? tint->startColor : glm::vec4(1.0f);
}

} // namespace kelvane
