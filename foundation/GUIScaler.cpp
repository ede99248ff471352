/*
 * Sets the local scale from the screen's size in Awake, then destroys itself. A fraction of 0.5 on
 * a screen 16 wide gives an x scale of 8.
 */
#include "foundation/GUIScaler.h"

#include "platform/objects/GameObject.h"
#include "foundation/ScreenController.h"

namespace kelvane {

void GUIScaler::Awake()
{
    const ScreenController& screen = *ScreenController::instance();
    glm::vec3 s = transform().localScale();
    if (screenScale.x != 0.0f) {
        s.x = screenScale.x * screen.GetScreenWidth();
    }
    if (screenScale.y != 0.0f) {
        s.y = screenScale.y * screen.GetScreenHeight();
    }
    transform().SetLocalScale(s);
    Destroy(*this);
}

} // namespace kelvane
