/*
 * Adds a physics body and then a circle collider to an object, taking body type and radius from
 * the definition and fixing the rest.
 */
#include "play/BallBody.h"

#include "platform/objects/GameObject.h"
#include "platform/physics/SphereCollider.h"

namespace kelvane {

Rigidbody& AddBallBody(GameObject& object, const BallBodyDef& definition)
{
    Rigidbody& body = object.AddComponent<Rigidbody>();
    body.SetBodyType(definition.bodyType);
    body.SetGravityScale(0.0f);
    body.SetFreezeRotation(true);
    body.SetContinuous(true);
    body.SetLinearDamping(0.0f);
    SphereCollider& collider = object.AddComponent<SphereCollider>();
    collider.radius = definition.radius;
    // Friction 0, bounciness 1: a simulated bounce costs no speed.
    collider.material = PhysicsMaterial{0.0f, 1.0f};
    return body;
}

} // namespace kelvane
