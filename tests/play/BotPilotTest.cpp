#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include <glm/geometric.hpp>

#include "play/BallRules.h"
#include "play/BotPilot.h"
#include "play/BoxGrid.h"

namespace kelvane {
namespace {

const BotPilot::Field FIELD{-4.5f, 4.5f};
const BotPilot::PaddleView PADDLE{0.0f, -6.0f, 2.0f, 0.4f};

TEST(BotPilot, CrossingFoldsThePathAtTheWalls)
{
    const struct {
        glm::vec2 position;
        glm::vec2 velocity;
        float x;
    } cases[] = {
        {{0.0f, 4.0f}, {0.0f, -5.0f}, 0.0f},
        {{0.0f, 4.0f}, {2.0f, -2.0f}, -2.0f}, // 10 right: back from 4 (the wall less the radius)
        {{0.0f, 4.0f}, {-3.0f, -1.0f}, 2.0f},  // 30 left: folds back four times
    };
    for (const auto& c : cases) {
        const auto x = BotPilot::CrossingX({c.position, c.velocity, 0.5f}, -6.0f, FIELD);
        ASSERT_TRUE(x.has_value());
        EXPECT_NEAR(*x, c.x, 1e-4f) << c.velocity.x;
    }
    EXPECT_FALSE(BotPilot::CrossingX({{0.0f, 4.0f}, {1.0f, 3.0f}, 0.5f}, -6.0f, FIELD)) << "going up";
}

TEST(BotPilot, OffsetSendsTheBallTowardsTheTarget)
{
    const float radius = 0.25f;
    const glm::vec2 contact{1.0f, PADDLE.y + PADDLE.height / 2.0f + radius};
    const glm::vec2 target{-0.5f, 3.0f};
    const float offset = BotPilot::AimOffset(contact, target, PADDLE, radius);
    const glm::vec3 out = BallRules::PaddleBounce({contact.x, contact.y, 0.0f}, {contact.x - offset, PADDLE.y, 0.0f}, 1.0f);
    const glm::vec2 wanted = glm::normalize(target - contact);
    EXPECT_NEAR(out.x, wanted.x, 1e-4f);
    EXPECT_NEAR(out.y, wanted.y, 1e-4f);
    EXPECT_LE(std::abs(BotPilot::AimOffset(contact, {-40.0f, contact.y + 0.1f}, PADDLE, radius)),
              BotPilot::AIM_REACH * PADDLE.width / 2.0f);
}

TEST(BotPilot, FollowsTheBallThatArrivesFirst)
{
    const BotPilot::BallView balls[] = {
        {{3.0f, -2.0f}, {0.0f, 1.0f}, 0.25f},  // going up
        {{-2.0f, 2.0f}, {0.0f, -10.0f}, 0.25f}, // arrives in 0.77 s
        {{1.0f, -4.0f}, {0.0f, -1.0f}, 0.25f},  // lower but arrives in 1.55 s
    };
    EXPECT_NEAR(BotPilot::PaddleTarget(balls, PADDLE, FIELD, {}, 0), -2.0f, 1e-4f);
    EXPECT_NEAR(BotPilot::PaddleTarget(std::span(balls, 1), PADDLE, FIELD, {}, 0), 3.0f, 1e-4f)
        << "nothing coming down: wait under the lowest ball";
}

} // namespace
} // namespace kelvane

