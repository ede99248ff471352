#pragma once
#include <cstdint>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

namespace kelvane {

// The run's one random generator (PCG32), seeded from --seed so a run can be replayed.
// The sequence is the same on every platform and compiler: no standard distributions are used.
class Random {
public:
    explicit Random(std::uint64_t seed = 1) { Seed(seed); }

    void Seed(std::uint64_t seed);
    std::uint64_t GetSeed() const { return m_seed; }

    std::uint32_t NextU32();
    // Uniform in [0, 1], both ends included.
    float Value();
    // Uniform in [min, max], both ends included.
    float Range(float min, float max);
    // Uniform in [min, max): the upper end is excluded; returns min when max <= min.
    int Range(int min, int max);
    // A point inside the unit circle / on the unit sphere.
    glm::vec2 InsideUnitCircle();
    glm::vec3 OnUnitSphere();

private:
    std::uint64_t m_state = 0;
    std::uint64_t m_inc = 0;
    std::uint64_t m_seed = 0;
};

} // namespace kelvane
