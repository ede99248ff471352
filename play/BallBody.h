#pragma once
#include "core/TemplateMeasures.h"
#include "platform/physics/Rigidbody.h"

namespace kelvane {

class GameObject;

// The one recipe of a ball's body, for the ball template and for every test and benchmark that flies
// balls: a circle with continuous collision, no gravity, no damping and no turning, perfectly elastic
// and frictionless.
struct BallBodyDef {
    float radius = TemplateMeasures::BALL_RADIUS; // world units
    // The game's balls wait kinematic on the paddle and fly kinematic at their own speed; tests and
    // benchmarks that let the physics bounce them use Simulated.
    Rigidbody::BodyType bodyType = Rigidbody::BodyType::Kinematic;
};

// Adds the body and its circle collider to `object`; returns the body.
Rigidbody& AddBallBody(GameObject& object, const BallBodyDef& definition);

} // namespace kelvane
