/*
 * Carries bricks sideways without end and moves those that have left the screen back to the other
 * side. The constructor fixes stride and direction, OnExecute measures the widest brick, and
 * OnFixedUpdate uses that width to tell when a brick is out of sight. OnExecute therefore has to
 * run before the first step; with a width of 0, a brick would jump as soon as its centre passed
 * the edge.
 */
#include "core/BrickMovementInfiniteHorizontal.h"

#include <algorithm>
#include <cmath>

#include "core/Brick.h"
#include "platform/physics/BoxCollider.h"
#include "platform/objects/Log.h"
#include "platform/render/Renderer.h"
#include "platform/objects/Transform.h"

namespace kelvane {

BrickMovementInfiniteHorizontal::BrickMovementInfiniteHorizontal(const LevelData::Movement& movementData,
                                                                 const glm::vec3& unit, float fixedDeltaTime,
                                                                 float screenXMin, float screenXMax)
    : BrickMovement(movementData, unit), m_screenXMin(screenXMin), m_screenXMax(screenXMax)
{
    // Speed is a factor of both distance and step, so it hardly affects the count and sets the
    // stride instead. With a unit width of 1 and a 0.02 s step the count is 83, and speed 2 gives
    // 2 / 83, about 0.024 per step.
    const float distance = std::abs(movementData.speed * unit.x);
    const float step = std::abs(movementData.speed) * StepFactor(fixedDeltaTime);
    const double frames = (std::isfinite(distance) && std::isfinite(step) && step > 0.0f && distance > 0.0f)
                              ? std::floor(static_cast<double>(distance) / static_cast<double>(step))
                              : 0.0;
    if (!(frames >= 1.0) || frames > 1e9) {
        Log::Error("[BrickMovement] Unable to calculate m_fixedFramesToReachTarget");
        return;
    }
    m_direction = movementData.speed < 0.0f ? -1.0f : 1.0f;
    m_speedPerFixedFrame = distance / static_cast<float>(frames);
    m_canMove = true;
}

void BrickMovementInfiniteHorizontal::OnExecute()
{
    m_largestBrickExtentsX = 0.0f;
    for (const Ref<Brick>& ref : m_bricks) {
        const Brick* brick = ref.get();
        if (!brick) {
            continue;
        }
        float extents = 0.0f;
        // The renderer's bounds come first and the collider's are the fallback; a brick with
        // neither adds no width.
        if (const Renderer* renderer = brick->GetRenderer()) {
            extents = renderer->bounds().extents.x;
        } else if (const BoxCollider* collider = brick->GetCollider()) {
            extents = collider->bounds().extents.x;
        }
        m_largestBrickExtentsX = std::max(m_largestBrickExtentsX, extents);
    }
}

void BrickMovementInfiniteHorizontal::OnFixedUpdate()
{
    if (!m_canMove) {
        return;
    }
    const float e = m_largestBrickExtentsX;
    // Screen width plus one widest brick. With sides at -5 and 5 and e = 0.5, wrap is 11, so a
    // brick moving right that has reached 5.51 goes to -5.49.
    const float wrap = (m_screenXMax - m_screenXMin) + 2.0f * e;
    const glm::vec3 delta(m_direction * m_speedPerFixedFrame, 0.0f, 0.0f);
    for (const Ref<Brick>& ref : m_bricks) {
        Brick* brick = ref.get();
        if (!brick) {
            continue;
        }
        Transform& transform = brick->transform();
        glm::vec3 position = transform.position();
        // Only the side a brick is heading for is tested, so one that starts beyond the opposite
        // side simply moves in. A jump replaces the normal move of that step.
        if (m_direction > 0.0f && position.x - e > m_screenXMax) {
            position.x -= wrap;
            transform.SetPosition(position);
        } else if (m_direction < 0.0f && position.x + e < m_screenXMin) {
            position.x += wrap;
            transform.SetPosition(position);
        } else {
            MoveBy(*brick, delta);
        }
    }
}

} // namespace kelvane
