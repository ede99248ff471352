/*
 * Registers renderers while they are enabled, and translates sorting layer names to ids and ids to
 * list positions. Both lookups use the current run's layer list and give 0 when there is no run.
 */
#include "platform/Renderer.h"

#include <algorithm>

#include "platform/GameObject.h"
#include "platform/RenderRegistry.h"
#include "platform/Runtime.h"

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
    // The offset keeps 0 free for Default and unknown names: the layer at index 2 gets id 3.
    return it == layers.end() ? 0 : static_cast<int>(it - layers.begin()) + 1;
}

int Renderer::SortingLayerValue(int id)
{
    Runtime* run = Runtime::CurrentOrNull();
    if (!run) {
        return 0;
    }
    const auto& layers = run->tagsAndLayers().sortingLayers();
    // Id 3 gives back index 2; 0 and ids out of range take Default's place in the list.
    if (id > 0 && id <= static_cast<int>(layers.size())) {
        return id - 1;
    }
    const auto it = std::find(layers.begin(), layers.end(), std::string_view("Default"));
    return it == layers.end() ? 0 : static_cast<int>(it - layers.begin());
}

Bounds Renderer::bounds() const { return {transform().position(), glm::vec3(0.0f)}; }

void Renderer::OnEnable() { RenderRegistry::Of(runtime()).Add(*this); }

void Renderer::OnDisable() { RenderRegistry::Of(runtime()).Remove(*this); }

} // namespace kelvane
