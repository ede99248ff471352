/*
 * On waking, applies `orderInLayer` to the renderers below its object once, then removes only
 * itself.
 */
#include "ui/GUIOrderInLayer.h"

#include "platform/GameObject.h"
#include "platform/Renderer.h"
#include "ui/GUISortingOrder.h"

namespace kelvane {

void GUIOrderInLayer::Awake()
{
    GUISortingOrder::SetSortingOrder(gameObject().GetComponentsInChildren<Renderer>(true), orderInLayer);
    Destroy(*this);
}

} // namespace kelvane
