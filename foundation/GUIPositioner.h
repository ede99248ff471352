#pragma once
#include <glm/vec2.hpp>

#include "platform/objects/Component.h"

namespace kelvane {

// Places its object relative to the screen's edges once, when created, then removes itself.
// x > 0 is measured inwards from the left edge, x < 0 from the right; y > 0 down from the top edge,
// y < 0 up from the bottom; an axis of 0 keeps its position. With usePercentValues the offsets are
// percentages of the screen's width and height, else world units.
class GUIPositioner : public Cloneable<GUIPositioner> {
public:
    glm::vec2 screenOffset{0.0f};
    bool usePercentValues = false;

    void Awake() override;
};

} // namespace kelvane
