#pragma once
#include "progress/LevelClear.h"

namespace kelvane {

// The three-star bar of a level: how far the score fills it and how many stars that lights.
class StarsBar {
public:
    static constexpr float MAX_VALUE = 2.5f; // the full bar's width, world units
    static constexpr float EXTRA_BASEPOINTS_REQUIRED_PER_EXPLOSIVE_BRICK = 60.0f;
    static constexpr int STARS = LevelClear::MAX_STARS;

    // The score that fills the bar: every breakable brick's base points, plus a share for each
    // explosive brick (they take others with them), times the best combo and speed a player can hope for.
    static float ThreeStarScore(int totalBricksBaseScorePoints, int totalExplosiveBricksSpawned);
    // The fill's width for `score`; 0 when the level has no breakable bricks.
    static float FillWidth(int score, int totalBricksBaseScorePoints, int totalExplosiveBricksSpawned);
    // Stars lit by that fill: star i (from 0) once the fill reaches (i + 1) / stars of the bar.
    static int EarnedStars(float fillWidth, int stars = STARS);
};

} // namespace kelvane
