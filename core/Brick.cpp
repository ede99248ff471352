#include "core/Brick.h"

#include <algorithm>
#include <cmath>

#include "foundation/PoolManager.h"
#include "foundation/ServiceSlot.h"
#include "platform/GameObject.h"
#include "platform/Random.h"
#include "platform/Transform.h"

namespace kelvane {

// The effects of a hit, applied to this brick and the play session around it.
class Brick::HitEffects final : public BrickHitRules::Effects {
public:
    HitEffects(Brick& brick, const BrickHitBall* ball, const glm::vec3& contact, bool laser)
        : m_brick(brick), m_ball(ball), m_contact(contact), m_laser(laser)
    {
    }
    void RecordBallActivity() override {}
    void AddCombo() override { World().AddCombo(); }
    void PlaySound(BrickHitRules::Sound sound) override { World().PlaySound(sound); }
    void ShakeCamera() override { World().ShakeCamera(); }
    void ShowLaserHitParticles() override {}
    void ShowInvisibleHitParticles() override {}
    void ShowImmuneHitParticles() override {}
    void Reveal() override { m_brick.SetInvisible(false); }
    void StartColorChange(int previousColorIndex) override { m_brick.OnLoseHealth(previousColorIndex, m_contact); }
    bool DetonateSwitch() override { return World().DetonateSwitch(m_brick); }
    void Destroy() override { m_brick.Destroy(m_contact, m_ball, m_laser, ExplosionHit::None); }

private:
    static BrickWorld& World() { return ServiceSlot<BrickWorld>::Get(); }

    Brick& m_brick;
    const BrickHitBall* m_ball;
    glm::vec3 m_contact;
    bool m_laser;
};

Brick::Brick(const Brick& other)
    : Component(other),
      destroyParticlesTemplate(other.destroyParticlesTemplate),
      immuneHitParticlesTemplate(other.immuneHitParticlesTemplate),
      invisibleHitParticlesTemplate(other.invisibleHitParticlesTemplate)
{
}

void Brick::Configure(const Setup& setup, float scale)
{
    m_defaultScale = scale;
    transform().SetLocalScale(glm::vec3(scale));
    OnSetScale(scale);
    m_setup = setup;
    m_lives = BrickLives{};
    m_lives.health = m_lives.initialHealth = std::max(1, setup.colors);
    m_lives.breakable = setup.breakable;
    m_lives.invisible = setup.invisible;
    m_lives.explosive = IsExplosive();
    transform().SetLocalEulerAngles({0.0f, 0.0f, setup.rotation});
    m_restRotation = GetRendererTransform().localRotation();
    m_scorePoints = m_lives.health * BASE_POINTS_PER_LIFE;
}

void Brick::SetInvisible(bool invisible)
{
    if (m_lives.invisible == invisible) {
        return;
    }
    m_lives.invisible = invisible;
}

int Brick::GetScorePoints() const
{
    const BrickWorld& world = ServiceSlot<BrickWorld>::Get();
    const int combo = world.ComboCount();
    const float points = static_cast<float>(m_scorePoints) * world.SpeedRate() * static_cast<float>(combo >= 2 ? combo : 1);
    return static_cast<int>(std::lround(points));
}

void Brick::OnHit(const BrickHitBall* ball, const glm::vec3& contactPoint, bool isLaserBeam)
{
    HitEffects effects(*this, ball, contactPoint, isLaserBeam);
    BrickHitRules::OnHit(m_lives, ball, isLaserBeam, effects);
}

void Brick::OnHitByExplosion(const glm::vec3& position, ExplosionHit explosionHit)
{
    if (m_lives.destroyCalled) {
        return;
    }
    ServiceSlot<BrickWorld>::Get().AddCombo();
    Destroy(position, nullptr, false, explosionHit);
}

void Brick::Destroy(const glm::vec3& contactPoint, const BrickHitBall* ball, bool hitByLaserBeam, ExplosionHit explosionHit)
{
    m_lives.destroyCalled = true;
    StopColorChange();
    ReturnPooledMaterial();
    BrickWorld& world = ServiceSlot<BrickWorld>::Get();
    const glm::vec3 position = transform().position();
    if (m_powerUpToSpawn == POWER_UP_NONE) {
        world.TrySpawnRandomPowerUp(position, contactPoint);
    } else {
        world.SpawnPowerUp(m_powerUpToSpawn, position);
    }
    const float roll = random().Range(0.0f, 100.0f);
    if (roll <= COIN_DROP_CHANCE * (1.0f + world.CoinDropRateBonus())) {
        world.SpawnCoinBurst(position, m_lives.initialHealth);
    }
    OnDestroyed(contactPoint, ball, explosionHit);
    // Scored after OnDestroyed: bricks an immediate explosion took are counted first and raise the combo.
    world.AddScore(*this, GetScorePoints());
    world.OnBrickDestroyed(*this, hitByLaserBeam);
    kelvane::Destroy(gameObject());
}

glm::vec3 Brick::DrawnSize() const
{
    return transform().lossyScale();
}

void Brick::OnDestroyed(const glm::vec3& /*contactPoint*/, const BrickHitBall* ball, ExplosionHit explosionHit)
{
    BrickWorld& world = ServiceSlot<BrickWorld>::Get();
    const glm::vec3 center = transform().position();
    const glm::vec3 size = DrawnSize();
    const float radius = EXPLOSION_RADIUS_FACTOR * std::max(size.x, size.y);
    if (IsExplosive()) {
        if (explosionHit != ExplosionHit::None) {
            world.AddBrickExplosionTask(center, radius, ExplosionHit::ExplosiveBrickIndirectHit);
        } else {
            world.AddBrickExplosionImmediate(center, radius, ExplosionHit::ExplosiveBrickIndirectHit);
        }
    } else if (ball && ball->fireball) {
        world.AddBrickExplosionImmediate(center, radius, ExplosionHit::FireballIndirectHit);
    }
    if (IsSwitch() && explosionHit != ExplosionHit::ActivatedAllBrickSwitches && world.DetonateSwitch(*this)) {
        return;
    }
    GenerateDestroyParticles(ball);
}

void Brick::GenerateDestroyParticles(const BrickHitBall* /*ball*/) {}

} // namespace kelvane

