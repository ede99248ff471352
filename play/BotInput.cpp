#include "play/BotInput.h"

namespace kelvane {

void BotInput::Think(const View& view, float frameSeconds)
{
    using Phase = PaddleMotion::TouchPhase;
    const float fingerY = view.paddle.y - FINGER_BELOW_PADDLE;
    float x = view.paddle.x;
    if (m_style == Style::Follow && !view.movingBalls.empty()) {
        x = BotPilot::PaddleTarget(view.movingBalls, view.paddle, view.field, view.targets, m_turn);
    }
    m_aimedSeconds = view.aimerReady ? m_aimedSeconds + frameSeconds : 0.0f;
    if (m_fingerDown && m_aimedSeconds >= AIM_SECONDS) {
        // Lifting the finger launches the resting balls.
        m_touch = Touch{Phase::Ended, {x, fingerY}};
        m_fingerDown = false;
        m_aimedSeconds = 0.0f;
        return;
    }
    if (!m_fingerDown) {
        m_touch = Touch{Phase::Began, {x, fingerY}};
        m_fingerDown = true;
        return;
    }
    const bool moved = m_touch && m_touch->world.x != x;
    m_touch = Touch{moved ? Phase::Moved : Phase::Stationary, {x, fingerY}};
}

} // namespace kelvane
