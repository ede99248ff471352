/*
 * Routes requests for pooled objects and materials to the pool that serves them. Pools are keyed
 * by the address of the template or source material. Pools report each copy they make through
 * OnAllocate, which lets ReturnInstance find the pool from the copy alone. A sequence begun in
 * Start drives the return of finished particle effects.
 */
#include "foundation/PoolManager.h"

namespace kelvane {

void PoolManager::Awake()
{
    m_poolsContainer = gameObject().scene()->CreateObject("Object Pools").ref();
}

void PoolManager::Start() { StartSequence(CheckParticlePools()); }

Sequence PoolManager::CheckParticlePools()
{
    // Runs for the life of the scene; stops with this component.
    while (true) {
        for (ParticleSystemPool* pool : m_particleSystemPools) {
            pool->ReturnInstanceEvent();
        }
        if (m_highSpeedMode) {
            co_await Seconds(CHECK_PARTICLE_POOLS_INTERVAL_HIGHSPEEDMODE);
            // Expiry is tested only after a wait, so the mode can outlast its limit by part of an
            // interval.
            if (time().time() >= m_highSpeedModeStart + HIGH_SPEED_MODE_TIME_EXPIRATION) {
                m_highSpeedMode = false;
            }
        } else {
            co_await Seconds(CHECK_PARTICLE_POOLS_INTERVAL);
        }
    }
}

void PoolManager::SetHighSpeedMode()
{
    m_highSpeedMode = true;
    // Calling this again while the mode is on restarts its time. A call made during a normal wait
    // changes the interval only once that wait is over.
    m_highSpeedModeStart = time().time();
}

MaterialPool* PoolManager::CreatePool(const Material& material, int initialSize)
{
    // An existing pool is an error here, while CreatePoolIfNotExists returns it and ignores the
    // requested size.
    if (m_materialDictionary.count(&material) != 0) {
        Log::Error("Material Pool for '" + material.name + "' already exists");
        return nullptr;
    }
    return CreatePoolIfNotExists(material, initialSize);
}

MaterialPool* PoolManager::CreatePoolIfNotExists(const Material& material, int initialSize)
{
    // The lookup inserts an empty slot for a new material, which the block below fills.
    auto& slot = m_materialDictionary[&material];
    if (!slot) {
        slot = std::make_unique<MaterialPool>();
        // The manager has to be set before Initialize, which already makes the first copies.
        // Otherwise they would not be recorded and ReturnInstance would reject them.
        slot->SetManager(this);
        slot->Initialize(material, initialSize);
    }
    return slot.get();
}

ObjectPool* PoolManager::PoolFor(const GameObject& templateObject) const
{
    // A missing pool is silent here; GetPool adds the error message.
    auto it = m_pools.find(&templateObject);
    return it == m_pools.end() ? nullptr : it->second.get();
}

ObjectPool* PoolManager::GetPool(const GameObject& templateObject) const
{
    ObjectPool* pool = PoolFor(templateObject);
    if (!pool) {
        Log::Error("Template '" + templateObject.name() + "' not found in any pool.");
    }
    return pool;
}

GameObject* PoolManager::GetInstance(const GameObject& templateObject)
{
    ObjectPool* pool = GetPool(templateObject);
    return pool ? pool->GetInstance() : nullptr;
}

GameObject* PoolManager::GetInstance(const GameObject& templateObject, const glm::vec3& position)
{
    ObjectPool* pool = GetPool(templateObject);
    return pool ? pool->GetInstance(position) : nullptr;
}

GameObject* PoolManager::GetInstance(const GameObject& templateObject, const glm::vec3& position,
                                     const glm::quat& rotation)
{
    ObjectPool* pool = GetPool(templateObject);
    return pool ? pool->GetInstance(position, rotation) : nullptr;
}

void PoolManager::ReturnInstance(GameObject& instance)
{
    auto it = m_instanceDictionary.find(&instance);
    // Entries of destroyed copies stay in the map, and a new object may get the same address. The
    // stored reference does not lead to that new object, so it is refused.
    if (it == m_instanceDictionary.end() || it->second.instance.get() != &instance) {
        Log::Error("Instance '" + instance.name() + "' not found in any pool.");
        return;
    }
    // The call is virtual, so for a particle pool it only logs a warning.
    it->second.pool->ReturnInstance(instance);
}

Material* PoolManager::GetInstance(const Material& material)
{
    auto it = m_materialDictionary.find(&material);
    if (it == m_materialDictionary.end()) {
        Log::Error("Material '" + material.name + "' not found in any pool.");
        return nullptr;
    }
    return it->second->GetInstance();
}

void PoolManager::ReturnInstance(Material& instance)
{
    // The address is enough here, because a material pool keeps its copies alive for as long as it
    // exists.
    auto it = m_materialInstanceDictionary.find(&instance);
    if (it == m_materialInstanceDictionary.end()) {
        Log::Error("Material Instance '" + instance.name + "' not found in any pool.");
        return;
    }
    it->second->ReturnInstance(instance);
}

void PoolManager::OnAllocate(GameObject& instance, ObjectPool& pool)
{
    // Assigning replaces an old entry left under the same address by a destroyed copy.
    m_instanceDictionary[&instance] = Allocation{instance.ref(), &pool};
}

void PoolManager::OnAllocate(Material& instance, MaterialPool& pool) { m_materialInstanceDictionary[&instance] = &pool; }

} // namespace kelvane
