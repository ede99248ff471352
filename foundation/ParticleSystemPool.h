#pragma once
#include "foundation/ObjectPool.h"
#include "platform/render/ParticleSystem.h"

namespace kelvane {

// A pool of particle effects that come back by themselves: each handed-out effect plays at once and is
// returned by the PoolManager's periodic check when it (and its children) have finished.
class ParticleSystemPool : public ObjectPool {
public:
    // Effects are returned by the periodic check only; this logs a warning and does nothing.
    void ReturnInstance(GameObject& instance) override;
    void OnActivatingInstance(GameObject& instance) override;
    void OnAllocated(GameObject& instance) override;

    // The return pass of the periodic check: finished effects go back, newest first.
    void ReturnInstanceEvent();
    bool IsInUse() const { return !m_pendingInstances.empty(); }
    std::size_t pendingCount() const { return m_pendingInstances.size(); }

private:
    std::vector<Ref<ParticleSystem>> m_pendingInstances;
};

} // namespace kelvane
