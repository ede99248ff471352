#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include <glm/geometric.hpp>

#include "play/BallRules.h"
#include "play/BotPilot.h"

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

// The sorted form answers as the plain one for every path through a field of bricks, hidden or not.
TEST(BotPilot, PathsThroughBoxesSortedByTheirLeftEdgeGetThePlainAnswers)
{
    std::vector<BotPilot::Box> boxes;
    for (int row = 0; row < 6; ++row) {
        for (int column = 0; column < 8; ++column) {
            const float x = -4.0f + column * 1.0f + (row % 2) * 0.3f;
            const float y = 1.0f + row * 0.6f;
            boxes.push_back({{x, y}, {x + 0.9f - 0.2f * (column % 3), y + 0.4f}});
        }
    }
    std::vector<BotPilot::Box> sorted = boxes;
    std::vector<std::size_t> placeOf(boxes.size());
    std::vector<std::size_t> order(boxes.size());
    for (std::size_t i = 0; i < order.size(); ++i) {
        order[i] = i;
    }
    std::sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) { return boxes[a].min.x < boxes[b].min.x; });
    float widest = 0.0f;
    for (std::size_t place = 0; place < order.size(); ++place) {
        sorted[place] = boxes[order[place]];
        placeOf[order[place]] = place;
        widest = std::max(widest, sorted[place].max.x - sorted[place].min.x);
    }
    int clear = 0;
    for (float fromX = -4.0f; fromX <= 4.0f; fromX += 0.5f) {
        for (std::size_t target = 0; target <= boxes.size(); ++target) { // the last: no box is the target
            const glm::vec2 from{fromX, -5.7f};
            const glm::vec2 to = target < boxes.size() ? (boxes[target].min + boxes[target].max) * 0.5f
                                                       : glm::vec2(-fromX, 6.0f);
            const std::size_t except = target < boxes.size() ? target : boxes.size();
            const bool plain = BotPilot::PathClear(from, to, 0.16f, boxes, except);
            const std::size_t sortedExcept = target < boxes.size() ? placeOf[target] : sorted.size();
            EXPECT_EQ(BotPilot::PathClearSorted(from, to, 0.16f, sorted, widest, sortedExcept), plain)
                << "from x " << fromX << " to box " << target;
            clear += plain ? 1 : 0;
        }
    }
    EXPECT_GT(clear, 20); // both answers come up
    EXPECT_LT(clear, 17 * 49 - 20);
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
