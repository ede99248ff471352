#pragma once
#include <vector>

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

namespace kelvane {

// A colour ramp over t in [0, 1]: colour keys and alpha keys, each linearly blended between its keys.
// No keys means opaque white; t outside [0, 1] takes the nearest end.
struct Gradient {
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

    glm::vec4 Evaluate(float t) const;

    // A ramp from one colour (and alpha) to another.
    static Gradient Linear(const glm::vec4& from, const glm::vec4& to);
};

} // namespace kelvane
