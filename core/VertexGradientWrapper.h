#pragma once
#include <glm/vec4.hpp>

namespace kelvane {

// One four-corner text colour gradient, held by shared pointer so that several texts (floating scores of
// one brick colour, the HUD, the upgrades menu) share it and see it change.
struct VertexGradientWrapper {
    glm::vec4 topLeft{1.0f};
    glm::vec4 topRight{1.0f};
    glm::vec4 bottomLeft{1.0f};
    glm::vec4 bottomRight{1.0f};
};

} // namespace kelvane