namespace kelvane {
namespace {

// The grid answers as the plain check against every box, for ways through a field of bricks of mixed
// sizes from below, inside and beyond it, in every direction, for balls of several sizes.
TEST(BotPilot, TheGridOfBoxesGivesThePlainAnswersForEveryWay)
{
    std::vector<BotPilot::Box> boxes;
    for (int row = 0; row < 6; ++row) {
        for (int column = 0; column < 8; ++column) {
            const float x = -4.0f + column * 1.0f + (row % 2) * 0.3f;
            const float y = 1.0f + row * 0.6f;
            boxes.push_back({{x, y}, {x + 0.9f - 0.2f * (column % 3), y + 0.4f}});
        }
    }
    boxes.push_back({{-4.5f, 4.8f}, {4.5f, 5.0f}}); // a long bar across the top
    boxes.push_back({{1.0f, 1.0f}, {1.0f, 1.0f}});  // a box of no size
    BoxGrid grid;
    grid.Build(boxes);
    std::vector<glm::vec2> ends;
    for (float x = -6.0f; x <= 6.0f; x += 0.75f) {
        for (float y = -6.0f; y <= 7.0f; y += 0.65f) {
            ends.push_back({x, y});
        }
    }
    ends.push_back({0.35f, 2.2f}); // straight up or across from others
    ends.push_back({0.35f, -5.7f});
    int clear = 0;
    int checked = 0;
    for (const float radius : {0.0f, 0.16f, 0.6f}) {
        for (std::size_t a = 0; a < ends.size(); a += 3) {
            for (std::size_t b = 0; b < ends.size(); b += 2) {
                const std::size_t except = (a + b) % (boxes.size() + 1); // the last: no box is the target
                const bool plain = BotPilot::PathClear(ends[a], ends[b], radius, boxes, except);
                EXPECT_EQ(grid.PathClear(ends[a], ends[b], radius, except), plain)
                    << "radius " << radius << " from " << ends[a].x << "," << ends[a].y << " to " << ends[b].x
                    << "," << ends[b].y << " but box " << except;
                clear += plain ? 1 : 0;
                ++checked;
            }
        }
    }
    EXPECT_GT(clear, checked / 10); // both answers come up often
    EXPECT_LT(clear, checked - checked / 10);

    // Boxes that cannot be filed, and no boxes at all: the grid checks every box.
    const BotPilot::Box odd[] = {{{0.0f, 1.0f}, {1.0f, 2.0f}}, {{2.0f, 1.0f}, {std::nanf(""), 2.0f}}};
    grid.Build(odd);
    EXPECT_EQ(grid.PathClear({0.5f, -5.0f}, {0.5f, 5.0f}, 0.1f, 2), false);
    EXPECT_EQ(grid.PathClear({-0.5f, -5.0f}, {-0.5f, 5.0f}, 0.1f, 2), BotPilot::PathClear({-0.5f, -5.0f}, {-0.5f, 5.0f}, 0.1f, odd, 2));
    grid.Build({});
    EXPECT_TRUE(grid.PathClear({0.5f, -5.0f}, {0.5f, 5.0f}, 0.1f, 0));
}

TEST(BotPilot, AimsPastBricksThatAreHiddenBehindOthers)
{
    // Two bricks above the paddle: one in the open, one behind an unbreakable block.
    const BotPilot::Box boxes[] = {
        {{-0.5f, 2.0f}, {0.5f, 2.5f}},  // target 0, in the open
        {{2.5f, 4.0f}, {3.5f, 4.5f}},   // target 1
        {{2.0f, 1.0f}, {4.0f, 1.5f}},   // an unbreakable block under target 1
    };
    const glm::vec2 from{0.0f, -5.7f};
    EXPECT_TRUE(BotPilot::PathClear(from, {0.0f, 2.25f}, 0.16f, boxes, 0));
    EXPECT_FALSE(BotPilot::PathClear(from, {3.0f, 4.25f}, 0.16f, boxes, 1));

    const glm::vec2 targets[] = {{0.0f, 2.25f}, {3.0f, 4.25f}};
    const BotPilot::BallView ball[] = {{{0.0f, 0.0f}, {0.0f, -10.0f}, 0.16f}};
    const BotPilot::PaddleView paddle{0.0f, -6.0f, 4.0f, 0.3f};
    const BotPilot::Field field{-4.5f, 4.5f};
    for (std::uint32_t turn = 0; turn < 4; ++turn) {
        const float x = BotPilot::PaddleTarget(ball, paddle, field, targets, turn, [&](glm::vec2 at, std::size_t i) {
            return BotPilot::PathClear(at, targets[i], 0.16f, boxes, i) ? std::optional<glm::vec2>(targets[i])
                                                                         : std::nullopt;
        });
        EXPECT_NEAR(x, 0.0f, 1e-4f) << "turn " << turn << ": the hidden brick is passed over";
    }
}

} // namespace
} // namespace kelvane
