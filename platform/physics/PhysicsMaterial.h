#pragma once

namespace kelvane {

// How a collider's surface meets another. Two surfaces combine as Box2D does: friction is the geometric
// mean of both (so a frictionless ball slides on anything) and restitution the larger of both (so a
// bouncy ball bounces off a dead wall).
struct PhysicsMaterial {
    // Coulomb friction coefficient, 0 = ice.
    float friction = 0.4f;
    // Share of the normal speed kept after a bounce: 0 = dead stop, 1 = perfectly elastic.
    float restitution = 0.0f;

    bool operator==(const PhysicsMaterial&) const = default;
};

} // namespace kelvane
