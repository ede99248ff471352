#pragma once
#include <memory>
#include <unordered_map>
#include <vector>

#include "foundation/MaterialPool.h"
#include "foundation/ObjectPool.h"
#include "foundation/ParticleSystemPool.h"
#include "foundation/Singleton.h"
#include "platform/objects/Sequence.h"

namespace kelvane {

// The scene's pools of template copies and material copies. Pools are filled while a level is set up,
// so that play only toggles activity; finished particle effects are collected by a periodic check.
class PoolManager : public Singleton<PoolManager> {
public:
    static constexpr float CHECK_PARTICLE_POOLS_INTERVAL = 0.5f;                // seconds of game time
    static constexpr float CHECK_PARTICLE_POOLS_INTERVAL_HIGHSPEEDMODE = 0.2f;  // seconds of game time
    static constexpr float HIGH_SPEED_MODE_TIME_EXPIRATION = 1.5f;              // seconds after the last call

    PoolManager() = default;
    PoolManager(const PoolManager&) = delete;

    void Awake() override;
    void Start() override;

    // A new pool of kind P (ObjectPool or a subclass) for the template; logs an error if one exists.
    template <class P = ObjectPool>
    P* CreatePool(GameObject& templateObject, int initialSize)
    {
        if (m_pools.count(&templateObject) != 0) {
            Log::Error("Pool for '" + templateObject.name() + "' already exists");
            return nullptr;
        }
        return MakePool<P>(templateObject, initialSize);
    }
    // The same, silent when the template already has a pool (that pool is kept).
    template <class P = ObjectPool>
    P* CreatePoolIfNotExists(GameObject& templateObject, int initialSize)
    {
        if (m_pools.count(&templateObject) != 0) {
            return dynamic_cast<P*>(m_pools[&templateObject].get());
        }
        return MakePool<P>(templateObject, initialSize);
    }
    MaterialPool* CreatePool(const Material& material, int initialSize);
    MaterialPool* CreatePoolIfNotExists(const Material& material, int initialSize);

    ObjectPool* GetPool(const GameObject& templateObject) const;
    // The template's pool, or null without a word.
    ObjectPool* FindPool(const GameObject& templateObject) const { return PoolFor(templateObject); }
    GameObject* GetInstance(const GameObject& templateObject);
    GameObject* GetInstance(const GameObject& templateObject, const glm::vec3& position);
    GameObject* GetInstance(const GameObject& templateObject, const glm::vec3& position, const glm::quat& rotation);
    void ReturnInstance(GameObject& instance);

    Material* GetInstance(const Material& material);
    void ReturnInstance(Material& instance);

    // Called by the game manager each time a brick explosion is queued or set off.
    void SetHighSpeedMode();
    bool highSpeedMode() const { return m_highSpeedMode; }

    GameObject* GetPoolsContainer() const { return m_poolsContainer.get(); }
    void OnCreateParticleSystemPool(ParticleSystemPool& pool) { m_particleSystemPools.push_back(&pool); }
    void OnAllocate(GameObject& instance, ObjectPool& pool);
    void OnAllocate(Material& instance, MaterialPool& pool);

private:
    template <class P>
    P* MakePool(GameObject& templateObject, int initialSize)
    {
        auto pool = std::make_unique<P>();
        P* raw = pool.get();
        raw->SetManager(this);
        if constexpr (std::is_base_of_v<ParticleSystemPool, P>) {
            OnCreateParticleSystemPool(*raw);
        }
        m_pools[&templateObject] = std::move(pool);
        raw->Initialize(templateObject, initialSize);
        return raw;
    }
    ObjectPool* PoolFor(const GameObject& templateObject) const;
    Sequence CheckParticlePools();

    struct Allocation {
        Ref<GameObject> instance;
        ObjectPool* pool = nullptr;
    };

    std::unordered_map<const GameObject*, std::unique_ptr<ObjectPool>> m_pools; // template -> pool
    std::unordered_map<const GameObject*, Allocation> m_instanceDictionary;
    std::vector<ParticleSystemPool*> m_particleSystemPools; // in creation order
    Ref<GameObject> m_poolsContainer;
    bool m_highSpeedMode = false;
    float m_highSpeedModeStart = 0.0f; // seconds of game time
    std::unordered_map<const Material*, std::unique_ptr<MaterialPool>> m_materialDictionary;
    std::unordered_map<const Material*, MaterialPool*> m_materialInstanceDictionary;
};

} // namespace kelvane
