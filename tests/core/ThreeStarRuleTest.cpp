#include <gtest/gtest.h>

#include "core/ThreeStarRule.h"

namespace kelvane {
namespace {

TEST(ThreeStarRule, StarsComeAtOneThirdTwoThirdsAndAllOfTheThreeStarScore)
{
    // 100 base points and one explosive brick: (100 + 60) x 1.2 x 9 = 1728 fills the bar.
    EXPECT_FLOAT_EQ(ThreeStarRule::ThreeStarScore(100, 1), 1728.0f);
    struct Case {
        int score;
        int stars;
    };
    for (const Case c : {Case{0, 0}, Case{570, 0}, Case{580, 1}, Case{1140, 1}, Case{1160, 2}, Case{1720, 2},
                         Case{1728, 3}, Case{99999, 3}}) {
        EXPECT_EQ(ThreeStarRule::EarnedStars(ThreeStarRule::FillWidth(c.score, 100, 1)), c.stars) << c.score;
    }
    EXPECT_FLOAT_EQ(ThreeStarRule::FillWidth(99999, 100, 1), ThreeStarRule::MAX_VALUE);
    EXPECT_FLOAT_EQ(ThreeStarRule::FillWidth(500, 0, 0), 0.0f); // no breakable bricks: an empty bar
}

} // namespace
} // namespace kelvane
