#include "play/BackgroundRotatorOnMovePaddle.h"

#include "platform/objects/GameObject.h"

namespace kelvane {

void BackgroundRotatorOnMovePaddle::Awake()
{
    m_initial = transform().localEulerAngles();
    // The object's own rotation, so that nothing turns before the paddle moves.
    m_target = m_initial;
}

void BackgroundRotatorOnMovePaddle::OnPaddleMovePosition(glm::vec3 paddlePosition)
{
    if (rotateX) {
        m_target.x = m_initial.x + paddlePosition.x * parallax;
    } else {
        m_target.y = m_initial.y + paddlePosition.x * parallax;
    }
    m_pending = true;
}

void BackgroundRotatorOnMovePaddle::FixedUpdate()
{
    if (m_pending) {
        m_pending = false;
        transform().SetLocalEulerAngles(m_target);
    }
}

} // namespace kelvane
