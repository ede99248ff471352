/*
 * Finds the 2D box colliders under a screen point, as seen through the camera on the raycaster's
 * own object, and orders the hits from top to bottom. The run's PointerTargets ties the pieces
 * together: OnEnable and OnDisable keep this raycaster listed there, and Raycast walks the
 * colliders listed beside it. Above compares camera depth first, so it can also order hits that
 * came from different cameras.
 */
#include "platform/input/PointerRaycaster2D.h"

#include <algorithm>

#include "platform/physics/BoxCollider2D.h"
#include "platform/render/Camera.h"
#include "platform/objects/GameObject.h"
#include "platform/input/PointerEventSystem.h"
#include "platform/render/Renderer.h"
#include "platform/objects/Runtime.h"

namespace kelvane {

Camera* PointerRaycaster2D::eventCamera() const { return gameObject().GetComponent<Camera>(); }

void PointerRaycaster2D::Raycast(glm::vec2 screen, std::vector<Result>& results) const
{
    const Camera* camera = eventCamera();
    if (!camera || !camera->isActiveAndEnabled() || !isActiveAndEnabled()) {
        return;
    }
    const glm::vec4 rect = camera->pixelRect();
    if (screen.x < rect.x || screen.y < rect.y || screen.x > rect.x + rect.z || screen.y > rect.y + rect.w) {
        return;
    }
    const std::uint32_t mask = eventMask & camera->cullingMask;
    const Ray ray = camera->ScreenPointToRay(screen);
    // The caller's vector may already hold hits; only those appended from here on are sorted.
    const std::size_t first = results.size();
    for (BoxCollider2D* collider : PointerTargets::Of(runtime()).colliders) {
        const int layer = collider->gameObject().layer();
        // The range test must come before the shift: shifting a 32-bit value by a negative count
        // or by 32 and more is undefined.
        if (layer < 0 || layer >= 32 || (mask & (1u << layer)) == 0 || !collider->isActiveAndEnabled()) {
            continue;
        }
        Result r;
        if (!collider->Raycast(ray, r.distance, r.worldPosition) || r.distance > camera->farClipPlane) {
            continue;
        }
        r.object = &collider->gameObject();
        r.raycaster = const_cast<PointerRaycaster2D*>(this);
        r.cameraDepth = camera->depth;
        // An object without a renderer keeps rank 0 and order 0.
        if (const Renderer* renderer = r.object->GetComponent<Renderer>()) {
            r.sortingLayer = Renderer::SortingLayerValue(renderer->sortingLayerID);
            r.sortingOrder = renderer->sortingOrder;
        }
        results.push_back(r);
    }
    std::sort(results.begin() + static_cast<std::ptrdiff_t>(first), results.end(), Above);
}

bool PointerRaycaster2D::Above(const Result& a, const Result& b)
{
    // Depth outranks the rest: depth 1 with order 0 lies above depth 0 with order 9.
    if (a.cameraDepth != b.cameraDepth) {
        return a.cameraDepth > b.cameraDepth;
    }
    if (a.sortingLayer != b.sortingLayer) {
        return a.sortingLayer > b.sortingLayer;
    }
    if (a.sortingOrder != b.sortingOrder) {
        return a.sortingOrder > b.sortingOrder;
    }
    return a.distance < b.distance;
}

void PointerRaycaster2D::OnEnable()
{
    auto& list = PointerTargets::Of(runtime()).raycasters;
    if (std::find(list.begin(), list.end(), this) == list.end()) {
        list.push_back(this);
    }
}

void PointerRaycaster2D::OnDisable()
{
    auto& list = PointerTargets::Of(runtime()).raycasters;
    list.erase(std::remove(list.begin(), list.end(), this), list.end());
}

} // namespace kelvane
