#pragma once
#include <cstdint>
#include <optional>
#include <span>

#include <glm/vec2.hpp>

namespace kelvane {

// The built-in player's thinking, on plain numbers (world units, seconds): where the paddle should be so
// that the next ball to come down meets it, and with which offset so that it flies off towards a brick.
// The Bot component feeds it what it sees each frame and drives the paddle through the player's input.
class BotPilot {
public:
    struct BallView {
        glm::vec2 position{0.0f};
        glm::vec2 velocity{0.0f};
        float radius = 0.0f;
    };
    struct PaddleView {
        float x = 0.0f;
        float y = 0.0f;      // centre height
        float width = 0.0f;
        float height = 0.0f;
    };
    struct Field {
        float xMin = 0.0f; // the side boundaries
        float xMax = 0.0f;
    };
    // Share of the paddle's half width the bot uses for aiming: the rest is margin for its errors.
    static constexpr float AIM_REACH = 0.7f;

    // Where (x) a ball moving as `ball` crosses height `y`, folding its path at the side boundaries;
    // nothing when it is not coming down.
    static std::optional<float> CrossingX(const BallView& ball, float y, const Field& field);
    // Seconds until `ball` comes down to height `y`; nothing when it is not coming down.
    static std::optional<float> SecondsToHeight(const BallView& ball, float y);

    // The paddle x to aim for this frame. The ball that will reach the paddle first decides; with none
    // coming down, the paddle waits under the lowest ball. `targets` are the bricks still to break
    // (centres); `turn` changes which of the reachable ones is aimed at, so that hits spread over the field.
    // `aimAt(from, i)` is where a ball leaving `from` should be sent to reach target i unhindered: the
    // target itself, or its mirror image beyond a wall for a bank shot; nothing when no way is clear.
    // Targets without a clear way are passed over while any with one is in reach.
    template <class AimAt>
    static float PaddleTarget(std::span<const BallView> balls, const PaddleView& paddle, const Field& field,
                              std::span<const glm::vec2> targets, std::uint32_t turn, AimAt&& aimAt);
    static float PaddleTarget(std::span<const BallView> balls, const PaddleView& paddle, const Field& field,
                              std::span<const glm::vec2> targets, std::uint32_t turn)
    {
        return PaddleTarget(balls, paddle, field, targets, turn,
                            [targets](glm::vec2, std::size_t i) { return std::optional<glm::vec2>(targets[i]); });
    }
    // The offset (ball x − paddle x at contact) that bounces a ball met at `contact` towards `target`,
    // limited to the reach of the paddle.
    static float AimOffset(glm::vec2 contact, glm::vec2 target, const PaddleView& paddle, float radius);

    // An axis-aligned box in the play plane (world units).
    struct Box {
        glm::vec2 min{0.0f};
        glm::vec2 max{0.0f};
        bool operator==(const Box&) const = default;
    };
    // A ball of `radius` going straight from `from` to `to`, to be tested against boxes one at a time.
    struct Way {
        Way(glm::vec2 start, glm::vec2 end, float ballRadius);
        // Whether the ball's way meets the box grown by its radius.
        bool Meets(const Box& box) const;

        glm::vec2 from{0.0f};
        glm::vec2 delta{0.0f};
        glm::vec2 low{0.0f}; // the segment's own box
        glm::vec2 high{0.0f};
        float radius = 0.0f;
    };
    // Whether a ball of `radius` going straight from `from` to `to` meets none of `boxes` but `except`.
    static bool PathClear(glm::vec2 from, glm::vec2 to, float radius, std::span<const Box> boxes, std::size_t except);

private:
    // The ball that meets the paddle first (or, with none coming down, nothing) and where.
    struct Meeting {
        const BallView* ball = nullptr;
        glm::vec2 contact{0.0f};
    };
    static Meeting NextMeeting(std::span<const BallView> balls, const PaddleView& paddle, const Field& field);
    static float WaitingX(std::span<const BallView> balls, const PaddleView& paddle);
    // |offset| needed to send a ball met at `contact` to `target`; negative when the target is not above.
    static float NeededOffset(glm::vec2 contact, glm::vec2 target, const PaddleView& paddle, float radius);
};

template <class AimAt>
float BotPilot::PaddleTarget(std::span<const BallView> balls, const PaddleView& paddle, const Field& field,
                             std::span<const glm::vec2> targets, std::uint32_t turn, AimAt&& aimAt)
{
    const Meeting meeting = NextMeeting(balls, paddle, field);
    if (!meeting.ball) {
        return WaitingX(balls, paddle);
    }
    if (targets.empty()) {
        return meeting.contact.x;
    }
    const float radius = meeting.ball->radius;
    const float reach = AIM_REACH * paddle.width / 2.0f;
    // Among the targets with a clear way in reach, start at this turn's one.
    std::size_t reachable = 0;
    for (std::size_t i = 0; i < targets.size(); ++i) {
        const float need = NeededOffset(meeting.contact, targets[i], paddle, radius);
        reachable += need >= 0.0f && need <= reach ? 1 : 0;
    }
    const std::size_t start = reachable > 0 ? turn % reachable : 0;
    std::optional<glm::vec2> best;
    float bestNeed = -1.0f;
    std::size_t seen = 0;
    for (std::size_t pass = 0; pass < 2 && !best; ++pass) {
        seen = 0;
        for (std::size_t i = 0; i < targets.size(); ++i) {
            // The turn's order over the targets the paddle reaches straight, then everything else.
            const float direct = NeededOffset(meeting.contact, targets[i], paddle, radius);
            const bool inReach = direct >= 0.0f && direct <= reach;
            const bool first = inReach && seen++ >= start;
            if (pass == 0 ? !first : first) {
                continue;
            }
            const std::optional<glm::vec2> aim = aimAt(meeting.contact, i);
            if (!aim) {
                continue;
            }
            const float need = NeededOffset(meeting.contact, *aim, paddle, radius);
            if (need >= 0.0f && need <= reach) {
                best = aim;
                break;
            }
        }
    }
    if (!best) {
        // None in reach: towards the nearest target with a clear way, as far as the paddle can send it,
        // so that the next bounce starts from somewhere else.
        for (std::size_t i = 0; i < targets.size(); ++i) {
            const std::optional<glm::vec2> aim = aimAt(meeting.contact, i);
            const float need = aim ? NeededOffset(meeting.contact, *aim, paddle, radius) : -1.0f;
            if (need >= 0.0f && (bestNeed < 0.0f || need < bestNeed)) {
                bestNeed = need;
                best = aim;
            }
        }
    }
    if (!best) {
        // Nothing has a clear way: off to one side and the other by turns, never straight back up the
        // same path.
        const float side = (turn % 2 == 0) ? 1.0f : -1.0f;
        return meeting.contact.x - side * reach;
    }
    return meeting.contact.x - AimOffset(meeting.contact, *best, paddle, radius);
}

} // namespace kelvane
