/*
 * Assigns one sorting order to a single renderer or a list; Awake picks between them by
 * includeChildren, then destroys itself.
 */
#include "foundation/GUISortingOrder.h"

#include "platform/objects/GameObject.h"
#include "platform/render/Renderer.h"

namespace kelvane {

void GUISortingOrder::SetSortingOrder(const std::vector<Renderer*>& renderers, int order)
{
    for (Renderer* renderer : renderers) {
        SetSortingOrder(renderer, order);
    }
}

void GUISortingOrder::SetSortingOrder(Renderer* renderer, int order)
{
    // Null is skipped, so Awake can pass on the result of GetComponent unchecked.
    if (renderer) {
        renderer->sortingOrder = order;
    }
}

void GUISortingOrder::Awake()
{
    if (includeChildren) {
        SetSortingOrder(gameObject().GetComponentsInChildren<Renderer>(true), sortingOrder);
    } else {
        SetSortingOrder(gameObject().GetComponent<Renderer>(), sortingOrder);
    }
    Destroy(*this);
}

} // namespace kelvane
