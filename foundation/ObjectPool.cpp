/*
 * Clones a template object into a stack of inactive copies and lends them out. Initialize sets the
 * template and container that Allocate needs, so it has to run before the first take. Allocate
 * pushes each new copy on the stack, and Take pops one, activates it, places it if asked and calls
 * the hook. Returning an instance deactivates it and pushes it back.
 */
#include "foundation/ObjectPool.h"

#include <algorithm>

#include "foundation/PoolManager.h"
#include "platform/objects/Log.h"

namespace kelvane {

void ObjectPool::Initialize(GameObject& templateObject, int initialSize)
{
    GameObject* poolsContainer = m_manager ? m_manager->GetPoolsContainer() : nullptr;
    // Without a manager or its container, the pool's own container is made in the active scene
    // with no parent.
    Scene& scene = poolsContainer ? *poolsContainer->scene() : Runtime::Current().activeScene();
    m_container = scene.CreateObject(templateObject.name(), poolsContainer ? &poolsContainer->transform() : nullptr).ref();
    m_template = templateObject.ref();
    // A negative size would become a huge number in the cast, so it is raised to zero; the loop
    // below then makes no copies.
    m_pool.reserve(static_cast<std::size_t>(std::max(0, initialSize)));
    for (int i = 0; i < initialSize; ++i) {
        Allocate();
    }
}

GameObject* ObjectPool::Allocate()
{
    GameObject* source = m_template.get();
    GameObject* container = m_container.get();
    if (!source || !container) {
        Log::Error("[ObjectPool] The template or the container of a pool no longer exists");
        return nullptr;
    }
    GameObject& copy = Instantiate(*source);
    copy.SetActive(false);
    copy.transform().SetParent(&container->transform(), true);
    m_pool.push_back(copy.ref());
    m_allocated.push_back(copy.ref());
    if (m_manager) {
        m_manager->OnAllocate(copy, *this);
    }
    // The copy is already in m_allocated here, which ParticleSystemPool relies on when it sizes
    // its pending list from that count.
    OnAllocated(copy);
    return &copy;
}

GameObject* ObjectPool::Take(const glm::vec3* position, const glm::quat* rotation)
{
    GameObject* instance = nullptr;
    // Each pass pops one reference and drops it if its object is gone. With a single dead entry,
    // the first pass discards it and the second finds the stack empty, allocates a copy and pops
    // that.
    while (!instance) {
        if (m_pool.empty() && !Allocate()) {
            return nullptr;
        }
        Ref<GameObject> top = m_pool.back();
        m_pool.pop_back();
        instance = top.get();
        if (!instance || instance->isDestroyed()) {
            // Destroyed from outside the pool: it is forgotten, never handed out.
            Log::Warning("[ObjectPool] A pooled copy of '" + (m_template ? m_template->name() : std::string("?")) +
                         "' was destroyed outside its pool");
            instance = nullptr;
        }
    }
    instance->SetActive(true);
    if (position && rotation) {
        instance->transform().SetPositionAndRotation(*position, *rotation);
    } else if (position) {
        instance->transform().SetPosition(*position);
    }
    // Runs after placement, so an effect that ParticleSystemPool starts in this hook begins at the
    // requested position.
    OnActivatingInstance(*instance);
    return instance;
}

GameObject* ObjectPool::GetInstance() { return Take(nullptr, nullptr); }
GameObject* ObjectPool::GetInstance(const glm::vec3& position) { return Take(&position, nullptr); }
GameObject* ObjectPool::GetInstance(const glm::vec3& position, const glm::quat& rotation)
{
    return Take(&position, &rotation);
}

bool ObjectPool::IsFree(const GameObject& instance) const
{
    return std::any_of(m_pool.begin(), m_pool.end(), [&](const Ref<GameObject>& r) { return r.get() == &instance; });
}

std::size_t ObjectPool::allocatedCount() const
{
    // References to destroyed copies stay in the list, so its size alone would count too many.
    return static_cast<std::size_t>(
        std::count_if(m_allocated.begin(), m_allocated.end(), [](const Ref<GameObject>& r) { return r.get(); }));
}

void ObjectPool::ReturnInstance(GameObject& instance) { ReturnToFreeList(instance); }

void ObjectPool::ReturnToFreeList(GameObject& instance)
{
    if (IsFree(instance)) {
        Log::Error("Instance '" + instance.name() + "' was already returned to its pool.");
        return;
    }
    instance.SetActive(false);
    m_pool.push_back(instance.ref());
    // Reset sees the instance already inactive and on the free list.
    Reset(instance);
}

} // namespace kelvane
