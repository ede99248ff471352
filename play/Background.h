#pragma once
#include <glm/vec3.hpp>

#include "platform/objects/Component.h"

namespace kelvane {

// A layer of the level's background that answers the paddle's moves (a parallax). Each one listens to
// the paddle while it is enabled; what it does with the position is its own.
class Background : public Component {
public:
    void OnEnable() override;
    void OnDisable() override;

    // The paddle moved to `paddlePosition` (world units); called from EventHandler::OnPaddleMovePosition.
    virtual void OnPaddleMovePosition(glm::vec3 paddlePosition) = 0;

protected:
    Background() = default;
    Background(const Background& other) : Component(other) {}
};

} // namespace kelvane
