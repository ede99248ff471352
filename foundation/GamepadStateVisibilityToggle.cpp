/*
 * Switches two objects on and off by the gamepad connection, once at enabling and then on
 * connection events until disabled. The base class does the switching and ends in the AfterToggle
 * hook, where the variant reports its buttons to the gamepad controller.
 */
#include "foundation/GamepadStateVisibilityToggle.h"

#include "foundation/EventHandler.h"
#include "foundation/GamepadController.h"
#include "platform/objects/GameObject.h"

namespace kelvane {

void GamepadStateVisibilityToggle::OnEnable()
{
    // The event tells only of changes, so the state at enabling has to be read here.
    OnGamepadConnectionChange();
    EventHandler::OnGamepadConnectionChange.Subscribe(this, &GamepadStateVisibilityToggle::OnGamepadConnectionChange);
}

void GamepadStateVisibilityToggle::OnDisable()
{
    EventHandler::OnGamepadConnectionChange.Unsubscribe(this, &GamepadStateVisibilityToggle::OnGamepadConnectionChange);
}

void GamepadStateVisibilityToggle::OnGamepadConnectionChange()
{
    // Without a gamepad controller this is false, so the object for the disconnected state is
    // shown.
    const bool connected = GamepadController::GamepadConnected();
    if (GameObject* shown = onGamepadConnected.get()) {
        shown->SetActive(connected);
    }
    if (GameObject* shown = onGamepadDisconnected.get()) {
        shown->SetActive(!connected);
    }
    AfterToggle();
}

void GamepadStateVisibilityToggle::RemapReferences(const CloneMap& map)
{
    onGamepadConnected = map.Map(onGamepadConnected);
    onGamepadDisconnected = map.Map(onGamepadDisconnected);
}

void GamepadStateVisibilityToggleWithNavigationItems::RemapReferences(const CloneMap& map)
{
    // Without the base call the copy would keep switching the original's two objects.
    GamepadStateVisibilityToggle::RemapReferences(map);
    for (Ref<Component>& item : navigationItems) {
        item = map.Map(item);
    }
}

void GamepadStateVisibilityToggleWithNavigationItems::AfterToggle()
{
    if (!GamepadController::IsInstanced()) {
        return;
    }
    std::vector<const Component*> buttons;
    for (const Ref<Component>& item : navigationItems) {
        // Empty references are skipped, so the controller receives no null from here.
        if (const Component* button = item.get()) {
            buttons.push_back(button);
        }
    }
    GamepadController::instance()->OnNavigationItemVisibilityChange(buttons);
}

} // namespace kelvane
