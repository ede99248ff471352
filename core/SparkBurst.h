#pragma once
#include <string_view>

#include <glm/vec4.hpp>

#include "platform/render/ParticleSystem.h"

namespace kelvane {

class GameObject;

// The look of the game's small effects (coins, ball hits, the paddle's rays): one burst of `count` soft
// additive glows from a small circle, slowed by drag, shrinking to a fifth and fading out over their life.
// Callers tune what differs (how the fade runs, gravity, a rate instead of the burst).
ParticleSystem& AddSparkBurst(GameObject& object, int count, MinMax speed, MinMax lifetime, MinMax size, glm::vec4 color,
                              std::string_view sortingLayer, int sortingOrder);

} // namespace kelvane
