/*
 * Runs one pooled power-up through its fall and answers questions about its type. OnSpawn resets
 * the copy and starts the grow-in, FixedUpdate moves it down, and either a paddle trigger or the
 * lower limit ends the fall. Both endings meet in Despawn, which takes the item off the
 * controller's list before the object goes back to its pool. The effect itself is applied by
 * PowerUpController; this side supplies the durations, ammunition counts and captions it reads.
 */
#include "play/PowerUp.h"

#include <array>

#include "core/GameManager.h"
#include "foundation/PoolManager.h"
#include "foundation/TextTable.h"
#include "platform/audio/AudioSystem.h"
#include "platform/objects/GameObject.h"
#include "platform/objects/Log.h"
#include "platform/physics/Rigidbody.h"
#include "platform/objects/Runtime.h"
#include "platform/physics/SphereCollider.h"
#include "play/BallController.h"
#include "play/Paddle.h"
#include "play/PlayTags.h"
#include "play/PowerUpController.h"
#include "progress/Upgrades.h"

namespace kelvane {
namespace {

// Indexed by the enum's value, so the order must follow PowerUp::Type. A missing entry would still
// compile and leave a null pointer at the end.
constexpr std::array<const char*, PowerUp::TYPE_SIZE> TYPE_NAMES{
    "MAGNET_PADDLE", "LASER_PADDLE", "LARGER_PADDLE",   "SMALLER_PADDLE", "DOUBLE_BALLS",
    "TRIPLE_BALLS",  "LARGE_BALL",   "SMALL_BALL",      "FAST_BALL_SPEED", "SLOW_BALL_SPEED",
    "LIFE_UP",       "FIRE_BALL",    "ENERGY_BALL",     "SHOW_INVISIBLE_BRICKS"};

// The screen's bottom edge (world units) when no ball controller says where it is: the 9 x 16 plane's.
constexpr float DEFAULT_SCREEN_BOTTOM = -8.0f;

} // namespace

const char* PowerUp::TypeName(Type type)
{
    // The range test protects the table from values cast from integers: -1 gives NONE, 13 gives
    // the last name, 14 gives UNKNOWN.
    const int value = static_cast<int>(type);
    if (value == -1) {
        return "NONE";
    }
    return value >= 0 && value < TYPE_SIZE ? TYPE_NAMES[static_cast<std::size_t>(value)] : "UNKNOWN";
}

void PowerUp::Awake()
{
    m_body = gameObject().GetComponent<Rigidbody>();
    m_collider = gameObject().GetComponent<SphereCollider>();
    m_visual = transform().GetChild(0);
    // Worked out once here, so a later change of the physics step length would not alter the fall
    // speed. A step of 0.02 s, for example, gives -0.06 units per step.
    m_movementPerStep = MOVEMENT_VELOCITY * time().fixedDeltaTime();
    if (!pickupSound.empty()) {
        m_pickupClip = AudioSystem::Of(runtime()).LoadClip(pickupSound);
    }
}

float PowerUp::LowerLimit() const
{
    const float bottom = BallController::IsInstanced() ? BallController::instance()->playArea().yMin : DEFAULT_SCREEN_BOTTOM;
    const float radius = m_collider ? m_collider->radius : 0.0f;
    // One scaled radius below the edge, so the whole circle has left the screen before the item
    // goes. With a bottom of -8, a radius of 0.5 and a scale of 1, the limit is -8.5.
    return bottom - radius * transform().localScale().x;
}

void PowerUp::OnSpawn()
{
    // Copies are reused, so the catch flag of the previous fall has to be cleared or this one
    // could not be caught.
    m_activated = false;
    if (m_visual) {
        m_visual->SetLocalScale(SPAWN_FROM_SCALE);
    }
    AdjustColliderOffset();
    // Ends a grow-in still running from before, so that two sequences don't write the same scale.
    StopSequence(m_scaleSequence);
    m_scaleSequence = StartSequence(ScaleIn(refAs<PowerUp>()));
}

void PowerUp::AdjustColliderOffset()
{
    if (m_collider) {
        // Drawn in front of the bricks, caught in the play plane (the physics ignores depth; the centre
        // says where the circle belongs).
        m_collider->center.z = -transform().position().z;
    }
}

Sequence PowerUp::ScaleIn(Ref<PowerUp> self)
{
    // Scales the visual child and not the root, so the collider keeps its full size while the item
    // grows. Halfway, at 0.2 of 0.4 seconds, the scale is 0.3 + 0.7 * 0.5 = 0.65.
    float elapsed = 0.0f;
    while (elapsed < SPAWN_SCALE_ANIMATION_DURATION) {
        if (Transform* visual = self->m_visual) {
            visual->SetLocalScale(SPAWN_FROM_SCALE +
                                  (SPAWN_TO_SCALE - SPAWN_FROM_SCALE) * (elapsed / SPAWN_SCALE_ANIMATION_DURATION));
        }
        elapsed += self->time().deltaTime();
        co_await NextFrame();
    }
    // The loop ends at or past the duration without having drawn the last value, so the exact
    // final scale is set here.
    if (Transform* visual = self->m_visual) {
        visual->SetLocalScale(SPAWN_TO_SCALE);
    }
}

void PowerUp::Update()
{
    if (m_visual) {
        m_visual->Rotate(ROTATION_VELOCITY * time().deltaTime());
    }
}

void PowerUp::FixedUpdate()
{
    if (m_staticMode || !m_body) {
        return;
    }
    // The transform, not the body: a copy just taken from its pool is placed there before its body
    // has been through a physics step.
    const glm::vec3 position = transform().position();
    if (position.y < LowerLimit()) {
        Despawn();
        return;
    }
    m_body->MovePosition(position + m_movementPerStep);

}

void PowerUp::OnTriggerEnter(Collider& other)
{
    if (m_staticMode || m_activated || !other.gameObject().CompareTag(PlayTags::PADDLE)) {
        return;
    }
    if (GameManager::IsInstanced() && GameManager::instance()->IsGameOver()) {
        return;
    }
    Paddle* paddle = other.gameObject().GetComponentInParent<Paddle>();
    if (!paddle) {
        return;
    }
    // Set before the controller is called, so another contact arriving during the activation is
    // turned away by the test above.
    m_activated = true;
    PowerUpController::instance()->ActivatePowerUp(*this, *paddle);
}

void PowerUp::OnDisable()
{
    // An object switched off in mid-growth must not leave a sequence behind that still writes to
    // its visual.
    StopSequence(m_scaleSequence);
    m_scaleSequence = {};
}

void PowerUp::Despawn()
{
    // Must run once per spawn: the controller logs an error for an item that is no longer on its
    // list.
    PowerUpController::instance()->OnDespawn(*this);
    StopSequence(m_scaleSequence);
    m_scaleSequence = {};
    if (PoolManager::IsInstanced()) {
        PoolManager::instance()->ReturnInstance(gameObject());
    } else {
        gameObject().SetActive(false);
    }
}

MultilanguageString PowerUp::GetDescription() const { return GetDescription(type); }

MultilanguageString PowerUp::GetDescription(Type type)
{
    return TextTable::Text("PowerUp.descriptions", static_cast<int>(type));
}

bool PowerUp::CheckIntegrity() const
{
    // The type is the index into the caption list, so NONE (-1) fails as well as a type past the
    // list's end.
    const int value = static_cast<int>(type);
    const auto& descriptions = TextTable::List("PowerUp.descriptions");
    if (value < 0 || value >= static_cast<int>(descriptions.size())) {
        Log::Error(std::string("[PowerUp.CheckIntegrity] Description not found for type:") + TypeName(type));
        return false;
    }
    return true;
}

float PowerUp::GetEffectLifetime() const
{
    // A type has either a lifetime here or an ammunition count below. The controller takes 0 from
    // both to mean that no timer is needed.
    switch (type) {
    case Type::FIRE_BALL: return GetValueWithUpgrades(FIREBALL_LIFETIME, UpgradeTypes::FireballDuration);
    case Type::ENERGY_BALL: return GetValueWithUpgrades(ENERGYBALL_LIFETIME, UpgradeTypes::EnergyballDuration);
    default: return 0.0f;
    }
}

int PowerUp::GetEffectAmmoCount() const
{
    switch (type) {
    case Type::MAGNET_PADDLE:
        return GetValueWithUpgradesInt(static_cast<float>(MAGNETIC_PADDLE_CATCHES), UpgradeTypes::MagneticPaddleDuration);
    case Type::LASER_PADDLE: return GetValueWithUpgradesInt(static_cast<float>(LASER_AMMO), UpgradeTypes::LaserAmmo);
    default: return 0;
    }
}

bool PowerUp::CanSpawn(bool isRandomSpawn) const
{
    // Takes a fresh snapshot on each call, so drops made earlier in the same frame already count
    // as falling.
    PowerUpController& controller = *PowerUpController::instance();
    return PowerUpController::CanSpawn(type, isRandomSpawn, controller.CurrentSpawnState(), *controller.draws);
}

float PowerUp::GetValueWithUpgrades(float value, UpgradeTypes type) { return Upgrades::GetValueWithUpgrades(value, type); }
int PowerUp::GetValueWithUpgradesInt(float value, UpgradeTypes type) { return Upgrades::GetValueWithUpgradesInt(value, type); }
float PowerUp::GetValueWithUpgradesInverse(float value, UpgradeTypes type)
{
    return Upgrades::GetValueWithUpgradesInverse(value, type);
}
int PowerUp::GetValueWithUpgradesInverseInt(float value, UpgradeTypes type)
{
    return Upgrades::GetValueWithUpgradesInverseInt(value, type);
}
float PowerUp::GetValueWithUpgrades_Skill(float value, UpgradeTypes type)
{
    return Upgrades::GetValueWithUpgrades_Skill(value, type);
}
float PowerUp::GetValueWithUpgrades_AreaSkill(float maxRadius, UpgradeTypes type)
{
    return Upgrades::GetValueWithUpgrades_AreaSkill(maxRadius, type);
}

} // namespace kelvane
