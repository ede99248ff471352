/*
 * Gathers bricks into one BrickMovement per level record and drives them all. Bricks are
 * registered with AddMovement, Execute then lifts the freeze and prepares the movements, and
 * FixedUpdate steps them while not frozen. m_movements owns the objects; m_byRecord only points
 * into them, so the two must be changed together.
 */
#include "core/BrickMovementsController.h"

#include "core/BrickMovementGeneric.h"
#include "core/BrickMovementInfiniteHorizontal.h"
#include "core/LevelCameras.h"
#include "foundation/ServiceSlot.h"
#include "platform/objects/Time.h"

namespace kelvane {

void BrickMovementsController::AddMovement(const LevelData::Movement& movementData, Brick& brick, const glm::vec3& unit)
{
    if (BrickMovement* movement = GetMovement(movementData, unit, true)) {
        movement->AddBrick(brick);
    }
}

BrickMovement* BrickMovementsController::GetMovement(const LevelData::Movement& movementData, const glm::vec3& unit,
                                                     bool createIfNotFound)
{
    // The key is the record's address, not its content, so records must stay in place while in
    // use. For a record already known, the unit passed in is ignored.
    if (auto it = m_byRecord.find(&movementData); it != m_byRecord.end()) {
        return it->second;
    }
    if (!createIfNotFound) {
        return nullptr;
    }
    // Step length and screen sides are read once, at creation; later changes do not reach an
    // existing movement.
    const float step = time().fixedDeltaTime();
    std::unique_ptr<BrickMovement> movement;
    if (movementData.type == LevelData::Movement::Type::InfiniteHorizontal) {
        const LevelCameras::ScreenMeasures screen = LevelCameras::Measures();
        movement = std::make_unique<BrickMovementInfiniteHorizontal>(movementData, unit, step, screen.xMin, screen.xMax);
    } else {
        movement = std::make_unique<BrickMovementGeneric>(movementData, unit, step);
    }
    // Taken before the move empties the unique_ptr; it stays valid as m_movements grows, because
    // the object itself does not move.
    BrickMovement* raw = movement.get();
    m_byRecord[&movementData] = raw;
    m_movements.push_back(std::move(movement));
    return raw;
}

void BrickMovementsController::Execute()
{
    m_freeze = false;
    for (const std::unique_ptr<BrickMovement>& movement : m_movements) {
        movement->OnExecute();
    }
}

void BrickMovementsController::RemoveBrick(const Brick* brick)
{
    // Asks every movement, since a brick may have been added under several records.
    for (const std::unique_ptr<BrickMovement>& movement : m_movements) {
        movement->RemoveBrick(brick);
    }
}

void BrickMovementsController::FixedUpdate()
{
    if (m_freeze) {
        return;
    }
    for (const std::unique_ptr<BrickMovement>& movement : m_movements) {
        movement->OnFixedUpdate();
    }
}

} // namespace kelvane
