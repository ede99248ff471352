#pragma once
#include <cstdint>

#include <glm/vec3.hpp>

namespace kelvane {

class GameObject;
class Runtime;

// What particle systems ask of the world's colliders: the physics layer fills it in (Install) so
// particles can bounce off and report hits on colliders, and so kill zones can use their collider's
// real shape. Without one installed, particles fly through everything and a kill zone is the unit box
// of its transform (a box collider of size 1 scaled by the object).
class ParticleCollisionWorld {
public:
    struct Hit {
        glm::vec3 point{0.0f};
        glm::vec3 normal{0.0f};
        float fraction = 0.0f; // of the segment, 0..1
        GameObject* object = nullptr;
    };

    virtual ~ParticleCollisionWorld() = default;

    // The first solid (non-trigger) collider on a layer of `layerMask` crossed by the segment, in the
    // x/y plane of play.
    virtual bool Raycast(const glm::vec3& from, const glm::vec3& to, std::uint32_t layerMask, Hit& hit) const = 0;
    // Whether `point` is inside a collider of `object`; false in `known` when it has none.
    virtual bool Contains(const GameObject& object, const glm::vec3& point, bool& known) const = 0;

    // The run's world, or null. The physics system installs itself when it starts and removes itself
    // (Install(run, nullptr)) when it ends.
    static ParticleCollisionWorld* Of(Runtime& run);
    static void Install(Runtime& run, ParticleCollisionWorld* world);
};

} // namespace kelvane
