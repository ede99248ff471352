#include "core/BrickRegistry.h"

#include <algorithm>

#include "core/Brick.h"
#include "platform/objects/GameObject.h"
#include "platform/objects/Log.h"

namespace kelvane {

void BrickRegistry::Register(Brick& brick, GameObject* container)
{
    m_spawned.push_back(brick.refAs<Brick>());
    if (brick.isBreakable()) {
        m_totalBaseScorePoints += brick.GetBaseScorePoints();
    }
    if (brick.IsExplosive()) {
        m_totalExplosiveSpawned += 1;
    }
    const float scale = brick.GetDefaultScale();
    if (m_spawned.size() == 1) {
        m_smallestScale = scale;
        m_largestScale = scale;
    } else {
        m_smallestScale = std::min(m_smallestScale, scale);
        m_largestScale = std::max(m_largestScale, scale);
    }
    if (container) {
        brick.transform().SetParent(&container->transform(), true);
    }
}

bool BrickRegistry::Remove(const Brick* brick)
{
    auto it = std::find_if(m_spawned.begin(), m_spawned.end(),
                           [brick](const Ref<Brick>& spawned) { return spawned.rawTarget() == brick; });
    if (it == m_spawned.end()) {
        Log::Error("[OnBrickDestroyed] Error: Brick not found in m_spawnedBricks");
        return false;
    }
    m_spawned.erase(it);
    return true;
}

bool BrickRegistry::AnyBrickKeepsLevelGoing() const
{
    // Unbreakable bricks never keep a level going; switches do.
    return std::any_of(m_spawned.begin(), m_spawned.end(), [](const Ref<Brick>& spawned) {
        const Brick* b = spawned.get();
        // A brick still being destroyed counts, unbreakable ones too (a fireball breaks them): its own
        // points are added only after the bricks its explosion took, so the level clears at its turn,
        // with every point in the result.
        return b && (b->isBreakable() || b->IsSwitch() || b->IsBeingDestroyed());
    });
}

void BrickRegistry::EnableCollisions(bool value)
{
    for (const Ref<Brick>& spawned : m_spawned) {
        if (Brick* brick = spawned.get()) {
            brick->EnableCollision(value);
        }
    }
}

} // namespace kelvane
