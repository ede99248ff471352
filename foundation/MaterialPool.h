#pragma once
#include <memory>
#include <vector>

#include "platform/render/Material.h"

namespace kelvane {

class PoolManager;

// Copies of one material, handed out last in, first out; copies are not reset when returned.
// The pool owns every copy it makes for the life of the scene.
class MaterialPool {
public:
    virtual ~MaterialPool() = default;
    virtual void Initialize(const Material& material, int initialSize);
    virtual void ReturnInstance(Material& instance);

    Material* GetInstance();
    const Material* material() const { return m_material; }
    std::size_t freeCount() const { return m_pool.size(); }
    std::size_t allocatedCount() const { return m_copies.size(); }

    void SetManager(PoolManager* manager) { m_manager = manager; }

protected:
    Material* Allocate();

    PoolManager* m_manager = nullptr;
    const Material* m_material = nullptr;
    std::vector<Material*> m_pool;
    std::vector<std::unique_ptr<Material>> m_copies;
};

} // namespace kelvane
