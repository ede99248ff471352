/*
 * Moves a group of bricks back and forth in a whole number of physics steps. The constructor turns
 * the record into step counts, a direction and a stride; OnFixedUpdate then runs down the delay
 * and alternates trips with pauses. One counter, m_currentFixedFrame, serves both trip and pause,
 * so it returns to 0 at each change. Saved progress holds the counters and flags but no positions.
 */
#include "core/BrickMovementGeneric.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>

#include "core/Brick.h"
#include "platform/objects/Log.h"

namespace kelvane {

BrickMovementGeneric::BrickMovementGeneric(const LevelData::Movement& movementData, const glm::vec3& unit,
                                           float fixedDeltaTime)
    : BrickMovement(movementData, unit), m_move(movementData.x, movementData.y)
{
    const glm::vec3 target(movementData.x * unit.x, movementData.y * unit.y, 0.0f);
    const float length = glm::length(target);
    const float step = movementData.speed * StepFactor(fixedDeltaTime);
    // Each moving axis gives the same count: the trip's length over the step.
    const double frames = (std::isfinite(length) && std::isfinite(step) && step > 0.0f && length > 0.0f)
                              ? std::floor(static_cast<double>(length) / static_cast<double>(step))
                              : 0.0;
    // The upper limit keeps the count within the range of int.
    if (!(frames >= 1.0) || frames > 1e9) {
        Log::Error("[BrickMovement] Unable to calculate m_fixedFramesToReachTarget");
        return;
    }
    m_fixedFramesToReachTarget = static_cast<int>(frames);
    m_direction = target / length;
    // The count was rounded down, so the stride is stretched to cover the whole length. A length
    // of 1 at speed 2 with a 0.02 s step gives 1 / 0.024, or 41 steps of about 0.0244.
    m_speedPerFixedFrame = length / static_cast<float>(m_fixedFramesToReachTarget);
    if (movementData.sleep > 0.0f) {
        m_fixedFramesToSleep = static_cast<int>(static_cast<float>(m_fixedFramesToReachTarget) * movementData.sleep);
    }
    if (movementData.delay > 0.0f) {
        m_fixedFramesToDelay = static_cast<int>(static_cast<float>(m_fixedFramesToReachTarget) * movementData.delay);
    }
    m_canMove = true;
}

void BrickMovementGeneric::OnFixedUpdate()
{
    if (!m_canMove) {
        return;
    }
    if (m_fixedFramesToDelay > 0) {
        --m_fixedFramesToDelay;
        return;
    }
    // The step on which the count reaches m_fixedFramesToSleep does not return: it clears the
    // pause and already makes the first move of the next trip.
    if (m_sleeping) {
        ++m_currentFixedFrame;
        if (m_currentFixedFrame < m_fixedFramesToSleep) {
            return;
        }
        m_currentFixedFrame = 0;
        m_sleeping = false;
    }
    const glm::vec3 delta = m_direction * m_speedPerFixedFrame;
    for (const Ref<Brick>& ref : m_bricks) {
        if (Brick* brick = ref.get()) {
            MoveBy(*brick, delta);
        }
    }
    ++m_currentFixedFrame;
    if (m_currentFixedFrame >= m_fixedFramesToReachTarget) {
        m_currentFixedFrame = 0;
        m_direction = -m_direction;
        m_move = -m_move;
        m_inverted = !m_inverted;
        m_sleeping = m_fixedFramesToSleep > 0;
    }
}

BrickMovement::Progress BrickMovementGeneric::SaveProgress() const
{
    return {m_currentFixedFrame, m_fixedFramesToDelay, m_inverted, m_sleeping};
}

void BrickMovementGeneric::RestoreProgress(const Progress& progress)
{
    if (!m_canMove) {
        return;
    }
    // The saved frame is held below the length of its phase, so at least one step remains. The max
    // keeps that bound valid when a saved pause meets a record without one.
    const int tripFrames = progress.sleeping ? std::max(m_fixedFramesToSleep, 1) : m_fixedFramesToReachTarget;
    m_currentFixedFrame = std::clamp(progress.frame, 0, tripFrames - 1);
    // Limited by the delay still left, so a restore must come before any steps have used it up.
    m_fixedFramesToDelay = std::clamp(progress.delay, 0, m_fixedFramesToDelay);
    m_sleeping = progress.sleeping && m_fixedFramesToSleep > 0;
    // Flips only on a difference, so restoring the same progress twice does not turn the motion
    // around again.
    if (progress.inverted != m_inverted) {
        m_direction = -m_direction;
        m_move = -m_move;
        m_inverted = progress.inverted;
    }
}

} // namespace kelvane
