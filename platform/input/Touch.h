#pragma once
#include <glm/vec2.hpp>

namespace kelvane {

enum class TouchPhase : int { Began = 0, Moved = 1, Stationary = 2, Ended = 3, Canceled = 4 };

// A finger on the screen this frame. Positions are pixels from the bottom-left of the screen.
struct Touch {
    int fingerId = 0;        // small number, stable while the finger is down; the lowest free one is used
    glm::vec2 position{0.0f};
    glm::vec2 deltaPosition{0.0f}; // since the last frame
    TouchPhase phase = TouchPhase::Began;
    int tapCount = 1;
};

} // namespace kelvane
