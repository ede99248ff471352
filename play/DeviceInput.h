#pragma once
#include "play/PaddleInput.h"

namespace kelvane {

class Runtime;

// The paddle's player on this device: the input system's first touch and mouse, turned into the play
// plane through the main camera, the "Horizontal" axis and the launch buttons.
class DeviceInput final : public PaddleInput {
public:
    explicit DeviceInput(Runtime& run) : m_run(run) {}

    bool IsMobile() const override;
    bool GamepadConnected() const override;
    float HorizontalAxis() const override;
    std::optional<glm::vec2> PointerWorld() const override;
    bool PointerPressedThisFrame() const override;
    std::optional<Touch> FirstTouch() const override;
    bool LaunchButtonDown() const override;

private:
    Runtime& m_run;
};

} // namespace kelvane
