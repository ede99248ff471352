/*
 * Answers the paddle's questions from the run's Input, the GamepadController and the main camera.
 * Pointer and touch positions go through ToWorld, so neither is reported while there is no main
 * camera. IsMobile is settled when the code is compiled and decides whether touches are read and
 * whether "Fire1" counts.
 */
#include "play/DeviceInput.h"

#include "foundation/GamepadController.h"
#include "platform/render/Camera.h"
#include "platform/input/Input.h"
#include "platform/objects/Runtime.h"

namespace kelvane {
namespace {

std::optional<glm::vec2> ToWorld(glm::vec2 screen)
{
    const Camera* camera = Camera::main();
    if (!camera) {
        return std::nullopt;
    }
    const glm::vec3 world = camera->ScreenToWorldPoint({screen.x, screen.y, 0.0f});
    return glm::vec2(world.x, world.y);
}

// Converts by number, so both enums must give each phase the same value; reordering one would
// mislabel touches without an error.
PaddleMotion::TouchPhase PhaseOf(TouchPhase phase) { return static_cast<PaddleMotion::TouchPhase>(static_cast<int>(phase)); }

} // namespace

bool DeviceInput::IsMobile() const
{
#if defined(__ANDROID__)
    return true;
#else
    return false;
#endif
}

bool DeviceInput::GamepadConnected() const { return GamepadController::GamepadConnected(); }

float DeviceInput::HorizontalAxis() const { return Input::Of(m_run).GetAxis("Horizontal"); }

std::optional<glm::vec2> DeviceInput::PointerWorld() const
{
    const Input& input = Input::Of(m_run);
    if (!input.mousePresent()) {
        return std::nullopt;
    }
    return ToWorld(input.mousePosition());
}

bool DeviceInput::PointerPressedThisFrame() const { return Input::Of(m_run).GetMouseButtonDown(0); }

std::optional<PaddleInput::Touch> DeviceInput::FirstTouch() const
{
    const Input& input = Input::Of(m_run);
    if (!IsMobile() || input.touchCount() == 0) {
        return std::nullopt;
    }
    // Needs the namespace, since plain Touch in this class means PaddleInput::Touch.
    const kelvane::Touch touch = input.GetTouch(0);
    const std::optional<glm::vec2> world = ToWorld(touch.position);
    if (!world) {
        return std::nullopt;
    }
    return Touch{PhaseOf(touch.phase), *world};
}

bool DeviceInput::LaunchButtonDown() const
{
    const Input& input = Input::Of(m_run);
    const bool fire = !IsMobile() && input.GetButtonDown("Fire1");
    // Gamepad buttons launch on mobile too, unlike "Fire1".
    const bool pad = GamepadController::ButtonDown(GamepadProfile::Button::A) ||
                     GamepadController::ButtonDown(GamepadProfile::Button::X);
    return fire || pad;
}

} // namespace kelvane
