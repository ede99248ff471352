#pragma once
#include <optional>

#include <glm/vec4.hpp>

#include "platform/render/Gradient.h"

#include "platform/objects/Component.h"

namespace kelvane {

class GameObject;

// The colours a brick gives the particles it shows, kept on the particle object: the start colour of
// destroy, hit and glow particles (the brick's particle colour), and for an explosion its colour over
// lifetime and the colours of its trail. The particle module reads them when the effect plays.
class BrickTint : public Cloneable<BrickTint> {
public:
    glm::vec4 startColor{1.0f};
    std::optional<Gradient> colorOverLifetime;
    std::optional<Gradient> trailColorOverLifetime; // of the first child's particles
    std::optional<Gradient> trailColorOverTrail;

    // Sets the start colour of the particles of `particles`, adding the component the first time.
    static void SetStartColor(GameObject& particles, const glm::vec4& color);
    static void SetExplosionGradients(GameObject& particles, const Gradient& main, const Gradient& trailColor,
                                      const Gradient& trailGradient);
    // Gives a particle template its tint before a pool copies it, so tinting a pooled copy adds nothing.
    static void Prepare(GameObject& particles);
    // The start colour given, white when none was.
    static glm::vec4 StartColorOf(const GameObject& particles);
};

} // namespace kelvane
