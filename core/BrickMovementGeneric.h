#pragma once
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "core/BrickMovement.h"

namespace kelvane {

// Back and forth along the record's displacement (x brick widths, y brick heights): a trip of exactly N
// physics steps, a pause of `sleep` x N steps at each end, and a first start `delay` x N steps late.
class BrickMovementGeneric final : public BrickMovement {
public:
    // `fixedDeltaTime` is the physics step (seconds). A trip of 0 steps or fewer (no displacement, a
    // speed of 0 or less) is logged once and never moves.
    BrickMovementGeneric(const LevelData::Movement& movementData, const glm::vec3& unit, float fixedDeltaTime);

    void OnFixedUpdate() override;
    Progress SaveProgress() const override;
    void RestoreProgress(const Progress& progress) override;

    int fixedFramesToReachTarget() const { return m_fixedFramesToReachTarget; }
    int fixedFramesToSleep() const { return m_fixedFramesToSleep; }
    int fixedFramesToDelay() const { return m_fixedFramesToDelay; }
    float speedPerFixedFrame() const { return m_speedPerFixedFrame; }
    const glm::vec3& direction() const { return m_direction; }
    bool isInverted() const { return m_inverted; }
    bool isSleeping() const { return m_sleeping; }

private:
    glm::vec3 m_direction{0.0f};
    glm::vec2 m_move{0.0f};
    bool m_inverted = false;
    bool m_sleeping = false;
    float m_speedPerFixedFrame = 0.0f; // world units per physics step
    int m_fixedFramesToReachTarget = 0;
    int m_currentFixedFrame = 0;
    int m_fixedFramesToSleep = 0;
    int m_fixedFramesToDelay = 0;
};

} // namespace kelvane
