/*
 * Holds the flat lists of what can be drawn. Each renderer stores its own list index, which makes
 * adding and removing it constant time at the cost of order; cameras and lights are found by a
 * linear search and keep their order. These lists hold raw pointers, so an object must be removed
 * before it is destroyed, while render targets are shared and stay until their name is reused.
 */
#include "platform/render/RenderRegistry.h"

#include <algorithm>

#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/RenderTexture.h"
#include "platform/render/Renderer.h"
#include "platform/objects/Runtime.h"

namespace kelvane {
namespace {

template <class T>
void AddOnce(std::vector<T*>& list, T& item)
{
    if (std::find(list.begin(), list.end(), &item) == list.end()) {
        list.push_back(&item);
    }
}

template <class T>
void RemoveKeepingOrder(std::vector<T*>& list, T& item)
{
    list.erase(std::remove(list.begin(), list.end(), &item), list.end());
}

} // namespace

RenderRegistry& RenderRegistry::Of(Runtime& run) { return run.Extension<RenderRegistry>(); }

void RenderRegistry::Add(Renderer& renderer)
{
    if (renderer.m_registryIndex >= 0) {
        return;
    }
    renderer.m_registryIndex = static_cast<int>(m_renderers.size());
    m_renderers.push_back(&renderer);
}

void RenderRegistry::Remove(Renderer& renderer)
{
    const int index = renderer.m_registryIndex;
    // Also compares the pointer, so an index that belongs to another registry cannot remove the
    // wrong entry.
    if (index < 0 || index >= static_cast<int>(m_renderers.size()) || m_renderers[index] != &renderer) {
        return;
    }
    Renderer* last = m_renderers.back();
    m_renderers[index] = last;
    last->m_registryIndex = index;
    m_renderers.pop_back();
    // Must come last: when the renderer is itself the last entry, the move above has just
    // rewritten its index.
    renderer.m_registryIndex = -1;
}

void RenderRegistry::Add(Camera& camera) { AddOnce(m_cameras, camera); }
void RenderRegistry::Remove(Camera& camera) { RemoveKeepingOrder(m_cameras, camera); }
void RenderRegistry::Add(Light& light) { AddOnce(m_lights, light); }
void RenderRegistry::Remove(Light& light) { RemoveKeepingOrder(m_lights, light); }

void RenderRegistry::AddRenderTexture(const std::shared_ptr<RenderTexture>& texture)
{
    if (texture) {
        m_targets[texture->name()] = texture;
    }
}

RenderTexture* RenderRegistry::FindRenderTexture(const std::string& name) const
{
    auto it = m_targets.find(name);
    return it == m_targets.end() ? nullptr : it->second.get();
}

} // namespace kelvane
