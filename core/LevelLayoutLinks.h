#pragma once
#include <string>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "core/TemplateMeasures.h"
#include "progress/LevelData.h"

namespace kelvane {

class Brick;
class GameObject;
class Transform;
struct Material;

// The parts of the game the level layout calls into, each behind a narrow interface whose base does the
// plain thing, so the layout works before the real part is plugged in (ServiceSlot<LevelLayoutLinks::X>).
struct LevelLayoutLinks {
    LevelLayoutLinks() = delete;

    // The paddle and ball templates, read before any copy exists.
    class PlayTemplates {
    public:
        virtual ~PlayTemplates() = default;
        // Height of the paddle template (world units).
        virtual float PaddleTemplateHeight() const { return TemplateMeasures::PADDLE_HEIGHT; }
        // Radius of the ball template (world units).
        virtual float BallTemplateRadius() const { return TemplateMeasures::BALL_RADIUS; }
        // Where the paddle template, standing at `paddlePosition`, holds a ball of that radius.
        virtual glm::vec3 BallSpawnPosition(const glm::vec3& paddlePosition, float radius) const
        {
            return paddlePosition + glm::vec3(0.0f, PaddleTemplateHeight() * 0.5f + radius, 0.0f);
        }
        // The trail material of the paddle template's ball, for the texture preload; null for none.
        virtual const Material* BallTrailMaterial() const { return nullptr; }
    };

    // The ball controller and the power-up controller, as far as layout goes.
    class Play {
    public:
        virtual ~Play() = default;
        // Wide screens: balls gain speed this much faster.
        virtual void SetSpeedAccelerationMultiplier(float /*multiplier*/) {}
        virtual void SetPowerUpsRestriction(LevelData::Level::PowerUpsSpawnRestriction /*restriction*/) {}
    };
};

} // namespace kelvane
