/*
 * Turns sorting layer names into ids and ids into drawing ranks, and gives renderers their default
 * bounds and their entry in the run's RenderRegistry. Ids and ranks both come from places in the
 * project's layer list, so an id holds only for the list it was looked up in.
 */
#include "platform/render/Renderer.h"

#include <algorithm>

#include "platform/objects/GameObject.h"
#include "platform/render/RenderRegistry.h"
#include "platform/objects/Runtime.h"

namespace kelvane {

int Renderer::SortingLayerNameToID(std::string_view name)
{
    if (name == "Default") {
        return 0;
    }
    Runtime* run = Runtime::CurrentOrNull();
    if (!run) {
        return 0;
    }
    const auto& layers = run->tagsAndLayers().sortingLayers();
    const auto it = std::find(layers.begin(), layers.end(), name);
    return it == layers.end() ? 0 : static_cast<int>(it - layers.begin()) + 1;
}

int Renderer::SortingLayerValue(int id)
{
    Runtime* run = Runtime::CurrentOrNull();
    if (!run) {
        return 0;
    }
    const auto& layers = run->tagsAndLayers().sortingLayers();
    if (id > 0 && id <= static_cast<int>(layers.size())) {
        return id - 1;
    }
    // Id 0 and ids past the end rank where "Default" stands: in the list Back, Default, Front, id
    // 0 ranks 1, between id 1 (rank 0) and id 3 (rank 2).
    const auto it = std::find(layers.begin(), layers.end(), std::string_view("Default"));
    return it == layers.end() ? 0 : static_cast<int>(it - layers.begin());
}

Bounds Renderer::bounds() const { return {transform().position(), glm::vec3(0.0f)}; }

Bounds Renderer::WorldBounds(const Bounds& local) const
{
    const Transform& t = transform();
    // Starts inverted, so the first corner replaces both.
    glm::vec3 mn(1e30f);
    glm::vec3 mx(-1e30f);
    for (int i = 0; i < 8; ++i) {
        const glm::vec3 sign((i & 1) ? 1.0f : -1.0f, (i & 2) ? 1.0f : -1.0f, (i & 4) ? 1.0f : -1.0f);
        const glm::vec3 w = t.TransformPoint(local.center + local.extents * sign);
        mn = glm::min(mn, w);
        mx = glm::max(mx, w);
    }
    return Bounds::FromMinMax(mn, mx);
}

void Renderer::OnEnable() { RenderRegistry::Of(runtime()).Add(*this); }

void Renderer::OnDisable() { RenderRegistry::Of(runtime()).Remove(*this); }

} // namespace kelvane
