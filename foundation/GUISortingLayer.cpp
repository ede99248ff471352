/*
 * Turns a sorting layer name into its id and gives that to a list of renderers; Awake does so for
 * its object's renderers, then destroys itself.
 */
#include "foundation/GUISortingLayer.h"

#include "platform/objects/GameObject.h"
#include "platform/objects/Log.h"
#include "platform/render/Renderer.h"

namespace kelvane {

void GUISortingLayer::SetSortingLayers(const std::vector<Renderer*>& renderers, const std::string& name)
{
    const int id = Renderer::SortingLayerNameToID(name);
    // Id 0 counts as not found for every name but the default layer's own.
    if (id == 0 && name != defaultLayerName) {
        Log::Error("[GUISortingLayer] Unable to find id for sorting layer '" + name + "'");
        return;
    }
    for (Renderer* renderer : renderers) {
        renderer->sortingLayerID = id;
    }
}

void GUISortingLayer::Awake()
{
    SetSortingLayers(gameObject().GetComponentsInChildren<Renderer>(true), sortingLayerName);
    Destroy(*this);
}

} // namespace kelvane
