/*
 * Copies a source material on demand and keeps two lists: one owns the copies, the other holds raw
 * pointers to those that are free. Taking pops the free list and returning pushes onto it.
 */
#include "foundation/MaterialPool.h"

#include <algorithm>

#include "foundation/PoolManager.h"
#include "platform/objects/Log.h"

namespace kelvane {

void MaterialPool::Initialize(const Material& material, int initialSize)
{
    // Only the address is kept, so the source material must outlive any later allocation.
    m_material = &material;
    for (int i = 0; i < initialSize; ++i) {
        Allocate();
    }
}

Material* MaterialPool::Allocate()
{
    auto copy = std::make_unique<Material>(*m_material);
    copy->name = m_material->name + " (Instance)";
    Material* raw = copy.get();
    m_copies.push_back(std::move(copy));
    m_pool.push_back(raw);
    if (m_manager) {
        m_manager->OnAllocate(*raw, *this);
    }
    return raw;
}

Material* MaterialPool::GetInstance()
{
    if (m_pool.empty()) {
        Allocate();
    }
    Material* copy = m_pool.back();
    m_pool.pop_back();
    return copy;
}

void MaterialPool::ReturnInstance(Material& instance)
{
    // A pointer listed twice could be handed to two users at once.
    if (std::find(m_pool.begin(), m_pool.end(), &instance) != m_pool.end()) {
        Log::Error("Material Instance '" + instance.name + "' was already returned to its pool.");
        return;
    }
    m_pool.push_back(&instance);
}

} // namespace kelvane
