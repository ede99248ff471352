/*
 * Turns a level's score into a fill width and that width into stars: FillWidth divides by
 * ThreeStarScore, and the three-argument EarnedStars hands the result to the other overload.
 */
#include "core/ThreeStarRule.h"

#include <algorithm>

namespace kelvane {

float ThreeStarRule::ThreeStarScore(int totalBricksBaseScorePoints, int totalExplosiveBricksSpawned)
{
    return (static_cast<float>(totalBricksBaseScorePoints) +
            static_cast<float>(totalExplosiveBricksSpawned) * EXTRA_BASEPOINTS_REQUIRED_PER_EXPLOSIVE_BRICK) *
           1.2f * 9.0f;
}

float ThreeStarRule::FillWidth(int score, int totalBricksBaseScorePoints, int totalExplosiveBricksSpawned)
{
    if (totalBricksBaseScorePoints == 0) {
        return 0.0f;
    }
    const float full = ThreeStarScore(totalBricksBaseScorePoints, totalExplosiveBricksSpawned);
    // With 1000 base points and 5 explosive bricks the full score is 1300 * 10.8 = 14040, so a
    // score of 7020 fills 1.25 and earns one star of three.
    return std::min(static_cast<float>(score) * MAX_VALUE / full, MAX_VALUE);
}

int ThreeStarRule::EarnedStars(float fillWidth, int stars)
{
    int earned = 0;
    for (int i = 0; i < stars; ++i) {
        if (fillWidth >= static_cast<float>(i + 1) / static_cast<float>(stars) * MAX_VALUE) {
            ++earned;
        }
    }
    return earned;
}

int ThreeStarRule::EarnedStars(int score, int totalBricksBaseScorePoints, int totalExplosiveBricksSpawned)
{
    return EarnedStars(FillWidth(score, totalBricksBaseScorePoints, totalExplosiveBricksSpawned));
}

} // namespace kelvane
