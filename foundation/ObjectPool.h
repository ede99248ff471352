#pragma once
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "platform/objects/GameObject.h"

namespace kelvane {

class PoolManager;

// Reusable copies of one template object. Free copies are inactive children of the pool's container and
// are handed out last in, first out; a dry pool grows by exactly one copy per request.
class ObjectPool {
public:
    virtual ~ObjectPool() = default;

    // Makes the container under "Object Pools" and `initialSize` copies.
    virtual void Initialize(GameObject& templateObject, int initialSize);
    // Deactivates the instance and puts it back on the free list (then Reset).
    virtual void ReturnInstance(GameObject& instance);
    // Hook after a return.
    virtual void Reset(GameObject& /*instance*/) {}
    // Hook after an instance has been handed out and placed.
    virtual void OnActivatingInstance(GameObject& /*instance*/) {}
    // Hook after a new copy is made, before it is first handed out (buffers it will need are sized here).
    virtual void OnAllocated(GameObject& /*instance*/) {}

    GameObject* GetInstance();
    GameObject* GetInstance(const glm::vec3& position);
    GameObject* GetInstance(const glm::vec3& position, const glm::quat& rotation);

    GameObject* templateObject() const { return m_template.get(); }
    GameObject* container() const { return m_container.get(); }
    std::size_t freeCount() const { return m_pool.size(); }
    // Every copy this pool has made that still exists.
    std::size_t allocatedCount() const;
    bool IsFree(const GameObject& instance) const;

    void SetManager(PoolManager* manager) { m_manager = manager; }

protected:
    GameObject* Allocate();
    GameObject* Take(const glm::vec3* position, const glm::quat* rotation);
    // The base return step, shared by subclasses that override ReturnInstance.
    void ReturnToFreeList(GameObject& instance);

    PoolManager* m_manager = nullptr;
    Ref<GameObject> m_template;
    std::vector<Ref<GameObject>> m_pool; // free instances, a stack
    std::vector<Ref<GameObject>> m_allocated;
    Ref<GameObject> m_container;
};

} // namespace kelvane
