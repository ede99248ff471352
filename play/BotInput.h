#pragma once
#include <cstdint>
#include <optional>
#include <span>

#include "play/BotPilot.h"
#include "play/PaddleInput.h"

namespace kelvane {

// The built-in player's finger. Each frame it looks at the field and puts one touch on the screen, as a
// player's finger would: it holds the paddle under the next ball (follow) or leaves it where it is
// (idle), and lifts after a short aim to launch a resting ball. The paddle reads it like any touch.
class BotInput : public PaddleInput {
public:
    enum class Style : int { Follow = 0, Idle = 1 };
    // Seconds the bot aims once a resting ball's aimer is fully out.
    static constexpr float AIM_SECONDS = 0.35f;
    // The bot decides anew every this many frames (15 times a second), like a quick player, and keeps
    // its finger where it last decided in between.
    static constexpr int THINK_EVERY_FRAMES = 4;
    // The finger rests this far (world units) below the paddle, inside the touch area.
    static constexpr float FINGER_BELOW_PADDLE = 0.5f;

    struct View {
        std::span<const BotPilot::BallView> movingBalls;
        BotPilot::PaddleView paddle;
        BotPilot::Field field;
        std::span<const glm::vec2> targets; // bricks still to break
        bool aimerReady = false;            // a resting ball aims, its pointer fully out
    };

    explicit BotInput(Style style) : m_style(style) {}

    // Once per frame, before the paddle reads its input. `aimAt(from, i)`: where to send a ball leaving
    // `from` for target i (BotPilot::PaddleTarget).
    template <class AimAt>
    void Think(const View& view, float frameSeconds, AimAt&& aimAt)
    {
        float x = view.paddle.x;
        if (m_style == Style::Follow && !view.movingBalls.empty()) {
            if (ThinksThisFrame() || !m_hasAim) {
                m_aimX = BotPilot::PaddleTarget(view.movingBalls, view.paddle, view.field, view.targets, m_turn, aimAt);
                m_hasAim = true;
            }
            x = m_aimX;
        } else {
            m_hasAim = false;
        }
        ++m_frames;
        PlaceFinger(view, frameSeconds, x);
    }
    void Think(const View& view, float frameSeconds)
    {
        const std::span<const glm::vec2> targets = view.targets;
        Think(view, frameSeconds,
              [targets](glm::vec2, std::size_t i) { return std::optional<glm::vec2>(targets[i]); });
    }
    // Counts the paddle's hits so that the bot spreads its aims over the bricks; a hit is also a moment
    // to decide anew.
    void OnBallHitPaddle()
    {
        ++m_turn;
        m_hasAim = false;
    }
    // The frames in which the bot decides where to go (the caller may gather what it sees only then).
    bool ThinksThisFrame() const { return m_frames % THINK_EVERY_FRAMES == 0; }

    bool IsMobile() const override { return true; }
    std::optional<Touch> FirstTouch() const override { return m_touch; }
    Style style() const { return m_style; }

private:
    // Puts the finger at `x` under the paddle, or lifts it to launch.
    void PlaceFinger(const View& view, float frameSeconds, float x);

    Style m_style;
    std::optional<Touch> m_touch;
    bool m_fingerDown = false;
    float m_aimedSeconds = 0.0f;
    std::uint32_t m_turn = 0;
    std::uint32_t m_frames = 0;
    float m_aimX = 0.0f;
    bool m_hasAim = false;
};

} // namespace kelvane
