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
    static float PaddleTarget(std::span<const BallView> balls, const PaddleView& paddle, const Field& field,
                              std::span<const glm::vec2> targets, std::uint32_t turn);
    // The offset (ball x − paddle x at contact) that bounces a ball met at `contact` towards `target`,
    // limited to the reach of the paddle.
    static float AimOffset(glm::vec2 contact, glm::vec2 target, const PaddleView& paddle, float radius);
};

} // namespace kelvane
