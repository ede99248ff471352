#pragma once
#include <array>
#include <cstdint>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "platform/physics/Bounds.h"
#include "platform/objects/Component.h"
#include "platform/physics/PhysicsMaterial.h"

class b2Body;
class b2Fixture;

namespace kelvane {

class PhysicsWorld;
class Rigidbody;

// A solid or trigger shape in the play plane (z = 0). It belongs to the nearest enabled Rigidbody on its
// object or above it; without one it is a fixed (static) collider. Shapes follow the collider's own
// object: its position, its turn about the view axis (z) and its x/y scale. Turns about x or y and any
// scale of child objects are only drawing, so a visual child may be animated freely.
//
// The public fields may be changed at any time; the physics world picks the change up before its next
// step or query (a changed trigger flag starts new enter events for whatever the collider overlaps).
class Collider : public Component {
public:
    // One primitive of a collider's outline, in the collider's frame after its scale (world units).
    struct Shape {
        enum class Kind : int { Circle = 0, Box = 1 };
        Kind kind = Kind::Circle;
        glm::vec2 center{0.0f};
        glm::vec2 halfExtents{0.0f}; // boxes
        float radius = 0.0f;         // circles
        bool operator==(const Shape&) const = default;
    };
    // A collider's outline: at most a box and two circles (a capsule), held in place, never on the heap.
    class Shapes {
    public:
        static constexpr std::size_t CAPACITY = 4;
        void push_back(const Shape& shape)
        {
            if (m_count < CAPACITY) {
                m_items[m_count++] = shape;
            }
        }
        void clear() { m_count = 0; }
        std::size_t size() const { return m_count; }
        bool empty() const { return m_count == 0; }
        const Shape& operator[](std::size_t i) const { return m_items[i]; }
        const Shape* begin() const { return m_items.data(); }
        const Shape* end() const { return m_items.data() + m_count; }

    private:
        std::array<Shape, CAPACITY> m_items{};
        std::size_t m_count = 0;
    };

    // A trigger reports OnTriggerEnter and lets everything pass; a solid collider reports OnCollisionEnter.
    bool isTrigger = false;
    // Offset of the shape in the object's local space (scaled with it). z only moves the bounds.
    glm::vec3 center{0.0f};
    PhysicsMaterial material;

    Collider(const Collider& other);
    ~Collider() override;

    // The body this collider moves with, or null for a fixed collider.
    Rigidbody* attachedRigidbody() const { return m_attached; }
    // World-space box around the collider as placed by its transform (also on templates and disabled
    // colliders).
    Bounds bounds() const;
    // The point of bounds() nearest to `point`.
    glm::vec3 ClosestPointOnBounds(const glm::vec3& point) const;
    // Creation order among the run's colliders (from the first time it was enabled); 0 before that.
    std::uint64_t serial() const { return m_serial; }

    // The outline for an object scale (absolute x/y scale of the object), in the collider's frame.
    virtual void GetShapes(const glm::vec2& scale, Shapes& out) const = 0;
    // Half the collider's depth along z for an object scale (world units); only bounds use it.
    virtual float HalfDepth(const glm::vec3& scale) const = 0;

    void OnEnable() override;
    void OnDisable() override;

protected:
    Collider() = default;

private:
    friend class PhysicsWorld;
    friend class Rigidbody;

    // Where the shapes were built: the collider's pose in its body's frame and what they were built from.
    struct Built {
        glm::vec2 offset{0.0f};
        float angle = 0.0f; // radians
        Shapes shapes;
        bool isTrigger = false;
        PhysicsMaterial material;
        int layer = 0;
    };
    // What the world last derived from the Transforms, kept while neither the collider's Transform nor
    // its body's has changed (their pose versions), so the sync of a collider at rest reads nothing.
    struct PoseCache {
        bool known = false;
        std::uint64_t ownVersion = 0;
        std::uint64_t frameVersion = 0;
        const Rigidbody* frame = nullptr;
        glm::vec3 center{0.0f};
        glm::vec2 position{0.0f}; // the collider's own pose in the world
        float angle = 0.0f;
        glm::vec2 offset{0.0f};   // and relative to its body
        float offsetAngle = 0.0f;
        glm::vec2 scale{1.0f};
    };

    // What bounds() last read from the Transform, kept while its pose version and the centre stay.
    struct PlacementCache {
        bool known = false;
        std::uint64_t version = 0;
        glm::vec3 center{0.0f};
        glm::vec3 origin{0.0f}; // the centre in the world
        float angle = 0.0f;     // radians about z
        float cos = 1.0f;       // of the angle
        float sin = 0.0f;
        glm::vec3 scale{1.0f}; // absolute world scale
    };

    // The body the world last found for the collider, kept while neither the collider's pose version
    // (which a new parent anywhere above changes) nor the world's set of bodies has changed.
    struct OwnerCache {
        bool known = false;
        std::uint64_t poseVersion = 0;
        std::uint64_t bodiesVersion = 0;
        Rigidbody* owner = nullptr;
    };

    PhysicsWorld* m_world = nullptr;
    std::uint64_t m_serial = 0;
    std::size_t m_worldIndex = 0;
    Rigidbody* m_attached = nullptr;
    // The fixed body of a collider with no Rigidbody (owned), else null.
    b2Body* m_ownBody = nullptr;
    std::vector<b2Fixture*> m_fixtures;
    Built m_built;
    PoseCache m_pose;
    OwnerCache m_owner;
    mutable PlacementCache m_placement;
};

} // namespace kelvane
