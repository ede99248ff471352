#pragma once
#include <memory>
#include <optional>

#include <glm/vec2.hpp>

#include "play/PaddleMotion.h"

namespace kelvane {

class Runtime;

// Where the paddle reads its player from, once per frame: the device (touch screen, mouse, keys,
// gamepad) or the built-in bot, which plays through the very same touches. Positions are world units
// in the play plane.
class PaddleInput {
public:
    struct Touch {
        PaddleMotion::TouchPhase phase = PaddleMotion::TouchPhase::Began;
        glm::vec2 world{0.0f};
    };

    virtual ~PaddleInput() = default;

    // A phone or tablet: touches drive the paddle, the mouse and keys do not (a gamepad still may).
    virtual bool IsMobile() const { return false; }
    virtual bool GamepadConnected() const { return false; }
    // The "Horizontal" axis this frame (keys, or a gamepad's stick); the paddle multiplies it by the
    // gamepad sensitivity setting while a gamepad is connected.
    virtual float HorizontalAxis() const { return 0.0f; }
    // The mouse pointer this frame (desktop only), and whether its left button went down.
    virtual std::optional<glm::vec2> PointerWorld() const { return std::nullopt; }
    virtual bool PointerPressedThisFrame() const { return false; }
    // The first touch of this frame, if any.
    virtual std::optional<Touch> FirstTouch() const { return std::nullopt; }
    // "Fire1" (not on mobile devices) or the gamepad's A or X went down this frame.
    virtual bool LaunchButtonDown() const { return false; }

    // The run's source; a do-nothing one until something is plugged in.
    static PaddleInput& Of(Runtime& run);
    static void Set(Runtime& run, std::shared_ptr<PaddleInput> input);
};

} // namespace kelvane
