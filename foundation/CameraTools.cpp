/*
 * Edits the 32-bit layer masks of cameras and pointer raycasters, and looks up layers and the
 * frontmost raycaster. The show, hide and toggle edits go through LayerBit, whose 0 for a negative
 * index turns the or, and-not and xor into no-ops, so the -1 of a failed NameToLayer leaves a mask
 * as it was.
 */
#include "foundation/CameraTools.h"

#include <string>

#include "platform/render/Camera.h"
#include "platform/objects/GameObject.h"
#include "platform/objects/Log.h"
#include "platform/input/PointerRaycaster2D.h"
#include "platform/render/RenderRegistry.h"
#include "platform/objects/Runtime.h"
#include "platform/objects/TagsAndLayers.h"

namespace kelvane {

std::uint32_t CameraTools::LayerBit(int layerIndex)
{
    if (layerIndex < 0) {
        Log::Error("[CameraTools] Layer index " + std::to_string(layerIndex) + " is not a layer");
        return 0u;
    }
    // For index 33, 33 % 32 = 1 gives the mask 2; the modulo also keeps the shift below 32, as a
    // shift by the full width is undefined.
    return 1u << (layerIndex % LAYER_BITS);
}

bool CameraTools::HasLayer(const Camera& camera, int layerIndex) { return (camera.cullingMask & LayerBit(layerIndex)) != 0; }
void CameraTools::ShowLayer(Camera& camera, int layerIndex) { camera.cullingMask |= LayerBit(layerIndex); }
void CameraTools::HideLayer(Camera& camera, int layerIndex) { camera.cullingMask &= ~LayerBit(layerIndex); }
void CameraTools::ToggleLayer(Camera& camera, int layerIndex) { camera.cullingMask ^= LayerBit(layerIndex); }

void CameraTools::ShowLayer(PointerRaycaster2D& raycaster, int layerIndex) { raycaster.eventMask |= LayerBit(layerIndex); }
void CameraTools::HideLayer(PointerRaycaster2D& raycaster, int layerIndex) { raycaster.eventMask &= ~LayerBit(layerIndex); }
void CameraTools::ToggleLayer(PointerRaycaster2D& raycaster, int layerIndex) { raycaster.eventMask ^= LayerBit(layerIndex); }
void CameraTools::ClearLayers(PointerRaycaster2D& raycaster) { raycaster.eventMask = 0u; }

void CameraTools::SetActiveRaycastEventLayer(PointerRaycaster2D& raycaster, int layerIndex)
{
    const std::uint32_t bit = LayerBit(layerIndex);
    // A plain assignment of 0 would clear the whole mask, unlike the or and xor edits, so a
    // negative index is stopped here.
    if (bit != 0u) {
        raycaster.eventMask = bit;
    }
}

bool CameraTools::NameToLayer(std::string_view name, int& layer)
{
    layer = Runtime::Current().tagsAndLayers().FindLayer(name);
    if (layer < 0) {
        Log::Error("Error: Layer '" + std::string(name) + "' not found.");
        return false;
    }
    return true;
}

PointerRaycaster2D* CameraTools::GetTopActiveCameraRaycaster()
{
    PointerRaycaster2D* chosen = nullptr;
    float chosenDepth = 0.0f;
    for (Camera* camera : RenderRegistry::Of(Runtime::Current()).cameras()) {
        // Only a strictly smaller depth is skipped: of usable cameras at depths 0, 2, 2 the third
        // replaces the second. Until one is chosen the depth is not compared, so negative depths
        // qualify too.
        if (!camera->isActiveAndEnabled() || (chosen && camera->depth < chosenDepth)) {
            continue;
        }
        PointerRaycaster2D* raycaster = camera->gameObject().GetComponent<PointerRaycaster2D>();
        if (raycaster && raycaster->isActiveAndEnabled()) {
            // The depth is recorded only along with a usable raycaster, so a camera without one
            // does not shut out those of lower depth.
            chosen = raycaster;
            chosenDepth = camera->depth;
        }
    }
    if (!chosen) {
        Log::Error("[CameraTools.GetActiveCameraRaycaster] Camera with active raycaster not found!");
    }
    return chosen;
}

} // namespace kelvane
