#pragma once
#include "progress/LevelClear.h"

namespace kelvane {

// The three-star rule: how far a level's score fills the three-star measure and how many stars that
// earns. The game manager records and reports the stars it gives; the in-level star bar (ui/StarsBar)
// is drawn to the same measure.
class ThreeStarRule {
public:
    static constexpr int STARS = LevelClear::MAX_STARS;
    // The full measure: the star bar's full width, world units.
    static constexpr float MAX_VALUE = 2.5f;
    static constexpr float EXTRA_BASEPOINTS_REQUIRED_PER_EXPLOSIVE_BRICK = 60.0f;

    // The score that fills the measure: every breakable brick's base points, plus a share for each
    // explosive brick (they take others with them), times the best combo and speed a player can hope for.
    static float ThreeStarScore(int totalBricksBaseScorePoints, int totalExplosiveBricksSpawned);
    // How far `score` fills the measure (0 to MAX_VALUE); 0 when the level has no breakable bricks.
    static float FillWidth(int score, int totalBricksBaseScorePoints, int totalExplosiveBricksSpawned);
    // Stars lit by that fill: star i (from 0) once the fill reaches (i + 1) / stars of the measure.
    static int EarnedStars(float fillWidth, int stars = STARS);
    // The stars `score` earns in a level of those bricks.
    static int EarnedStars(int score, int totalBricksBaseScorePoints, int totalExplosiveBricksSpawned);
};

} // namespace kelvane
