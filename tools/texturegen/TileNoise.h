#pragma once
#include <cstdint>

namespace kelvane::texturegen {

// Smooth value noise that repeats: a lattice of `period` cells across [0, 1) in each direction, so a
// texture sampled over [0, 1) meets itself at every edge. Values are in [0, 1]; the same seed gives the
// same field on every machine (integer hashing only, no library random numbers).
class TileNoise {
public:
    explicit TileNoise(std::uint32_t seed) : m_seed(seed) {}

    // One octave at (u, v), both in texture widths (any value; the field wraps every 1).
    float Value(float u, float v, int period, std::uint32_t salt = 0) const;
    // `octaves` octaves, each with twice the cells of the one before and half its weight.
    float Fractal(float u, float v, int period, int octaves, std::uint32_t salt = 0) const;

    // A 32-bit hash of three integers and the layer's seed; also the generators' source of placement and dither.
    std::uint32_t Hash(std::uint32_t a, std::uint32_t b, std::uint32_t c) const;
    // Hash as a float in [0, 1).
    float Unit(std::uint32_t a, std::uint32_t b, std::uint32_t c) const;

private:
    std::uint32_t m_seed;
};

} // namespace kelvane::texturegen
