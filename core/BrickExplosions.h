#pragma once
#include <glm/vec3.hpp>

#include "core/BrickWorld.h"
#include "platform/objects/Ref.h"
#include "platform/objects/Sequence.h"

namespace kelvane {

class BrickConfiguration;
class BrickRegistry;
class GameManager;

// Explosions and switch detonation of one level, owned by the game manager: a delayed explosion runs as
// a sequence of the game manager, so it dies with the level.
class BrickExplosions {
public:
    // A chained explosion, set off GameManager::BRICK_EXPLOSION_DELAY seconds of game time from now
    // unless the game is over by then.
    void AddTask(GameManager& owner, const glm::vec3& center, float radius, ExplosionHit explosionHit);
    // Destroys at once every brick whose collider overlaps the circle (world units).
    void AddImmediate(GameManager& owner, const glm::vec3& center, float radius, ExplosionHit explosionHit);
    // When every spawned switch of this definition is pressed, blows them all up together; true when it did.
    bool DetonateSwitch(const BrickRegistry& bricks, const BrickConfiguration& configuration);

    bool switchDetonationExecuted() const { return m_switchDetonationExecuted; }
    int pending() const { return m_pending; }

private:
    static Sequence Delayed(Ref<GameManager> owner, glm::vec3 center, float radius, ExplosionHit explosionHit);
    static void Explode(GameManager& owner, const glm::vec3& center, float radius, ExplosionHit explosionHit);

    int m_pending = 0;
    bool m_switchDetonationExecuted = false;
};

} // namespace kelvane
