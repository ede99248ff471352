#pragma once
#include <glm/vec3.hpp>

#include "play/Background.h"

namespace kelvane {

// Turns its object as the paddle moves: `parallax` degrees per world unit of paddle x, about x (or about
// y), from the rotation it was made with, applied at the next physics step.
class BackgroundRotatorOnMovePaddle : public Cloneable<BackgroundRotatorOnMovePaddle, Background> {
public:
    float parallax = 0.5f; // degrees per world unit of paddle x
    bool rotateX = true;

    void Awake() override;
    void FixedUpdate() override;
    void OnPaddleMovePosition(glm::vec3 paddlePosition) override;

    glm::vec3 targetEulerAngles() const { return m_target; }

private:
    glm::vec3 m_initial{0.0f}; // local euler angles at creation, degrees
    glm::vec3 m_target{0.0f};
    bool m_pending = false;
};

} // namespace kelvane
