/*
 * Sets the renderers' sorting order in Awake through the list overload of GUISortingOrder, then
 * destroys itself.
 */
#include "foundation/GUIOrderInLayer.h"

#include "platform/objects/GameObject.h"
#include "platform/render/Renderer.h"
#include "foundation/GUISortingOrder.h"

namespace kelvane {

void GUIOrderInLayer::Awake()
{
    GUISortingOrder::SetSortingOrder(gameObject().GetComponentsInChildren<Renderer>(true), orderInLayer);
    Destroy(*this);
}

} // namespace kelvane
