#pragma once
#include <array>
#include <span>

#include <glm/vec3.hpp>

namespace kelvane {

class Collider;
class GameObject;
class Rigidbody;
class Transform;

// One point where two colliders touch, seen from the collider that receives the event.
struct ContactPoint {
    // World units, in the play plane (z = 0); within Box2D's linear slop (0.005) of both surfaces.
    glm::vec3 point{0.0f};
    // Unit vector pointing away from the other collider's surface, towards this collider.
    glm::vec3 normal{0.0f};
    // Negative when the shapes overlap (world units).
    float separation = 0.0f;
    Collider* thisCollider = nullptr;
    Collider* otherCollider = nullptr;
};

// What OnCollisionEnter receives: the collider that was met, and where and how fast they met. Valid for
// the call only; keep a Ref to anything needed later.
struct Collision {
    static constexpr int MAX_CONTACTS = 4;

    // The other collider, its object, and the body it belongs to (null for a collider without one).
    Collider* collider = nullptr;
    GameObject* gameObject = nullptr;
    Transform* transform = nullptr;
    Rigidbody* rigidbody = nullptr;
    // The other's velocity minus this one's at the first contact point, when they first touched
    // (world units per second).
    glm::vec3 relativeVelocity{0.0f};

    // The contact points in the order the solver found them (never empty for a solid contact).
    std::span<const ContactPoint> contacts() const { return {m_contacts.data(), static_cast<std::size_t>(m_contactCount)}; }
    int contactCount() const { return m_contactCount; }
    const ContactPoint& GetContact(int index) const { return m_contacts[static_cast<std::size_t>(index)]; }
    void AddContact(const ContactPoint& contact)
    {
        if (m_contactCount < MAX_CONTACTS) {
            m_contacts[static_cast<std::size_t>(m_contactCount++)] = contact;
        }
    }

private:
    std::array<ContactPoint, MAX_CONTACTS> m_contacts{};
    int m_contactCount = 0;
};

} // namespace kelvane
