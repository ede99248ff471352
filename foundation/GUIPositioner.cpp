/*
 * Works out a position from the screen's size in Awake, with the screen centred on the origin,
 * then destroys itself. ScreenController must exist by then.
 */
#include "foundation/GUIPositioner.h"

#include "platform/objects/GameObject.h"
#include "foundation/ScreenController.h"

namespace kelvane {
namespace {

float Sign(float v) { return v > 0.0f ? 1.0f : (v < 0.0f ? -1.0f : 0.0f); }

} // namespace

void GUIPositioner::Awake()
{
    const ScreenController& screen = *ScreenController::instance();
    const float w = screen.GetScreenWidth();
    const float h = screen.GetScreenHeight();
    glm::vec2 offset = screenOffset;
    if (usePercentValues) {
        offset = {w * offset.x * 0.01f, h * offset.y * 0.01f};
    }
    glm::vec3 p = transform().position();
    if (screenOffset.x != 0.0f) {
        // With w = 16, an offset of 2 gives 8 * -1 + 2 = -6, two units in from the left edge at
        // -8; -2 gives 6.
        p.x = w * 0.5f * Sign(-offset.x) + offset.x;
    }
    if (screenOffset.y != 0.0f) {
        p.y = h * 0.5f * Sign(offset.y) - offset.y;
    }
    transform().SetPosition(p);
    Destroy(*this);
}

} // namespace kelvane
