/*
 * Checks the rules of the entrance animation one by one: which preset is drawn, how bricks are
 * grouped and ordered for their flight, and where the camera is at a given moment. The functions
 * take plain values, so no scene is built. Random is seeded to keep the draws repeatable.
 */
#include <gtest/gtest.h>

#include "core/BrickSpawnAnimation.h"
#include "platform/objects/Log.h"
#include "platform/objects/Random.h"

namespace kelvane {
namespace {

TEST(BrickSpawnAnimation, NeverDrawsTheLastUsedPresetWhenThereIsAChoice)
{
    LogCapture log;
    Random random(7);
    const std::vector<BrickSpawnAnimationParameters> two(2);
    for (int i = 0; i < 50; ++i) {
        // Ruling out the last used index leaves one candidate of two, so the result is certain
        // whatever is drawn.
        EXPECT_EQ(BrickSpawnAnimation::ChoosePreset(two, 1, random), 0);
        EXPECT_EQ(BrickSpawnAnimation::ChoosePreset(two, 0, random), 1);
    }
    const std::vector<BrickSpawnAnimationParameters> one(1);
    EXPECT_EQ(BrickSpawnAnimation::ChoosePreset(one, 0, random), 0);
    EXPECT_TRUE(log.Lines().empty());
}

TEST(BrickSpawnAnimation, EmptyPresetListAndIgnoredOverridesAreLogged)
{
    LogCapture log;
    Random random(1);
    EXPECT_FALSE(BrickSpawnAnimation::ChoosePreset({}, -1, random));
    std::vector<BrickSpawnAnimationParameters> presets(1);
    // yAutomaticValue keeps its default of true here, so the override is reported, yet the preset
    // is still chosen.
    presets[0].yOverride = 2.5f;
    EXPECT_EQ(BrickSpawnAnimation::ChoosePreset(presets, -1, random), 0);
    EXPECT_EQ(log.Texts(), (std::vector<std::string>{
                               "[StartBrickSpawnAnimation] No brick spawn animation presets: the bricks are shown at once",
                               "[BrickSpawnAnimationParameters] Warning: yAutomaticValue=true, but yOverride=2.5. "
                               "yOverride parameter will be ignored.",
                           }));
}

TEST(BrickSpawnAnimation, VerticalBricksFlyInAsARowOfTheirOwn)
{
    // Row 0: two horizontal bricks and a vertical one half a row lower, then row 1.
    const std::vector<float> heights = {-0.25f, -0.25f, -0.5f, -0.75f, -0.75f};
    EXPECT_EQ(BrickSpawnAnimation::GroupRows(heights), (std::vector<std::vector<int>>{{0, 1}, {2}, {3, 4}}));
    EXPECT_EQ(BrickSpawnAnimation::FlyInOrder(5, false), (std::vector<int>{0, 1, 2, 3, 4}));
    // With the flag set, indexes are taken in turn from both ends, 0, 4, 1, 3, and the middle
    // brick comes last.
    EXPECT_EQ(BrickSpawnAnimation::FlyInOrder(5, true), (std::vector<int>{0, 4, 1, 3, 2}));
}

TEST(BrickSpawnAnimation, CameraFliesFromItsStartToRest)
{
    BrickSpawnAnimationParameters p;
    p.z = -20.0f;
    p.rotation = {0.0f, 0.0f, 90.0f};
    const float y0 = BrickSpawnAnimation::StartHeight(p, 3.0f);
    // The automatic height is twice the given 3, downwards; intercalating rows turns its sign, and
    // a manual override is taken as it stands.
    EXPECT_FLOAT_EQ(y0, -6.0f);
    p.intercalateUpperAndLowerRows = true;
    EXPECT_FLOAT_EQ(BrickSpawnAnimation::StartHeight(p, 3.0f), 6.0f);
    p.yAutomaticValue = false;
    p.yOverride = 1.5f;
    EXPECT_FLOAT_EQ(BrickSpawnAnimation::StartHeight(p, 3.0f), 1.5f);

    const glm::vec3 rest(0.0f, 0.0f, -10.0f);
    // y0 still holds -6 although p has changed since: PoseAt starts from the height passed in.
    const auto start = BrickSpawnAnimation::PoseAt(p, y0, rest, 0.0f);
    EXPECT_EQ(start.position, glm::vec3(0.0f, -6.0f, -20.0f));
    EXPECT_EQ(start.eulerAngles, glm::vec3(0.0f, 0.0f, 90.0f));
    const auto half = BrickSpawnAnimation::PoseAt(p, y0, rest, 0.5f);
    EXPECT_EQ(half.position, glm::vec3(0.0f, -3.0f, -15.0f));
    EXPECT_EQ(half.eulerAngles, glm::vec3(0.0f, 0.0f, 45.0f));
    const auto end = BrickSpawnAnimation::PoseAt(p, y0, rest, 1.0f);
    EXPECT_EQ(end.position, rest);
    EXPECT_EQ(end.eulerAngles, glm::vec3(0.0f));
}

} // namespace
} // namespace kelvane
