#pragma once
#include <functional>
#include <string>
#include <vector>

namespace kelvane::audiogen {

// One sound effect: its file name (the GameSound it plays for) and how it is made.
struct EffectRecipe {
    const char* name;
    std::function<std::vector<float>()> render; // mono samples at SAMPLE_RATE
};

// Every effect of the game, in GameSound order.
const std::vector<EffectRecipe>& EffectRecipes();
// The sounds of catching a power-up, which the power-up templates name.
const std::vector<EffectRecipe>& PowerUpPickupRecipes();

} // namespace kelvane::audiogen
