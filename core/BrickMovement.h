#pragma once
#include <vector>

#include <glm/vec3.hpp>

#include "progress/LevelData.h"
#include "platform/objects/Ref.h"

namespace kelvane {

class Brick;

// The motion of one group of bricks: every brick a movement record of the level selects moves with it.
// It holds handles, so a brick freed without RemoveBrick is simply skipped. Stepped once per physics step
// by the BrickMovementsController while not frozen; the bricks' kinematic bodies are moved, never their
// colliders alone.
class BrickMovement {
public:
    // The physics step the speeds of the level records are written for (seconds).
    static constexpr float REFERENCE_STEP = 0.0333333f;

    // The normalised distance of one step: step x (step / REFERENCE_STEP); equals the step at 1/30 s.
    static float StepFactor(float fixedDeltaTime) { return fixedDeltaTime * (fixedDeltaTime / REFERENCE_STEP); }

    // `unit` is the scaled size of the first brick registered (world units).
    BrickMovement(const LevelData::Movement& movementData, const glm::vec3& unit);
    virtual ~BrickMovement() = default;
    BrickMovement(const BrickMovement&) = delete;
    BrickMovement& operator=(const BrickMovement&) = delete;

    // Logs and refuses a brick without a rigid body or one already added.
    bool AddBrick(Brick& brick);
    void RemoveBrick(const Brick* brick);

    // How far the motion has got, for a level kept in the middle of play (the bricks' places are kept
    // with the bricks).
    struct Progress {
        int frame = 0;
        int delay = 0;
        bool inverted = false;
        bool sleeping = false;
    };
    virtual Progress SaveProgress() const { return {}; }
    // Before the movements start.
    virtual void RestoreProgress(const Progress& /*progress*/) {}

    // Once, when the movements start (the end of the fly-in).
    virtual void OnExecute() {}
    // Once per physics step while not frozen.
    virtual void OnFixedUpdate() = 0;

    const LevelData::Movement& movementData() const { return m_movementData; }
    const glm::vec3& unit() const { return m_unit; }
    // Bricks still alive, in the order they were added.
    int BrickCount() const;
    // Whether the set-up found a trip that can be made; a movement that cannot never moves.
    bool canMove() const { return m_canMove; }

protected:
    // Moves the brick's body by `delta` (world units) at this physics step.
    static void MoveBy(Brick& brick, const glm::vec3& delta);

    std::vector<Ref<Brick>> m_bricks;
    glm::vec3 m_unit;
    LevelData::Movement m_movementData;
    bool m_canMove = false;
};

} // namespace kelvane
