#include "core/BrickTint.h"

#include "platform/objects/GameObject.h"
#include "platform/render/ParticleSystem.h"
#include "platform/objects/Transform.h"

namespace kelvane {

namespace {
Gradient ToGradient(const Gradient& from)
{
    Gradient to;
    for (const Gradient::ColorKey& key : from.colorKeys) {
        to.colorKeys.push_back({key.color, key.time});
    }
    for (const Gradient::AlphaKey& key : from.alphaKeys) {
        to.alphaKeys.push_back({key.alpha, key.time});
    }
    return to;
}

// With keepFade the system keeps its own alpha keys and takes only the gradient's colours.
void SetColorOverLifetime(ParticleSystem& system, const Gradient& gradient, bool keepFade)
{
    Gradient colors = ToGradient(gradient);
    if (keepFade && system.colorOverLifetimeEnabled) {
        colors.alphaKeys = system.colorOverLifetime.alphaKeys;
    }
    system.colorOverLifetimeEnabled = true;
    system.colorOverLifetime = std::move(colors);
    // The gradient carries the colour: the start colour no longer tints it.
    system.startColor = MinMaxColor(glm::vec4(1.0f));
}

BrickTint& TintOf(GameObject& particles)
{
    BrickTint* tint = particles.GetComponent<BrickTint>();
    return tint ? *tint : particles.AddComponent<BrickTint>();
}
} // namespace

void BrickTint::Prepare(GameObject& particles) { TintOf(particles); }

void BrickTint::SetStartColor(GameObject& particles, const glm::vec4& color)
{
    TintOf(particles).startColor = color;
    particles.ForEachComponentInChildren<ParticleSystem>(
        [&color](ParticleSystem& system) { system.startColor = MinMaxColor(color); }, true);
}

void BrickTint::SetExplosionGradients(GameObject& particles, const Gradient& main, const Gradient& trailColor,
                                      const Gradient& trailGradient)
{
    BrickTint& tint = TintOf(particles);
    tint.colorOverLifetime = main;
    tint.trailColorOverLifetime = trailColor;
    tint.trailColorOverTrail = trailGradient;
    if (auto* system = particles.GetComponent<ParticleSystem>()) {
        SetColorOverLifetime(*system, main, false);
    }
    // The first child's particles are the trail: its sparks take the trail's colour and keep their fade.
    for (Transform* child : particles.transform().children()) {
        if (auto* trail = child->gameObject().GetComponent<ParticleSystem>()) {
            SetColorOverLifetime(*trail, trailColor, true);
        }
        break;
    }
}

glm::vec4 BrickTint::StartColorOf(const GameObject& particles)
{
    const BrickTint* tint = particles.GetComponent<BrickTint>();
    return tint ? tint->startColor : glm::vec4(1.0f);
}

} // namespace kelvane
