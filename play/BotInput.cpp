/*
 * Turns the x chosen by Think into one touch per frame, held below the paddle and lifted for one
 * frame when a resting ball has been aimed for AIM_SECONDS.
 */
#include "play/BotInput.h"

namespace kelvane {

void BotInput::PlaceFinger(const View& view, float frameSeconds, float x)
{
    using Phase = PaddleMotion::TouchPhase;
    const float fingerY = view.paddle.y - FINGER_BELOW_PADDLE;
    // A frame without a ready aimer restarts the clock, so the aim has to be unbroken.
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
