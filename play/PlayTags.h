#pragma once

namespace kelvane {

// Tags the balls tell their contacts by (data/project.json names them).
struct PlayTags {
    static constexpr const char* BALL = "Ball";
    static constexpr const char* BRICK = "Brick";
    static constexpr const char* PADDLE = "Paddle";
    static constexpr const char* BOUNDARY_WALL = "Boundary Wall";
    static constexpr const char* TELEPORTER = "Teleporter";
};

} // namespace kelvane
