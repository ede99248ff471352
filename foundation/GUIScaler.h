#pragma once
#include <glm/vec2.hpp>

#include "platform/objects/Component.h"

namespace kelvane {

// Scales its object to fractions of the screen's width and height once, when created, then removes
// itself; an axis of 0 (and z) keeps its scale.
class GUIScaler : public Cloneable<GUIScaler> {
public:
    glm::vec2 screenScale{0.0f};

    void Awake() override;
};

} // namespace kelvane
