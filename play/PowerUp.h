#pragma once
#include <string>

#include <glm/vec3.hpp>

#include "foundation/MultilanguageString.h"
#include "platform/audio/AudioClip.h"
#include "platform/objects/Component.h"
#include "platform/objects/Sequence.h"
#include "progress/UpgradeTypes.h"

namespace kelvane {

class Rigidbody;
class SphereCollider;
class Transform;

// A falling power-up: it grows in, spins and falls from a destroyed brick until the paddle catches it
// (its effect is the power-up controller's) or it passes the bottom of the screen and goes back to its
// pool. In static mode (menu icons) it only spins. Its body is simulated with gravity 0 and a trigger
// circle, so the kinematic paddle reports the catch.
class PowerUp : public Cloneable<PowerUp> {
public:
    enum class Type : int {
        NONE = -1,
        MAGNET_PADDLE = 0,
        LASER_PADDLE = 1,
        LARGER_PADDLE = 2,
        SMALLER_PADDLE = 3,
        DOUBLE_BALLS = 4,
        TRIPLE_BALLS = 5,
        LARGE_BALL = 6,
        SMALL_BALL = 7,
        FAST_BALL_SPEED = 8,
        SLOW_BALL_SPEED = 9,
        LIFE_UP = 10,
        FIRE_BALL = 11,
        ENERGY_BALL = 12,
        SHOW_INVISIBLE_BRICKS = 13,
    };
    static constexpr int TYPE_SIZE = 14;
    // Picks the pickup particles and the caption's colours.
    enum class PickupEffectColor : int { Blue = 0, Red = 1 };

    static constexpr float PADDLE_WIDTH_CHANGE = 0.67f;
    static constexpr float PADDLE_WIDTH_CHANGE_TASK_DURATION = 0.5f; // seconds of game time
    static constexpr int LASER_AMMO = 50;
    static constexpr float FIREBALL_LIFETIME = 15.0f;  // seconds
    static constexpr float ENERGYBALL_LIFETIME = 7.5f; // seconds
    static constexpr int MAGNETIC_PADDLE_CATCHES = 15;
    static constexpr float LARGE_BALL_SCALE = 2.0f;
    static constexpr float SMALL_BALL_SCALE = 0.5f;
    static constexpr float PADDLE_COIN_MAGNET_STRENGTH = 5.5f; // units per second
    static constexpr float PADDLE_COIN_MAGNET_RADIUS = 4.5f;   // world units
    static constexpr glm::vec3 ROTATION_VELOCITY{0.0f, 135.0f, 0.0f}; // degrees per second
    static constexpr glm::vec3 MOVEMENT_VELOCITY{0.0f, -3.0f, 0.0f};  // units per second
    static constexpr glm::vec3 SPAWN_FROM_SCALE{0.3f, 0.3f, 0.3f};
    static constexpr glm::vec3 SPAWN_TO_SCALE{1.0f, 1.0f, 1.0f};
    static constexpr float SPAWN_SCALE_ANIMATION_DURATION = 0.4f; // seconds of game time

    // ---- configuration ----
    Type type = Type::NONE;
    PickupEffectColor pickupEffectColor = PickupEffectColor::Blue;
    std::string pickupSound; // clip under the data folder, played on the catch

    void Awake() override;
    void Update() override;
    void FixedUpdate() override;
    void OnDisable() override;
    void OnTriggerEnter(Collider& other) override;

    // Menu icons neither fall nor catch.
    bool staticMode() const { return m_staticMode; }
    void SetStaticMode(bool value) { m_staticMode = value; }

    // ---- called by the power-up controller ----
    // Right after the pool hands it out at the brick: grows in from a third of its size.
    void OnSpawn();
    // Puts the collider back in the play plane while the item is drawn in front of the bricks.
    void AdjustColliderOffset();
    // Back to the pool, out of the falling list.
    void Despawn();

    // ---- what the item is ----
    static const char* TypeName(Type type);
    // The caption shown on the catch (texts.json "PowerUp.descriptions", by type).
    MultilanguageString GetDescription() const;
    static MultilanguageString GetDescription(Type type);
    // Seconds of a timed effect (fireball, energy ball), with upgrades; 0 for the rest.
    float GetEffectLifetime() const;
    // Catches of the magnet, shots of the laser, with upgrades; 0 for the rest.
    int GetEffectAmmoCount() const;
    // May an item of this type drop now (also asked of the template)? The power-up controller's table.
    bool CanSpawn(bool isRandomSpawn) const;
    // The type has a caption; logs the fault when not.
    bool CheckIntegrity() const;
    Transform* visual() const { return m_visual; }
    const AudioClipPtr& pickupClip() const { return m_pickupClip; }

    // ---- upgrade formulas, at the live record's level ----
    static float GetValueWithUpgrades(float value, UpgradeTypes type);
    static int GetValueWithUpgradesInt(float value, UpgradeTypes type);
    static float GetValueWithUpgradesInverse(float value, UpgradeTypes type);
    static int GetValueWithUpgradesInverseInt(float value, UpgradeTypes type);
    static float GetValueWithUpgrades_Skill(float value, UpgradeTypes type);
    static float GetValueWithUpgrades_AreaSkill(float maxRadius, UpgradeTypes type);

private:
    static Sequence ScaleIn(Ref<PowerUp> self);
    float LowerLimit() const;

    Rigidbody* m_body = nullptr;
    SphereCollider* m_collider = nullptr;
    Transform* m_visual = nullptr;
    AudioClipPtr m_pickupClip;
    glm::vec3 m_movementPerStep{0.0f}; // world units per physics step
    SequenceHandle m_scaleSequence;
    bool m_staticMode = false;
    // Set by the first catch of this fall: a second paddle collider reporting it in the same step finds
    // the item already taken.
    bool m_activated = false;
};

} // namespace kelvane
