#pragma once
#include "core/TemplateMeasures.h"

namespace kelvane {

class GameObject;
class TemplateLibrary;

// The ball and paddle prototypes: their bodies, colliders, pieces, aimer and trails. Sizes are world
// units of the 9 x 16 play plane.
class PlayTemplates {
public:
    static constexpr const char* BALL = "Ball";
    static constexpr const char* PADDLE = "Paddle";
    // The ball's effects: a spawn swirl (copied under the ball), and the wall-hit and high-speed
    // paddle-hit sparks (pooled).
    static constexpr const char* BALL_SPAWN_PARTICLES = "BallSpawnParticles";
    // A small quad the level start's texture preload copies out of sight with the ball trail's
    // material, so the renderer has made that texture before the first launch.
    static constexpr const char* TEXTURE_LOADER = "TextureLoader";
    static constexpr const char* BALL_HIT_WALL_PARTICLES = "BallHitWallParticles";
    static constexpr const char* BALL_HIGH_SPEED_HIT_PADDLE_PARTICLES = "BallHighSpeedHitPaddleParticles";
    static constexpr const char* LASER_BEAM = "LaserBeam";
    // Collider sizes of the prototypes.
    static constexpr float BALL_RADIUS = TemplateMeasures::BALL_RADIUS;
    static constexpr float PADDLE_WIDTH = 1.8f;
    static constexpr float PADDLE_HEIGHT = TemplateMeasures::PADDLE_HEIGHT;

    PlayTemplates() = delete;

    // Registers both builders (once per run).
    static void Register(TemplateLibrary& templates);
    static void BuildBall(GameObject& root);
    static void BuildPaddle(GameObject& root);
    static void BuildLaserBeam(GameObject& root);
};

} // namespace kelvane
