#pragma once
#include <glm/vec3.hpp>

#include "core/BrickMovement.h"

namespace kelvane {

// Endlessly sideways at the record's speed (brick widths; the sign gives the direction): a brick that has
// left the screen on one side comes back on the other, keeping its direction.
class BrickMovementInfiniteHorizontal final : public BrickMovement {
public:
    // `fixedDeltaTime` is the physics step (seconds); `screenXMin`, `screenXMax` the visible play plane's
    // sides (world units). A speed of 0 is logged once and never moves.
    BrickMovementInfiniteHorizontal(const LevelData::Movement& movementData, const glm::vec3& unit,
                                    float fixedDeltaTime, float screenXMin, float screenXMax);

    // Takes the half width of its widest brick, how far past an edge a brick is wholly out of sight.
    void OnExecute() override;
    void OnFixedUpdate() override;

    float speedPerFixedFrame() const { return m_speedPerFixedFrame; }
    float direction() const { return m_direction; }
    float largestBrickExtentsX() const { return m_largestBrickExtentsX; }

private:
    float m_speedPerFixedFrame = 0.0f; // world units per physics step
    float m_direction = 1.0f;          // +1 right, -1 left
    float m_largestBrickExtentsX = 0.0f;
    float m_screenXMin;
    float m_screenXMax;
};

} // namespace kelvane
