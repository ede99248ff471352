/*
 * Evaluates a gradient by running the same key search twice, once for the colour and once for the
 * alpha.
 */
#include "core/ColorGradient.h"

#include <glm/common.hpp>

namespace kelvane {
namespace {

// Keys must be in ascending order of time, since the first key at or after `time` ends the search.
template <class Key, class Value, class Get>
Value Sample(const std::vector<Key>& keys, float time, Value fallback, Get get)
{
    if (keys.empty()) {
        return fallback;
    }
    if (time <= keys.front().time) {
        return get(keys.front());
    }
    for (std::size_t i = 1; i < keys.size(); ++i) {
        if (time <= keys[i].time) {
            const float span = keys[i].time - keys[i - 1].time;
            // With keys at 0.2 and 0.6, time 0.3 gives t = 0.1 / 0.4 = 0.25.
            const float t = span > 0.0f ? (time - keys[i - 1].time) / span : 1.0f;
            return glm::mix(get(keys[i - 1]), get(keys[i]), t);
        }
    }
    return get(keys.back());
}

} // namespace

glm::vec4 ColorGradient::Evaluate(float time) const
{
    const glm::vec3 rgb = Sample(colorKeys, time, glm::vec3(1.0f), [](const ColorKey& k) { return k.color; });
    const float alpha = Sample(alphaKeys, time, 1.0f, [](const AlphaKey& k) { return k.alpha; });
    return {rgb, alpha};
}

} // namespace kelvane
