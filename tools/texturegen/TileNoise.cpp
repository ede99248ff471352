/*
 * Builds repeating noise from a hash of lattice points. Fractal sums octaves of Value, Value
 * blends four lattice corners drawn by Unit, and Unit scales Hash to a float. The seed is the only
 * state, so calls can come in any order.
 */
#include "TileNoise.h"

#include <cmath>
#include <initializer_list>

namespace kelvane::texturegen {

namespace {

// Remainder that is never negative for a positive period: with period 8, -1 gives 7, where % alone
// gives -1.
int Wrap(int i, int period)
{
    const int m = i % period;
    return m < 0 ? m + period : m;
}

// Quintic ease: flat at both ends, so the field has no creases along the lattice lines.
float Ease(float t) { return t * t * t * (t * (t * 6.0f - 15.0f) + 10.0f); }

} // namespace

std::uint32_t TileNoise::Hash(std::uint32_t a, std::uint32_t b, std::uint32_t c) const
{
    // Murmur-style mixing of the four words.
    std::uint32_t h = m_seed * 0x9E3779B1u;
    for (std::uint32_t k : {a, b, c}) {
        k *= 0xCC9E2D51u;
        k = (k << 15) | (k >> 17);
        k *= 0x1B873593u;
        h ^= k;
        h = (h << 13) | (h >> 19);
        h = h * 5u + 0xE6546B64u;
    }
    // The final mixing spreads the input over all bits; Unit keeps the high ones, while a
    // remainder by a small number leans on the low ones.
    h ^= h >> 16;
    h *= 0x85EBCA6Bu;
    h ^= h >> 13;
    h *= 0xC2B2AE35u;
    h ^= h >> 16;
    return h;
}

float TileNoise::Unit(std::uint32_t a, std::uint32_t b, std::uint32_t c) const
{
    // Keeps the top 24 bits, which a float holds exactly, so the largest result stays below 1
    // instead of rounding up to it.
    return static_cast<float>(Hash(a, b, c) >> 8) * (1.0f / 16777216.0f);
}

// With period 4 and u = 0.95, x is 3.8: the right-hand corner is 4, wrapped to 0, the same one u =
// 0 starts from. The period must be at least 1.
float TileNoise::Value(float u, float v, int period, std::uint32_t salt) const
{
    const float x = u * static_cast<float>(period);
    const float y = v * static_cast<float>(period);
    const float fx = std::floor(x);
    const float fy = std::floor(y);
    const int x0 = static_cast<int>(fx);
    const int y0 = static_cast<int>(fy);
    const float tx = Ease(x - fx);
    const float ty = Ease(y - fy);
    auto corner = [&](int i, int j) {
        return Unit(static_cast<std::uint32_t>(Wrap(x0 + i, period)), static_cast<std::uint32_t>(Wrap(y0 + j, period)),
                    salt * 131u + static_cast<std::uint32_t>(period));
    };
    const float a = corner(0, 0) + (corner(1, 0) - corner(0, 0)) * tx;
    const float b = corner(0, 1) + (corner(1, 1) - corner(0, 1)) * tx;
    return a + (b - a) * ty;
}

float TileNoise::Fractal(float u, float v, int period, int octaves, std::uint32_t salt) const
{
    float sum = 0.0f;
    float weight = 0.5f;
    float total = 0.0f;
    for (int octave = 0; octave < octaves; ++octave) {
        // Doubling keeps each period a whole number of cells, so every octave repeats at the same
        // edges: 4, 8, 16.
        sum += Value(u, v, period << octave, salt + static_cast<std::uint32_t>(octave)) * weight;
        total += weight;
        weight *= 0.5f;
    }
    return total > 0.0f ? sum / total : 0.0f;
}

} // namespace kelvane::texturegen
