#pragma once
#include <array>
#include <string>

#include <glm/vec4.hpp>

#include "play/PowerUp.h"

namespace kelvane {

class GameObject;
class PowerUpController;
class TemplateLibrary;

// The power-up prototypes, one per type ("PowerUp.FIRE_BALL", ...): a trigger circle on a simulated body
// without gravity, and a spinning token in the type's colour with the type's icon drawn from the
// renderer's shapes on it. Also the blue and red pickup particles. Colours, pickup
// colours and sounds are data/powerups.json.
class PowerUpTemplates {
public:
    static constexpr const char* RESOURCE = "powerups.json";
    static constexpr const char* PICKUP_BLUE = "PowerUpPickupBlue";
    static constexpr const char* PICKUP_RED = "PowerUpPickupRed";
    static constexpr const char* TIMER = "PowerUpTimer";
    static constexpr float TOKEN_DIAMETER = 0.92f;  // world units
    static constexpr float COLLIDER_RADIUS = 0.42f; // world units

    // One type's entry of data/powerups.json.
    struct Look {
        glm::vec4 color{1.0f};
        PowerUp::PickupEffectColor pickupEffectColor = PowerUp::PickupEffectColor::Blue;
        std::string pickupSound;
    };
    struct Looks {
        std::array<Look, PowerUp::TYPE_SIZE> types;
        glm::vec4 scoreColorBlue{0.36f, 0.78f, 1.0f, 1.0f};
        glm::vec4 scoreColorRed{1.0f, 0.36f, 0.36f, 1.0f};
    };

    PowerUpTemplates() = delete;

    static std::string TemplateName(PowerUp::Type type);
    // The run's looks, read on first use (faults logged, defaults kept).
    static const Looks& CurrentLooks();
    // Registers every builder (once per run).
    static void Register(TemplateLibrary& templates);
    static void BuildPowerUp(GameObject& root, PowerUp::Type type);
    // A timer icon: a plate, one token per type (the configured one shown) and the draining bar.
    static void BuildTimer(GameObject& root);
    // Fills a controller's scene data: one template entry per type (the random pick list), the pickup
    // particles, the caption colours, the timers (template, one configuration per timed type, a container)
    // and the laser beam.
    static void Configure(PowerUpController& controller, TemplateLibrary& templates);
};

} // namespace kelvane
