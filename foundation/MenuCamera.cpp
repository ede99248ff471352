/*
 * Looks up the pointer raycasters of the main and top cameras once at wake-up, turns one off when
 * enabled and turns that same one back on when disabled.
 */
#include "foundation/MenuCamera.h"

#include "platform/render/Camera.h"
#include "platform/objects/GameObject.h"
#include "platform/input/PointerRaycaster2D.h"

namespace kelvane {
namespace {

Ref<PointerRaycaster2D> RaycasterOf(Camera* camera)
{
    if (camera) {
        if (auto* raycaster = camera->gameObject().GetComponent<PointerRaycaster2D>()) {
            return raycaster->refAs<PointerRaycaster2D>();
        }
    }
    return {};
}

} // namespace

void MenuCamera::Awake()
{
    m_mainRaycaster = RaycasterOf(Camera::main());
    m_topRaycaster = RaycasterOf(topCamera.get());
}

void MenuCamera::OnEnable()
{
    PointerRaycaster2D* chosen = nullptr;
    // At most one is chosen, the top one first. If neither is active, m_disabled stays empty and
    // OnDisable has nothing to restore.
    if (PointerRaycaster2D* top = m_topRaycaster.get(); top && top->isActiveAndEnabled()) {
        chosen = top;
    } else if (PointerRaycaster2D* main = m_mainRaycaster.get(); main && main->isActiveAndEnabled()) {
        chosen = main;
    }
    if (chosen) {
        chosen->SetEnabled(false);
        m_disabled = chosen->refAs<PointerRaycaster2D>();
    }
}

void MenuCamera::OnDisable()
{
    // A raycaster that was already off before OnEnable is not recorded, so it stays off here.
    if (PointerRaycaster2D* raycaster = m_disabled.get()) {
        raycaster->SetEnabled(true);
    }
    m_disabled = {};
}

void MenuCamera::RemapReferences(const CloneMap& map) { topCamera = map.Map(topCamera); }

} // namespace kelvane
