/*
 * Answers the particle system's collision questions by passing them to the physics world and
 * turning its answers into the form the particle interface expects.
 */
#include "platform/physics/PhysicsParticleCollisions.h"

#include <cmath>

#include "platform/physics/Collider.h"
#include "platform/objects/GameObject.h"
#include "platform/physics/PhysicsWorld.h"

namespace kelvane {

bool PhysicsParticleCollisions::Raycast(const glm::vec3& from, const glm::vec3& to, std::uint32_t layerMask,
                                        Hit& hit) const
{
    RaycastHit found;
    if (!m_world.SegmentCastSolid(from, to, layerMask, found)) {
        return false;
    }
    const glm::vec3 d = to - from;
    const float length = std::sqrt(d.x * d.x + d.y * d.y);
    hit.point = found.point;
    hit.normal = found.normal;
    // Both lengths ignore z: a hit 2 along a 5 unit segment gives 0.4, a zero-length segment gives
    // 0.
    hit.fraction = length > 0.0f ? found.distance / length : 0.0f;
    hit.object = &found.collider->gameObject();
    return true;
}

bool PhysicsParticleCollisions::Contains(const GameObject& object, const glm::vec3& point, bool& known) const
{
    return m_world.ContainsPoint(object, point, known);
}

} // namespace kelvane
