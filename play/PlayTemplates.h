#pragma once
#include "core/LevelLayoutLinks.h"

namespace kelvane {

class GameObject;
class TemplateLibrary;

// The ball and paddle prototypes: their bodies, colliders, pieces, aimer and trails. Sizes are world
// units of the 9 x 16 play plane.
class PlayTemplates {
public:
    static constexpr const char* BALL = "Ball";
    static constexpr const char* PADDLE = "Paddle";
    static constexpr const char* LASER_BEAM = "LaserBeam";
    // Collider sizes of the prototypes.
    static constexpr float BALL_RADIUS = LevelLayoutLinks::PlayTemplates::BALL_RADIUS;
    static constexpr float PADDLE_WIDTH = 1.8f;
    static constexpr float PADDLE_HEIGHT = LevelLayoutLinks::PlayTemplates::PADDLE_HEIGHT;

    PlayTemplates() = delete;

    // Registers both builders (once per run).
    static void Register(TemplateLibrary& templates);
    static void BuildBall(GameObject& root);
    static void BuildPaddle(GameObject& root);
    static void BuildLaserBeam(GameObject& root);
};

} // namespace kelvane
