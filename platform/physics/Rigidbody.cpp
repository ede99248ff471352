/*
 * Holds a body's settings and velocities and passes changes on to its Box2D body while one exists.
 * Enabling registers the component with the run's PhysicsWorld; disabling or destroying it takes
 * it out again. Settings and velocities are stored even without a body, so they can be set
 * beforehand. SetPosition and SetRotation act at once, whereas MovePosition and MoveRotation leave
 * a target for the next step if there is a body.
 */
#include "platform/physics/Rigidbody.h"

#include <box2d/box2d.h>

#include "platform/objects/GameObject.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/PlanarPose.h"

namespace kelvane {

// Copies the settings only; world, body, colliders, velocities and pending moves start at their
// defaults, so the copy never shares a Box2D body.
Rigidbody::Rigidbody(const Rigidbody& other)
    : Cloneable<Rigidbody>(other),
      m_bodyType(other.m_bodyType),
      m_gravityScale(other.m_gravityScale),
      m_mass(other.m_mass),
      m_linearDamping(other.m_linearDamping),
      m_angularDamping(other.m_angularDamping),
      m_freezeRotation(other.m_freezeRotation),
      m_continuous(other.m_continuous)
{
}

Rigidbody::~Rigidbody()
{
    if (m_world) {
        m_world->RemoveRigidbody(*this);
    }
}

void Rigidbody::OnEnable()
{
    m_world = &PhysicsWorld::Of(runtime());
    m_world->AddRigidbody(*this);
}

void Rigidbody::OnDisable()
{
    if (m_world) {
        m_world->RemoveRigidbody(*this);
    }
}

namespace {
b2BodyType ToBox2D(Rigidbody::BodyType type)
{
    switch (type) {
    case Rigidbody::BodyType::Static:
        return b2_staticBody;
    case Rigidbody::BodyType::Kinematic:
        return b2_kinematicBody;
    case Rigidbody::BodyType::Simulated:
        break;
    }
    return b2_dynamicBody;
}
} // namespace

void Rigidbody::SetBodyType(BodyType type)
{
    m_bodyType = type;
    // Drops the record of the last step's move, so no stop or velocity restore follows under the
    // new type.
    m_movedPosition = false;
    m_movedRotation = false;
    if (m_body && m_body->GetType() != ToBox2D(type)) {
        // Box2D ends the body's contacts here; they begin again, as enter events, at the next step.
        m_body->SetType(ToBox2D(type));
        // SetType recomputes the mass from the shapes' densities, so m_mass must be put back.
        ApplyMass();
    }
}

void Rigidbody::SetGravityScale(float scale)
{
    m_gravityScale = scale;
    if (m_body) {
        m_body->SetGravityScale(scale);
    }
}

void Rigidbody::SetMass(float mass)
{
    // Zero, negative and NaN masses become 1.
    m_mass = mass > 0.0f ? mass : 1.0f;
    ApplyMass();
}

void Rigidbody::SetLinearDamping(float damping)
{
    m_linearDamping = damping;
    if (m_body) {
        m_body->SetLinearDamping(damping);
    }
}

void Rigidbody::SetAngularDamping(float damping)
{
    m_angularDamping = damping;
    if (m_body) {
        m_body->SetAngularDamping(damping);
    }
}

void Rigidbody::SetFreezeRotation(bool freeze)
{
    m_freezeRotation = freeze;
    if (m_body) {
        m_body->SetFixedRotation(freeze);
        // Changing the flag also makes Box2D recompute the mass.
        ApplyMass();
    }
}

void Rigidbody::SetContinuous(bool continuous)
{
    m_continuous = continuous;
    if (m_body) {
        m_body->SetBullet(continuous);
    }
}

void Rigidbody::ApplyMass()
{
    if (!m_body || m_body->GetType() != b2_dynamicBody) {
        return;
    }
    // Box2D spreads a density over the shapes; keep their shape of inertia but the body's own mass.
    m_body->ResetMassData();
    b2MassData data;
    m_body->GetMassData(&data);
    // Inertia scales with mass: shapes giving mass 2 and inertia 0.5 under m_mass 6 yield 0.5 * (6
    // / 2) = 1.5. Zero shape mass would divide by zero, so inertia is then 0.
    data.I = data.mass > 0.0f ? data.I * (m_mass / data.mass) : 0.0f;
    data.mass = m_mass;
    m_body->SetMassData(&data);
}

glm::vec3 Rigidbody::position() const
{
    const glm::vec3 own = transform().position();
    if (!m_body) {
        return own;
    }
    const b2Vec2 p = m_body->GetPosition();
    // The body has no depth, so z comes from the Transform.
    return {p.x, p.y, own.z};
}

void Rigidbody::SetPosition(const glm::vec3& position)
{
    transform().SetPosition(position);
    m_hasTargetPosition = false;
    if (m_body) {
        m_body->SetTransform(b2Vec2(position.x, position.y), m_body->GetAngle());
        // Read back from the Transform, so the next step doesn't take this move for one made by
        // other code.
        m_syncedPosition = PlanarPose::Of(transform()).position;
    }
}

glm::quat Rigidbody::rotation() const { return transform().rotation(); }

void Rigidbody::SetRotation(const glm::quat& rotation)
{
    transform().SetRotation(rotation);
    m_hasTargetRotation = false;
    if (m_body) {
        m_body->SetTransform(m_body->GetPosition(), PlanarPose::AngleOf(rotation));
        m_syncedAngle = PlanarPose::AngleOf(transform().rotation());
    }
}

void Rigidbody::MovePosition(const glm::vec3& position)
{
    if (!m_body) {
        transform().SetPosition(position);
        return;
    }
    // A later call before the step replaces this target.
    m_targetPosition = position;
    m_hasTargetPosition = true;
}

void Rigidbody::MoveRotation(const glm::quat& rotation)
{
    if (!m_body) {
        transform().SetRotation(rotation);
        return;
    }
    m_targetRotation = rotation;
    m_hasTargetRotation = true;
}

glm::vec3 Rigidbody::velocity() const
{
    if (!m_body) {
        return {m_velocity, 0.0f};
    }
    const b2Vec2 v = m_body->GetLinearVelocity();
    return {v.x, v.y, 0.0f};
}

void Rigidbody::SetVelocity(const glm::vec3& velocity)
{
    m_velocity = {velocity.x, velocity.y};
    // Keeps the next step from stopping the body or restoring an older velocity over this one.
    m_movedPosition = false;
    if (m_body) {
        m_body->SetLinearVelocity(b2Vec2(velocity.x, velocity.y));
    }
}

glm::vec3 Rigidbody::angularVelocity() const
{
    return {0.0f, 0.0f, m_body ? m_body->GetAngularVelocity() : m_angularSpeed};
}

void Rigidbody::SetAngularVelocity(const glm::vec3& angularVelocity)
{
    m_angularSpeed = angularVelocity.z;
    m_movedRotation = false;
    if (m_body) {
        m_body->SetAngularVelocity(angularVelocity.z);
    }
}

void Rigidbody::AddForce(const glm::vec3& force)
{
    // Without a body the force is lost, not stored; true wakes a sleeping body.
    if (m_body) {
        m_body->ApplyForceToCenter(b2Vec2(force.x, force.y), true);
    }
}

void Rigidbody::AddForceAtPosition(const glm::vec3& force, const glm::vec3& position)
{
    if (m_body) {
        // The point is in world space; (0, 2) applied 3 units right of the centre of mass gives
        // torque 6, counter-clockwise.
        m_body->ApplyForce(b2Vec2(force.x, force.y), b2Vec2(position.x, position.y), true);
    }
}

void Rigidbody::AddImpulse(const glm::vec3& impulse)
{
    if (m_body) {
        // Velocity changes by impulse / mass: 3 on mass 2 adds 1.5.
        m_body->ApplyLinearImpulseToCenter(b2Vec2(impulse.x, impulse.y), true);
    }
}

} // namespace kelvane
