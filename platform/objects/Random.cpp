/*
 * Derives integers, floats and points from one 64-bit state. Each draw advances that state through
 * NextU32, so a result depends on the seed and on the draws made before it.
 */
#include "platform/objects/Random.h"

#include <algorithm>
#include <cmath>

namespace kelvane {

void Random::Seed(std::uint64_t seed)
{
    m_seed = seed;
    m_state = 0;
    m_inc = (seed << 1u) | 1u;
    NextU32();
    m_state += 0x853c49e6748fea9bULL ^ seed;
    NextU32();
}

std::uint32_t Random::NextU32()
{
    const std::uint64_t old = m_state;
    m_state = old * 6364136223846793005ULL + m_inc;
    const auto xorshifted = static_cast<std::uint32_t>(((old >> 18u) ^ old) >> 27u);
    const auto rot = static_cast<std::uint32_t>(old >> 59u);
    // The mask keeps the left shift defined when rot is 0: a shift of 32 becomes 0.
    return (xorshifted >> rot) | (xorshifted << ((32u - rot) & 31u));
}

float Random::Value()
{
    // 24 random bits over 2^24 - 1 steps, so both 0 and 1 can come out.
    constexpr float STEPS = 16777215.0f;
    return static_cast<float>(NextU32() >> 8u) / STEPS;
}

float Random::Range(float min, float max) { return min + (max - min) * Value(); }

int Random::Range(int min, int max)
{
    if (max <= min) {
        return min;
    }
    const auto span = static_cast<std::uint32_t>(static_cast<std::int64_t>(max) - min);
    // Rejection removes the modulo bias.
    const std::uint32_t limit = UINT32_MAX - UINT32_MAX % span;
    std::uint32_t value = NextU32();
    // With a span of 10 the limit is 4294967290, so 4294967290 to 4294967295 are drawn again.
    while (value >= limit) {
        value = NextU32();
    }
    return static_cast<int>(static_cast<std::int64_t>(min) + value % span);
}

glm::vec2 Random::InsideUnitCircle()
{
    const float angle = Range(0.0f, 6.2831853f);
    // The square root spreads points evenly over the area; a plain radius would crowd the centre.
    const float radius = std::sqrt(Value());
    return {radius * std::cos(angle), radius * std::sin(angle)};
}

glm::vec3 Random::OnUnitSphere()
{
    // Equal slices of z cover equal areas of the sphere.
    const float z = Range(-1.0f, 1.0f);
    const float angle = Range(0.0f, 6.2831853f);
    const float r = std::sqrt(std::max(0.0f, 1.0f - z * z));
    return {r * std::cos(angle), r * std::sin(angle), z};
}

} // namespace kelvane
