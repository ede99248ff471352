/*
 * Hands the UI layer and pointer input over from the main camera while this component is enabled,
 * and gives both back when it is disabled. Awake must run first, since it finds the camera,
 * raycaster and layer index the other two use.
 */
#include "foundation/TopCamera.h"

#include "platform/render/Camera.h"
#include "platform/objects/GameObject.h"
#include "platform/objects/Log.h"
#include "platform/input/PointerRaycaster2D.h"
#include "platform/objects/Runtime.h"

namespace kelvane {

void TopCamera::Awake()
{
    if (Camera* main = Camera::main()) {
        m_mainCamera = main->refAs<Camera>();
        if (auto* raycaster = main->gameObject().GetComponent<PointerRaycaster2D>()) {
            m_mainRaycaster = raycaster->refAs<PointerRaycaster2D>();
        }
    }
    m_uiLayer = runtime().tagsAndLayers().FindLayer(LayerUserInterface);
    if (m_uiLayer < 0) {
        Log::Error("Error: Layer 'UI' not found.");
    }
}

void TopCamera::OnEnable()
{
    if (Camera* main = m_mainCamera.get(); main && m_uiLayer >= 0) {
        // Clears only this layer's bit: layer 5 would clear 0x20. The check above matters because
        // shifting by -1 is undefined.
        main->cullingMask &= ~(1u << m_uiLayer);
    }
    if (PointerRaycaster2D* raycaster = m_mainRaycaster.get()) {
        raycaster->SetEnabled(false);
    }
}

void TopCamera::OnDisable()
{
    if (Camera* main = m_mainCamera.get(); main && m_uiLayer >= 0) {
        main->cullingMask |= 1u << m_uiLayer;
    }
    if (PointerRaycaster2D* raycaster = m_mainRaycaster.get()) {
        raycaster->SetEnabled(true);
    }
}

} // namespace kelvane
