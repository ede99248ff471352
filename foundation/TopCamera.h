#pragma once
#include "platform/objects/Component.h"
#include "platform/objects/Ref.h"

namespace kelvane {

class Camera;
class PointerRaycaster2D;

// On the camera that draws the UI above the brick-animation cameras: while it is enabled the main
// camera stops drawing the "UI" layer and stops taking pointer input, so the UI is drawn and touched
// once, through this camera.
class TopCamera : public Cloneable<TopCamera> {
public:
    static inline const char* LayerUserInterface = "UI";
    static inline const char* LayerCoins = "Coins";

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    Ref<Camera> m_mainCamera;
    Ref<PointerRaycaster2D> m_mainRaycaster;
    int m_uiLayer = -1;
};

} // namespace kelvane
