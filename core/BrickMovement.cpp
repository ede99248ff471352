/*
 * Keeps the list of bricks that move together and shifts a brick through its rigid body. Derived
 * movements walk m_bricks and call MoveBy, so entries can be empty handles and have to be checked
 * before use.
 */
#include "core/BrickMovement.h"

#include <algorithm>

#include "core/Brick.h"
#include "platform/objects/Log.h"
#include "platform/physics/Rigidbody.h"

namespace kelvane {

BrickMovement::BrickMovement(const LevelData::Movement& movementData, const glm::vec3& unit)
    : m_unit(unit), m_movementData(movementData)
{
}

bool BrickMovement::AddBrick(Brick& brick)
{
    if (!brick.GetRigidbody()) {
        Log::Error("[BrickMovement.AddBrick] Unable to add brick because it has no rigidbody");
        return false;
    }
    const bool added = std::any_of(m_bricks.begin(), m_bricks.end(),
                                   [&brick](const Ref<Brick>& b) { return b.rawTarget() == &brick; });
    if (added) {
        Log::Error("[BrickMovement.AddBrick] Trying to add brick that was already added");
        return false;
    }
    m_bricks.push_back(brick.refAs<Brick>());
    return true;
}

void BrickMovement::RemoveBrick(const Brick* brick)
{
    // Empty handles are dropped in the same pass, and the remaining bricks keep their order.
    m_bricks.erase(std::remove_if(m_bricks.begin(), m_bricks.end(),
                                  [brick](const Ref<Brick>& b) { return b.rawTarget() == brick || !b; }),
                   m_bricks.end());
}

int BrickMovement::BrickCount() const
{
    // Counts handles that still have a brick, so the result can be smaller than m_bricks.size().
    return static_cast<int>(std::count_if(m_bricks.begin(), m_bricks.end(), [](const Ref<Brick>& b) { return !!b; }));
}

void BrickMovement::MoveBy(Brick& brick, const glm::vec3& delta)
{
    // The delta is added to the body's own position, not the transform's; without a body the brick
    // stays put.
    if (Rigidbody* body = brick.GetRigidbody()) {
        body->MovePosition(body->position() + delta);
    }
}

} // namespace kelvane
