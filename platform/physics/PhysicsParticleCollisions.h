#pragma once
#include "platform/render/ParticleCollisionWorld.h"

namespace kelvane {

class PhysicsWorld;

// Particles against the run's 2D physics: segments against solid colliders (a particle a body has
// moved over counts as a hit too) and kill zones by their collider's real shape. Installed by the
// physics world when it is made, removed when it goes.
class PhysicsParticleCollisions final : public ParticleCollisionWorld {
public:
    explicit PhysicsParticleCollisions(const PhysicsWorld& world) : m_world(world) {}

    bool Raycast(const glm::vec3& from, const glm::vec3& to, std::uint32_t layerMask, Hit& hit) const override;
    bool Contains(const GameObject& object, const glm::vec3& point, bool& known) const override;

private:
    const PhysicsWorld& m_world;
};

} // namespace kelvane
