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
    // `inSight(from, i)` tells whether a ball leaving `from` would reach target i unhindered; bricks out
    // of sight are passed over while any in sight is in reach.
    template <class InSight>
    static float PaddleTarget(std::span<const BallView> balls, const PaddleView& paddle, const Field& field,
                              std::span<const glm::vec2> targets, std::uint32_t turn, InSight&& inSight);
    static float PaddleTarget(std::span<const BallView> balls, const PaddleView& paddle, const Field& field,
                              std::span<const glm::vec2> targets, std::uint32_t turn)
    {
        return PaddleTarget(balls, paddle, field, targets, turn, [](glm::vec2, std::size_t) { return true; });
    }
    // The offset (ball x − paddle x at contact) that bounces a ball met at `contact` towards `target`,
    // limited to the reach of the paddle.
    static float AimOffset(glm::vec2 contact, glm::vec2 target, const PaddleView& paddle, float radius);

    // An axis-aligned box in the play plane (world units).
    struct Box {
        glm::vec2 min{0.0f};
        glm::vec2 max{0.0f};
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

template <class InSight>
float BotPilot::PaddleTarget(std::span<const BallView> balls, const PaddleView& paddle, const Field& field,
                             std::span<const glm::vec2> targets, std::uint32_t turn, InSight&& inSight)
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
    // Among the bricks in reach, start at this turn's one and take the first in sight; with none in
    // reach and sight, the brick needing the least offset.
    std::size_t reachable = 0;
    std::size_t easiest = 0;
    float easiestNeed = -1.0f;
    for (std::size_t i = 0; i < targets.size(); ++i) {
        const float need = NeededOffset(meeting.contact, targets[i], paddle, radius);
        if (need < 0.0f) {
            continue;
        }
        reachable += need <= reach ? 1 : 0;
        if (easiestNeed < 0.0f || need < easiestNeed) {
            easiestNeed = need;
            easiest = i;
        }
    }
    std::size_t chosen = easiest;
    if (reachable > 0) {
        const std::size_t start = turn % reachable;
        std::size_t seen = 0;
        bool found = false;
        for (std::size_t pass = 0; pass < 2 && !found; ++pass) {
            seen = 0;
            for (std::size_t i = 0; i < targets.size(); ++i) {
                const float need = NeededOffset(meeting.contact, targets[i], paddle, radius);
                if (need < 0.0f || need > reach) {
                    continue;
                }
                const bool eligible = pass == 0 ? seen >= start : seen < start;
                ++seen;
                if (eligible && inSight(meeting.contact, i)) {
                    chosen = i;
                    found = true;
                    break;
                }
            }
        }
        if (!found) {
            // Nothing in sight: this turn's brick all the same, the ball may break what is in the way.
            seen = 0;
            for (std::size_t i = 0; i < targets.size(); ++i) {
                const float need = NeededOffset(meeting.contact, targets[i], paddle, radius);
                if (need >= 0.0f && need <= reach && seen++ == start) {
                    chosen = i;
                    break;
                }
            }
        }
    }
    return meeting.contact.x - AimOffset(meeting.contact, targets[chosen], paddle, radius);
}

} // namespace kelvane
