/*
 * Attaches a watcher to a particle effect, plays it, and destroys the object in the first update
 * that finds it over.
 */
#include "core/ParticlesLifetime.h"

#include "platform/objects/GameObject.h"
#include "platform/render/ParticleSystem.h"
#include "platform/objects/Time.h"

namespace kelvane {

void ParticlesLifetime::DestroyWhenOver(GameObject& effect)
{
    if (!effect.GetComponent<ParticlesLifetime>()) {
        effect.AddComponent<ParticlesLifetime>();
    }
    if (auto* particles = effect.GetComponent<ParticleSystem>()) {
        particles->Play();
    }
}

void ParticlesLifetime::Update()
{
    m_age += time().deltaTime();
    const ParticleSystem* particles = gameObject().GetComponent<ParticleSystem>();
    // Age must be above zero first, so an effect is not judged over before game time has moved. An
    // object without a particle system goes at once.
    const bool over = !particles || (m_age > 0.0f && !particles->IsAlive());
    if (over) {
        Destroy(gameObject());
    }
}

} // namespace kelvane