namespace kelvane {

Transform& Brick::GetRendererTransform() const
{
    Transform& own = transform();
    return own.childCount() > 0 ? *own.GetChild(0) : own;
}

glm::vec4 Brick::BrickColor(int colorIndex) const
{
    const auto& colors = m_setup.brickColors;
    if (colorIndex < 0 || colorIndex >= static_cast<int>(colors.size())) {
        return glm::vec4(1.0f);
    }
    return colors[static_cast<std::size_t>(colorIndex)];
}

void Brick::CreateMaterialPoolForExtraLives() const
{
    if (!HasOverlayMaterial()) {
        return;
    }
    if (const Material* original = GetOriginalBrickMaterial_ZTestAlways()) {
        PoolManager::instance()->CreatePoolIfNotExists(*original, EXTRA_LIVES_MATERIAL_POOL_SIZE);
    }
}

void Brick::OnDisable()
{
    StopColorChange();
    ReturnPooledMaterial();
}

void Brick::OnLoseHealth(int previousColorIndex, const glm::vec3& contactPoint)
{
    if (m_lives.health <= 0) {
        return;
    }
    StopColorChange();
    const glm::vec4 from = BrickColor(previousColorIndex);
    const glm::vec4 to = BrickColor(m_lives.ColorIndex());
    // A kind without an always-on-top material keeps its own material through the change.
    if (!m_pooledMaterial && HasOverlayMaterial()) {
        if (const Material* original = GetOriginalBrickMaterial_ZTestAlways()) {
            m_pooledMaterial = PoolManager::instance()->GetInstance(*original);
            if (m_pooledMaterial) {
                m_pooledMaterial->color = from;
            }
        }
    }
    const glm::vec3 center = transform().position();
    const glm::vec3 half = DrawnSize() * 0.5f;
    const ColliderSidePrecise side =
        BrickColorChange::SideOfHit({center.x, center.y}, {half.x, half.y}, {contactPoint.x, contactPoint.y});
    const glm::vec3 rest = glm::degrees(glm::eulerAngles(m_restRotation));
    const glm::vec3 start = rest + BrickColorChange::AngleOffset(side, isVertical());
    m_colorChangeRunning = true;
    m_colorChange = StartSequence(ColorChange(from, to, start, rest));
}

Sequence Brick::ColorChange(glm::vec4 from, glm::vec4 to, glm::vec3 startAngles, glm::vec3 endAngles)
{
    Transform& visual = GetRendererTransform();
    const bool ownTransform = &visual == &transform();
    float elapsed = 0.0f;
    while (elapsed < BrickColorChange::DURATION) {
        const float t = elapsed / BrickColorChange::DURATION;
        if (m_pooledMaterial) {
            m_pooledMaterial->color = glm::mix(from, to, t);
        }
        const float size = BrickColorChange::SizeFactor(t) * (ownTransform ? m_defaultScale : 1.0f);
        visual.SetLocalScale(glm::vec3(size));
        visual.SetLocalEulerAngles(glm::mix(startAngles, endAngles, t));
        co_await NextFrame();
        elapsed += time().deltaTime();
    }
    m_colorChangeRunning = false;
    ReturnPooledMaterial();
    StopColorChange();
}

void Brick::StopColorChange()
{
    if (m_colorChangeRunning) {
        StopSequence(m_colorChange);
        m_colorChangeRunning = false;
    }
    Transform& visual = GetRendererTransform();
    visual.SetLocalScale(&visual == &transform() ? GetDefaultScaleVector() : glm::vec3(1.0f));
    visual.SetLocalRotation(m_restRotation);
}

void Brick::ReturnPooledMaterial()
{
    // While the scene is torn down the pools may already be gone: nothing to return to then.
    if (m_pooledMaterial && PoolManager::IsInstanced()) {
        PoolManager::instance()->ReturnInstance(*m_pooledMaterial);
    }
    m_pooledMaterial = nullptr;
}

} // namespace kelvane
