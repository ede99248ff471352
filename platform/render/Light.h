#pragma once
#include <glm/vec3.hpp>

#include "platform/objects/Component.h"

namespace kelvane {

// The scene's directional light: it shines along its object's forward axis. Lit materials take the
// first enabled light; with none they see a soft light from the upper left, front.
class Light : public Cloneable<Light> {
public:
    glm::vec3 color{1.0f};
    float intensity = 1.0f;
    // Added to every lit surface whatever its direction (linear RGB).
    glm::vec3 ambient{0.35f, 0.36f, 0.42f};

    void OnEnable() override;
    void OnDisable() override;
};

} // namespace kelvane
