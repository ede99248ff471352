/*
 * Evaluates a colour ramp by sampling its colour keys and alpha keys separately, so the two lists
 * may differ in length and times.
 */
#include "platform/render/Gradient.h"

#include <algorithm>

#include <glm/common.hpp>

namespace kelvane {
namespace {

// Expects keys in ascending time, since the first key at or after t ends the blended segment. Keys
// at 0.2 and 0.6 with t = 0.3 give f = 0.25. Two keys at one time make a hard step: that time
// itself takes the earlier key, later ones blend from the second.
template <class Key, class Value, class Get>
Value Sample(const std::vector<Key>& keys, float t, Value fallback, Get get)
{
    if (keys.empty()) {
        return fallback;
    }
    if (t <= keys.front().time) {
        return get(keys.front());
    }
    for (std::size_t i = 1; i < keys.size(); ++i) {
        if (t <= keys[i].time) {
            const float span = keys[i].time - keys[i - 1].time;
            const float f = span > 0.0f ? (t - keys[i - 1].time) / span : 1.0f;
            return glm::mix(get(keys[i - 1]), get(keys[i]), f);
        }
    }
    return get(keys.back());
}

} // namespace

glm::vec4 Gradient::Evaluate(float t) const
{
    t = std::clamp(t, 0.0f, 1.0f);
    const glm::vec3 rgb = Sample(colorKeys, t, glm::vec3(1.0f), [](const ColorKey& k) { return k.color; });
    const float a = Sample(alphaKeys, t, 1.0f, [](const AlphaKey& k) { return k.alpha; });
    return {rgb, a};
}

Gradient Gradient::Linear(const glm::vec4& from, const glm::vec4& to)
{
    Gradient g;
    g.colorKeys = {{glm::vec3(from), 0.0f}, {glm::vec3(to), 1.0f}};
    g.alphaKeys = {{from.a, 0.0f}, {to.a, 1.0f}};
    return g;
}

} // namespace kelvane
