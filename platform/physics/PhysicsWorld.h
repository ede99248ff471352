#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <memory_resource>
#include <optional>
#include <unordered_map>
#include <vector>

#include <glm/vec3.hpp>

#include "platform/objects/System.h"

namespace kelvane {

class Collider;
class GameObject;
class Rigidbody;
class Runtime;

// What a ray query reports about the nearest collider it met.
struct RaycastHit {
    glm::vec3 point{0.0f};
    // Unit surface normal at the point, facing the ray's origin.
    glm::vec3 normal{0.0f};
    // World units from the ray's origin.
    float distance = 0.0f;
    Collider* collider = nullptr;
    Rigidbody* rigidbody = nullptr;
};

// The run's 2D physics: a Box2D world in the plane z = 0, in the game's own units (a brick is about one
// unit wide, a ball 0.3 across). Each fixed step it
//   1. takes in what code changed since the last step: colliders enabled or edited, Transforms moved
//      (teleports), kinematic moves asked for with MovePosition;
//   2. steps Box2D, which only records the contacts that begin;
//   3. writes the bodies' poses back to their Transforms;
//   4. delivers the recorded OnCollisionEnter / OnTriggerEnter calls, in the order the contacts began,
//      first to the collider made earlier, then to the other.
// Callbacks run outside the Box2D step, so they may create, move, switch and destroy bodies freely.
class PhysicsWorld final : public System {
public:
    static constexpr std::uint32_t ALL_LAYERS = 0xFFFFFFFFu;
    // Velocity iterations per step: enough for exact bounces of single balls.
    static constexpr int VELOCITY_ITERATIONS = 8;
    static constexpr int POSITION_ITERATIONS = 3;

    enum class QueryTriggers : int { Ignore = 0, Collide = 1 };

    PhysicsWorld();
    ~PhysicsWorld() override;
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    // The run's world; the first call adds it to the run's systems.
    static PhysicsWorld& Of(Runtime& run);

    // World units per second squared; (0, -9.81) to begin with.
    glm::vec3 gravity() const;
    void SetGravity(const glm::vec3& gravity);
    // Normal speeds below this (world units per second) end a contact without a bounce. Box2D's
    // default of 1 would let a slow or grazing ball slide along a wall, so it starts at 0.05.
    float bounceThreshold() const { return m_bounceThreshold; }
    void SetBounceThreshold(float unitsPerSecond);

    // The collision matrix: whether colliders on layers a and b meet (triggers included). All do at first.
    void IgnoreLayerCollision(int a, int b, bool ignore = true);
    bool GetIgnoreLayerCollision(int a, int b) const;
    // The layers that layer `layer` meets, one bit per layer.
    std::uint32_t CollisionMask(int layer) const;

    // Enabled colliders overlapping the circle, ordered by serial(), each once.
    std::vector<Collider*> OverlapSphere(const glm::vec3& center, float radius, std::uint32_t layerMask = ALL_LAYERS,
                                         QueryTriggers triggers = QueryTriggers::Collide);
    // The nearest collider along the ray within maxDistance (world units); colliders containing the
    // origin are not hit.
    std::optional<RaycastHit> Raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
                                      std::uint32_t layerMask = ALL_LAYERS,
                                      QueryTriggers triggers = QueryTriggers::Collide);
    // Every collider along the ray, nearest first, each once.
    std::vector<RaycastHit> RaycastAll(const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
                                       std::uint32_t layerMask = ALL_LAYERS,
                                       QueryTriggers triggers = QueryTriggers::Collide);

    // For effects that test many points each frame (particles): the nearest solid collider on a layer of
    // `layerMask` the segment crosses, or whose shape holds its end (a body that moved over the point),
    // against the poses of the last step, without taking in changes and without allocating.
    bool SegmentCastSolid(const glm::vec3& from, const glm::vec3& to, std::uint32_t layerMask, RaycastHit& hit) const;
    // Whether `point` is inside an enabled collider of `object`; `known` is false when it has none.
    bool ContainsPoint(const GameObject& object, const glm::vec3& point, bool& known) const;

    // Takes in changes made by code since the last step (queries do this themselves).
    void SyncTransforms();

    void FixedStep(float fixedDeltaTime) override;

    std::size_t rigidbodyCount() const { return m_rigidbodies.size(); }
    std::size_t colliderCount() const { return m_colliders.size(); }
    // Solid and trigger enter events delivered so far (each pair counts once).
    std::uint64_t contactEventCount() const { return m_contactEventCount; }

private:
    friend class Collider;
    friend class Rigidbody;
    struct Detail;

    // Called by the components from OnEnable / OnDisable.
    void AddRigidbody(Rigidbody& body);
    void RemoveRigidbody(Rigidbody& body);
    void AddCollider(Collider& collider);
    void RemoveCollider(Collider& collider);
    // Attaches every enabled collider at and below `root` to the body it now belongs to.
    void RefreshAttachments(GameObject& root);
    // The nearest enabled body at or above the collider's object.
    Rigidbody* FindOwner(const Collider& collider) const;
    // The same, kept by the collider from one step to the next while it holds.
    Rigidbody* KnownOwner(Collider& collider) const;
    void Attach(Collider& collider);
    void Detach(Collider& collider);
    void BuildFixtures(Collider& collider);
    void DestroyFixtures(Collider& collider);
    // Rebuilds shapes whose outline, pose, trigger flag or material changed; re-filters changed layers.
    void SyncCollider(Collider& collider);
    void SyncBody(Rigidbody& body, float dt);
    void WriteBack(float dt);
    void Dispatch();

    std::unique_ptr<Detail> m_detail;
    // What particle systems of the run collide with (PhysicsParticleCollisions), installed by Of.
    std::unique_ptr<class ParticleCollisionWorld> m_particleCollisions;
    Runtime* m_installedIn = nullptr;
    std::vector<Rigidbody*> m_rigidbodies;
    std::vector<Collider*> m_colliders;
    // Pooled objects add and remove their bodies as they go in and out of their pool: the map's nodes come
    // from a pool of their own, so that allocates nothing once warm.
    std::pmr::unsynchronized_pool_resource m_bodyNodes;
    std::pmr::unordered_map<const GameObject*, Rigidbody*> m_bodyByObject{&m_bodyNodes};
    std::uint64_t m_bodiesVersion = 0; // counts changes of m_bodyByObject
    std::vector<Collider*> m_detachScratch; // RemoveRigidbody's copy of the body's colliders
    std::array<std::uint32_t, 32> m_collisionMasks;
    float m_bounceThreshold = 0.05f;
    std::uint64_t m_nextSerial = 1;
    std::uint64_t m_contactEventCount = 0;
    bool m_stepping = false;
};

} // namespace kelvane
