#pragma once
#include <memory>
#include <unordered_map>
#include <vector>

#include <glm/vec3.hpp>

#include "core/BrickMovement.h"
#include "progress/LevelData.h"
#include "foundation/Singleton.h"

namespace kelvane {

class Brick;

// The moving bricks of the play scene: one movement per movement record of the level (by the record's
// identity, so two equal records still move apart), stepped every physics step unless frozen. Frozen
// from creation until Execute (the end of the fly-in) and again when the level is cleared.
class BrickMovementsController : public Singleton<BrickMovementsController> {
public:
    BrickMovementsController() = default;
    BrickMovementsController(const BrickMovementsController&) = delete;

    // The spawner, for every brick a record selects: the first brick of a record makes its movement,
    // with that brick's scaled size as the unit.
    void AddMovement(const LevelData::Movement& movementData, Brick& brick, const glm::vec3& unit);
    // The movement of the record, made (and listed) when asked to and none exists yet; else null.
    BrickMovement* GetMovement(const LevelData::Movement& movementData, const glm::vec3& unit, bool createIfNotFound);
    // The movement of a record, or null.
    BrickMovement* Find(const LevelData::Movement& movementData) const
    {
        const auto it = m_byRecord.find(&movementData);
        return it == m_byRecord.end() ? nullptr : it->second;
    }
    // Unfreezes and starts every movement.
    void Execute();
    void Freeze(bool value) { m_freeze = value; }
    bool IsFrozen() const { return m_freeze; }
    // A destroyed brick leaves every movement.
    void RemoveBrick(const Brick* brick);
    const std::vector<std::unique_ptr<BrickMovement>>& movements() const { return m_movements; }

    void FixedUpdate() override;

private:
    std::unordered_map<const LevelData::Movement*, BrickMovement*> m_byRecord;
    std::vector<std::unique_ptr<BrickMovement>> m_movements; // in creation order
    bool m_freeze = true;
};

} // namespace kelvane
