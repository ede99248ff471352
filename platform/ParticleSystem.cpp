/*
 * Tracks a particle effect as one age and two flags, without simulating particles. Play and Stop
 * set them, directly or across the child systems through ForEach. Update then advances the age and
 * drops m_emitting first and m_hasParticles later, and IsAlive reads both flags.
 */
#include "platform/ParticleSystem.h"

#include "platform/GameObject.h"
#include "platform/Time.h"

namespace kelvane {

template <class F>
void ParticleSystem::ForEach(bool withChildren, F&& call)
{
    if (!withChildren) {
        call(*this);
        return;
    }
    for (ParticleSystem* system : gameObject().GetComponentsInChildren<ParticleSystem>(true)) {
        call(*system);
    }
}

void ParticleSystem::Play(bool withChildren)
{
    ForEach(withChildren, [](ParticleSystem& s) {
        s.m_age = 0.0f;
        s.m_emitting = true;
        s.m_hasParticles = true;
    });
}

void ParticleSystem::Stop(bool withChildren, StopBehavior behavior)
{
    ForEach(withChildren, [behavior](ParticleSystem& s) {
        s.m_emitting = false;
        if (behavior == StopBehavior::StopEmittingAndClear) {
            s.m_hasParticles = false;
        } else {
            // A looping system's age may already be past duration + maxLifetime; without this
            // reset the next Update would drop its particles at once.
            s.m_age = s.duration; // what is in the air lives out its lifetime
        }
    });
}

void ParticleSystem::Clear(bool withChildren)
{
    ForEach(withChildren, [](ParticleSystem& s) { s.m_hasParticles = false; });
}

bool ParticleSystem::IsAlive(bool withChildren) const
{
    if (m_emitting || m_hasParticles) {
        return true;
    }
    if (withChildren) {
        for (const Transform* child : gameObject().transform().children()) {
            for (const ParticleSystem* system : child->gameObject().GetComponentsInChildren<ParticleSystem>(true)) {
                if (system->m_emitting || system->m_hasParticles) {
                    return true;
                }
            }
        }
    }
    return false;
}

void ParticleSystem::OnEnable()
{
    if (playOnAwake) {
        Play(false);
    }
}

void ParticleSystem::Update()
{
    if (!m_emitting && !m_hasParticles) {
        return;
    }
    m_age += time().deltaTime();
    if (m_emitting && !loop && m_age >= duration) {
        m_emitting = false;
    }
    // With duration 2 and maxLifetime 3, an effect that does not loop stops emitting at age 2 and
    // counts as empty at age 5.
    if (!m_emitting && m_age >= duration + maxLifetime) {
        m_hasParticles = false;
    }
}

} // namespace kelvane
