#pragma once
#include <vector>

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

namespace kelvane {

// A colour over a 0..1 time line, as particle colour-over-life and line colours use it: colour keys and
// alpha keys interpolated linearly and held flat beyond the first and last key.
struct ColorGradient {
    struct ColorKey {
        glm::vec3 color{1.0f};
        float time = 0.0f;
    };
    struct AlphaKey {
        float alpha = 1.0f;
        float time = 0.0f;
    };

    std::vector<ColorKey> colorKeys;
    std::vector<AlphaKey> alphaKeys;

    glm::vec4 Evaluate(float time) const;
};

} // namespace kelvane
