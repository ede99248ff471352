#pragma once
#include <vector>

#include "platform/objects/Ref.h"

namespace kelvane {

class Brick;
class GameObject;

// The bricks spawned in one level, in spawn order, with the totals measured over them: the base points
// the stars are scored against, the explosive bricks, the smallest and largest brick scale. Owned by the
// game manager; the level layout registers each brick it places.
class BrickRegistry {
public:
    // Counts the brick and puts it under `container` (when there is one), keeping its world pose.
    void Register(Brick& brick, GameObject* container);
    // Takes a destroyed brick out; false (logged) when it was not registered.
    bool Remove(const Brick* brick);
    // A breakable brick or a switch is left (a brick still being destroyed counts).
    bool AnyBrickKeepsLevelGoing() const;
    void EnableCollisions(bool value);

    const std::vector<Ref<Brick>>& spawned() const { return m_spawned; }
    int totalBaseScorePoints() const { return m_totalBaseScorePoints; }
    int totalExplosiveSpawned() const { return m_totalExplosiveSpawned; }
    float smallestScale() const { return m_smallestScale; }
    float largestScale() const { return m_largestScale; }

private:
    std::vector<Ref<Brick>> m_spawned;
    int m_totalBaseScorePoints = 0;
    int m_totalExplosiveSpawned = 0;
    float m_smallestScale = 0.0f;
    float m_largestScale = 0.0f;
};

} // namespace kelvane
