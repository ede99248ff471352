#pragma once
#include <cstdint>
#include <string_view>

namespace kelvane {

class Camera;
class PointerRaycaster2D;

// Switching the layers a camera draws and the layers its pointer raycaster answers to. A layer index
// picks bit (index modulo 32) of the 32-bit mask, so 33 is layer 1; a negative index (what NameToLayer
// gives for an unknown name) is logged and changes nothing.
class CameraTools {
public:
    static constexpr int LAYER_BITS = 32;

    static bool HasLayer(const Camera& camera, int layerIndex);
    static void ShowLayer(Camera& camera, int layerIndex);
    static void HideLayer(Camera& camera, int layerIndex);
    static void ToggleLayer(Camera& camera, int layerIndex);

    static void ShowLayer(PointerRaycaster2D& raycaster, int layerIndex);
    static void HideLayer(PointerRaycaster2D& raycaster, int layerIndex);
    static void ToggleLayer(PointerRaycaster2D& raycaster, int layerIndex);
    static void ClearLayers(PointerRaycaster2D& raycaster) ;
    // Only that layer is left in the event mask.
    static void SetActiveRaycastEventLayer(PointerRaycaster2D& raycaster, int layerIndex);

    // The layer's number by name into `layer`; false (logged, layer -1) for an unknown name.
    static bool NameToLayer(std::string_view name, int& layer);
    // The pointer raycaster of the deepest enabled camera that has an active one (the last in the
    // cameras' order among equal depths); null, logged, when none has.
    static PointerRaycaster2D* GetTopActiveCameraRaycaster();

    // The mask bit of a layer index, 0 (logged) for a negative one.
    static std::uint32_t LayerBit(int layerIndex);
};

} // namespace kelvane
