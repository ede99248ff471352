#pragma once
#include "core/ThreeStarRule.h"

namespace kelvane {

// The in-level three-star bar, drawn to the game's three-star rule: the fill is the rule's measure in
// world units, with one star icon at each third.
class StarsBar {
public:
    static constexpr float MAX_VALUE = ThreeStarRule::MAX_VALUE; // the full bar's width, world units
    static constexpr int STARS = ThreeStarRule::STARS;
};

} // namespace kelvane
