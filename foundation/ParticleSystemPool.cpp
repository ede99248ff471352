/*
 * Plays each effect as it is handed out, lists it as pending and frees it once it is no longer
 * alive. That last step happens only when ReturnInstanceEvent is called, which PoolManager does
 * repeatedly. Returns go straight to ObjectPool::ReturnToFreeList, because ReturnInstance only
 * warns here.
 */
#include "foundation/ParticleSystemPool.h"

#include "platform/objects/Log.h"

namespace kelvane {

void ParticleSystemPool::ReturnInstance(GameObject& /*instance*/)
{
    Log::Warning("ParticleSystemPool instances are automatically returned! You don't need to call this method");
}

void ParticleSystemPool::OnActivatingInstance(GameObject& instance)
{
    ParticleSystem* system = instance.GetComponent<ParticleSystem>();
    if (!system) {
        Log::Error("[ParticleSystemPool] '" + instance.name() + "' has no particle system");
        ObjectPool::ReturnToFreeList(instance);
        return;
    }
    system->Play(true);
    m_pendingInstances.push_back(system->refAs<ParticleSystem>());
}

void ParticleSystemPool::OnAllocated(GameObject& instance)
{
    // A copy's first play then finds its particle buffers ready, and the pending list has room for it.
    instance.ForEachComponentInChildren<ParticleSystem>([](ParticleSystem& system) { system.ReserveBuffers(); }, true);
    m_pendingInstances.reserve(m_allocated.size());
}

void ParticleSystemPool::ReturnInstanceEvent()
{
    // Going backwards keeps the indexes still to be visited valid after an erase: removing entry 2
    // of three leaves entries 1 and 0 where they were.
    for (std::size_t i = m_pendingInstances.size(); i-- > 0;) {
        ParticleSystem* system = m_pendingInstances[i].get();
        if (!system) {
            // Its object was destroyed from outside the pool.
            m_pendingInstances.erase(m_pendingInstances.begin() + static_cast<std::ptrdiff_t>(i));
            continue;
        }
        if (system->IsAlive(true)) {
            continue;
        }
        system->Stop(true, ParticleSystem::StopBehavior::StopEmittingAndClear);
        m_pendingInstances.erase(m_pendingInstances.begin() + static_cast<std::ptrdiff_t>(i));
        // The pointer was read before the erase, so it does not depend on the removed entry.
        ObjectPool::ReturnToFreeList(system->gameObject());
    }
}

} // namespace kelvane
