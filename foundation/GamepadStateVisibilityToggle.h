#pragma once
#include <vector>

#include "platform/objects/Component.h"
#include "platform/objects/Ref.h"

namespace kelvane {

class GameObject;

// Shows one object while a gamepad is connected and another while none is (either may be absent),
// whenever it is enabled and on every connection change. The variant with navigation items then tells
// the gamepad controller that those buttons were shown or hidden, so a hidden highlight moves on.
class GamepadStateVisibilityToggle : public Cloneable<GamepadStateVisibilityToggle> {
public:
    // Scene data.
    Ref<GameObject> onGamepadConnected;
    Ref<GameObject> onGamepadDisconnected;

    void OnEnable() override;
    void OnDisable() override;
    void OnGamepadConnectionChange();
    void RemapReferences(const CloneMap& map) override;

protected:
    virtual void AfterToggle() {}
};

class GamepadStateVisibilityToggleWithNavigationItems
    : public Cloneable<GamepadStateVisibilityToggleWithNavigationItems, GamepadStateVisibilityToggle> {
public:
    std::vector<Ref<Component>> navigationItems; // buttons (ButtonHandlers)

    void RemapReferences(const CloneMap& map) override;

protected:
    void AfterToggle() override;
};

} // namespace kelvane
