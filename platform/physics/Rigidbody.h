#pragma once
#include <cstddef>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "platform/objects/Component.h"

class b2Body;

namespace kelvane {

class Collider;
class PhysicsWorld;

// A body in the play plane (z = 0) that the colliders on its object and below it move with. Its body
// exists while the component is enabled; the object's Transform follows the body after every physics
// step, and moving the Transform from code teleports the body before the next one.
//
// Units: world units, seconds of game time, radians for angles and angular speeds.
class Rigidbody final : public Cloneable<Rigidbody> {
public:
    enum class BodyType : int {
        Static = 0,    // never moves by itself
        Kinematic = 1, // moved by code (MovePosition, velocity); pushes simulated bodies, feels nothing
        Simulated = 2, // moved by forces, gravity and contacts
    };

    Rigidbody() = default;
    Rigidbody(const Rigidbody& other);
    ~Rigidbody() override;

    BodyType bodyType() const { return m_bodyType; }
    void SetBodyType(BodyType type);
    bool isKinematic() const { return m_bodyType == BodyType::Kinematic; }
    // Switches between kinematic and simulated.
    void SetKinematic(bool kinematic) { SetBodyType(kinematic ? BodyType::Kinematic : BodyType::Simulated); }

    // Multiplies the world's gravity for this body; 0 for items that fall at a speed of their own.
    float gravityScale() const { return m_gravityScale; }
    void SetGravityScale(float scale);
    // Kilograms-equivalent; shapes spread it, so pushes between bodies depend on it.
    float mass() const { return m_mass; }
    void SetMass(float mass);
    // Velocity lost per second, as a fraction (Box2D's damping).
    float linearDamping() const { return m_linearDamping; }
    void SetLinearDamping(float damping);
    float angularDamping() const { return m_angularDamping; }
    void SetAngularDamping(float damping);
    bool freezeRotation() const { return m_freezeRotation; }
    void SetFreezeRotation(bool freeze);
    // Continuous collision against other simulated bodies as well as fixed and kinematic ones, so a fast
    // ball never passes through another body between two steps (Box2D's bullets).
    bool continuous() const { return m_continuous; }
    void SetContinuous(bool continuous);

    // Pose. Setting it teleports the body (and its Transform) at once, keeping the velocity.
    glm::vec3 position() const;
    void SetPosition(const glm::vec3& position);
    glm::quat rotation() const;
    void SetRotation(const glm::quat& rotation);
    // A kinematic move: the body travels to `position` during the next physics step, at the velocity
    // that takes it there, pushing simulated bodies on its way. Its velocity reads that speed until the
    // step after (when it stops unless moved again). A simulated body moves there at that speed for
    // one step and then goes on at its own velocity.
    void MovePosition(const glm::vec3& position);
    // The same for a turn; only the turn about z reaches the physics, the whole rotation the Transform.
    void MoveRotation(const glm::quat& rotation);

    // World units per second in the play plane (z is ignored and reads 0).
    glm::vec3 velocity() const;
    void SetVelocity(const glm::vec3& velocity);
    // Radians per second about each axis; only z turns a body in the play plane.
    glm::vec3 angularVelocity() const;
    void SetAngularVelocity(const glm::vec3& angularVelocity);
    // A force for the next step (mass x units per second squared), at the centre of mass or at a point.
    void AddForce(const glm::vec3& force);
    void AddForceAtPosition(const glm::vec3& force, const glm::vec3& position);
    // A change of momentum applied at once (mass x units per second).
    void AddImpulse(const glm::vec3& impulse);

    // The colliders that move with this body, in the order they joined it.
    const std::vector<Collider*>& attachedColliders() const { return m_colliders; }
    // True while the body exists in the physics world.
    bool isSimulating() const { return m_body != nullptr; }

    void OnEnable() override;
    void OnDisable() override;

private:
    friend class PhysicsWorld;

    void ApplyMass();

    BodyType m_bodyType = BodyType::Simulated;
    float m_gravityScale = 1.0f;
    float m_mass = 1.0f;
    float m_linearDamping = 0.0f;
    float m_angularDamping = 0.05f;
    bool m_freezeRotation = false;
    bool m_continuous = false;
    // Velocities kept while there is no body (applied when it is made).
    glm::vec2 m_velocity{0.0f};
    float m_angularSpeed = 0.0f;

    PhysicsWorld* m_world = nullptr;
    std::size_t m_worldIndex = 0;
    b2Body* m_body = nullptr;
    std::vector<Collider*> m_colliders;
    // The Transform's planar pose when the body last wrote it (or was placed): a different pose at the
    // next step means code moved the object.
    glm::vec2 m_syncedPosition{0.0f};
    float m_syncedAngle = 0.0f;
    // Pending MovePosition / MoveRotation for the next step.
    bool m_hasTargetPosition = false;
    bool m_hasTargetRotation = false;
    glm::vec3 m_targetPosition{0.0f};
    glm::quat m_targetRotation{1.0f, 0.0f, 0.0f, 0.0f};
    // The last step moved the body to a target: a kinematic body stops at the next step unless moved
    // again; a simulated one gets its own velocity back after the step.
    bool m_movedPosition = false;
    bool m_movedRotation = false;
    glm::vec2 m_velocityBeforeMove{0.0f};
    float m_angularSpeedBeforeMove = 0.0f;
};

} // namespace kelvane
