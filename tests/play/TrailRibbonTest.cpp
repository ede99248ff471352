/*
 * Feeds TrailRibbon positions and frame times by hand, without a scene, and checks the arrays it
 * builds. Begin sets the starting point and adds no section; later updates add sections, move the
 * newest one or let old ones expire.
 */
#include <gtest/gtest.h>

#include "play/TrailRibbon.h"

namespace kelvane {
namespace {

constexpr float FRAME = 1.0f / 60.0f;
const glm::vec3 UP{0.0f, 1.0f, 0.0f};
// With local space equal to world space, vertices can be compared with the positions fed in.
auto identity = [](glm::vec3 p) { return p; };

TEST(TrailRibbon, FadesFromEndToStartColourAndVanishesWhenStill)
{
    TrailRibbon trail;
    trail.Begin({0.0f, 0.0f, 0.0f});
    for (int i = 1; i <= 10; ++i) {
        trail.Update({0.5f * i, 0.0f, 0.0f}, UP, FRAME, identity);
    }
    ASSERT_TRUE(trail.meshVisible());
    EXPECT_EQ(trail.activeCount(), 10);
    EXPECT_EQ(trail.colors()[0], trail.settings().endColor) << "oldest end";
    // A section has two vertices, so the tenth section starts at index 2 * 9 = 18.
    EXPECT_EQ(trail.colors()[2 * 9], trail.settings().startColor) << "newest end";
    EXPECT_FLOAT_EQ(trail.vertices()[1].y - trail.vertices()[0].y, 2.0f) << "ribbon width";
    // The index array covers the full capacity, not the 10 active sections: 50 points have 49 gaps
    // of 6 indices, 294 in all.
    EXPECT_EQ(trail.triangles().size(), 6u * 50u - 6u);

    int frames = 0;
    while (trail.meshVisible() && frames < 100) {
        trail.Update({5.0f, 0.0f, 0.0f}, UP, FRAME, identity);
        ++frames;
    }
    EXPECT_LE(frames * FRAME, 0.25f + FRAME);
    EXPECT_LE(trail.activeCount(), 1);
}

TEST(TrailRibbon, FullWarningOnlyOnce)
{
    TrailRibbon::Settings settings;
    settings.maxPoints = 4;
    settings.lifetime = 10.0f;
    TrailRibbon trail(settings);
    trail.Begin({0.0f, 0.0f, 0.0f});
    int warnings = 0;
    for (int i = 1; i <= 20; ++i) {
        trail.Update({1.0f * i, 0.0f, 0.0f}, UP, FRAME, identity);
        warnings += trail.TakeFullWarning() ? 1 : 0;
    }
    EXPECT_EQ(warnings, 1);
    EXPECT_EQ(trail.activeCount(), 4);
}

TEST(TrailRibbon, IgnoredMovementCarriesTheTrail)
{
    TrailRibbon::Settings settings;
    settings.ignoreLeftMovements = true;
    TrailRibbon trail(settings);
    trail.Begin({0.0f, 0.0f, 0.0f});
    trail.Update({1.0f, 0.0f, 0.0f}, UP, FRAME, identity);
    trail.Update({2.0f, 0.0f, 0.0f}, UP, FRAME, identity);
    trail.Update({1.5f, 0.0f, 0.0f}, UP, FRAME, identity);
    // The step back from 2.0 to 1.5 adds no third section; the newest one is moved to 1.5 instead.
    EXPECT_EQ(trail.activeCount(), 2);
    EXPECT_FLOAT_EQ(trail.sections()[1].position.x, 1.5f);
}

} // namespace
} // namespace kelvane
