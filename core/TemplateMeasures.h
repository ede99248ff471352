#pragma once

namespace kelvane {

// The paddle and ball templates' own measures (world units of the 9 x 16 play plane): the play templates
// are built with them, and the level layout assumes them while no play part answers for the templates.
struct TemplateMeasures {
    TemplateMeasures() = delete;

    static constexpr float PADDLE_HEIGHT = 0.3f;
    static constexpr float BALL_RADIUS = 0.16f;
};

} // namespace kelvane
