#pragma once
#include "platform/objects/Component.h"

namespace kelvane {

// Removes a particle effect that belongs to no pool once its particles are over: the effect plays, and
// the object is destroyed after its duration plus the longest particle life.
class ParticlesLifetime : public Cloneable<ParticlesLifetime> {
public:
    static void DestroyWhenOver(GameObject& effect);

    void Update() override;

private:
    float m_age = 0.0f; // seconds of game time
};

} // namespace kelvane
