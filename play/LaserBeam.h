#pragma once
#include <glm/vec3.hpp>

#include "platform/objects/Component.h"

namespace kelvane {

class Rigidbody;

// The projectile of the laser cannons: flies straight up and hits the first brick it enters, then goes
// back to its pool, as it does past the top of the screen. A simulated body without gravity carrying a
// trigger, since two kinematic bodies would never report their contact.
class LaserBeam : public Cloneable<LaserBeam> {
public:
    static constexpr float SPEED = 20.0f; // world units per second, upwards
    static constexpr glm::vec3 VELOCITY{0.0f, SPEED, 0.0f};
    static constexpr float SPAWN_POSITION_LASER_CANON_OFFSET_Y = 1.5f;

    // ---- configuration ----
    float halfHeight = 0.35f; // world units: half the drawn beam

    void Awake() override;
    void OnEnable() override;
    void FixedUpdate() override;
    void OnTriggerEnter(Collider& other) override;

private:
    void ReturnToPool();
    // World y past which the beam has left the screen, found once per scene.
    float OffscreenY() const;

    Rigidbody* m_body = nullptr;
    bool m_spent = false; // hit something this flight
};

} // namespace kelvane
