#pragma once
#include "platform/objects/Component.h"
#include "platform/objects/Ref.h"

namespace kelvane {

class Camera;
class PointerRaycaster2D;

// On the camera that draws the end-of-level and pause menus: while it is enabled the raycaster of the
// camera underneath (the top camera's when it takes input, else the main camera's) is off, so only
// the menu receives pointer input.
class MenuCamera : public Cloneable<MenuCamera> {
public:
    Ref<Camera> topCamera; // scene data

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void RemapReferences(const CloneMap& map) override;

    PointerRaycaster2D* disabledRaycaster() const { return m_disabled.get(); }

private:
    Ref<PointerRaycaster2D> m_mainRaycaster;
    Ref<PointerRaycaster2D> m_topRaycaster;
    Ref<PointerRaycaster2D> m_disabled;
};

} // namespace kelvane
