#pragma once
#include <memory>
#include <optional>
#include <vector>

#include <glm/vec2.hpp>

#include "platform/objects/Component.h"
#include "play/BallController.h"
#include "play/BotInput.h"
#include "play/BoxGrid.h"

namespace kelvane {

// The built-in player (--bot follow|idle): at the end of each frame it looks at the balls, the paddle
// and the bricks left, and puts its finger down for the next frame through the run's paddle input.
class Bot : public Cloneable<Bot> {
public:
    BotInput::Style style = BotInput::Style::Follow;

    Bot() = default;
    Bot(const Bot& other) : Cloneable(other), style(other.style) {}

    // The style is read here, so it may be set after the component is added.
    void Start() override;
    void OnDestroy() override;
    void LateUpdate() override;

    const BotInput* input() const { return m_input.get(); }

private:
    // The bricks standing, and which of them are still to break.
    void GatherBricks();
    // Where to send a ball leaving `from` for target i: straight at it, or a bank shot off a wall.
    std::optional<glm::vec2> AimAt(glm::vec2 from, std::size_t target, float radius,
                                   const BallController::PlayArea& area) const;

    std::shared_ptr<BotInput> m_input;
    std::vector<BotPilot::BallView> m_balls;
    std::vector<glm::vec2> m_targets;  // bricks still to break
    std::vector<std::size_t> m_targetBox; // each target's entry in m_boxes
    std::vector<BotPilot::Box> m_boxes; // every brick standing, breakable or not
    BoxGrid m_grid;                     // m_boxes by place, for the checks of ways
    int m_lastPaddleHits = 0;
};

} // namespace kelvane
