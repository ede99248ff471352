/*
 * Runs a brick from its configuration through hits to its destruction, with its materials,
 * particles and colour change. OnHit gives the lives and a HitEffects object to BrickHitRules,
 * which calls back for the effects; a blast skips those rules and goes to Destroy. Destroy settles
 * drops, further explosions, particles and score through the BrickWorld service before it removes
 * the object. During a colour change the brick may hold one pooled material, which goes back when
 * the change ends or the brick is disabled or destroyed. Configure expects Awake to have run,
 * because it shows the material on the renderer found there.
 */
#include "core/Coin.h"
#include "core/Brick.h"

#include <algorithm>
#include <cmath>

#include "progress/BrickColorConfiguration.h"
#include "progress/BrickPreset.h"
#include "core/BrickTint.h"
#include "foundation/ParticleSystemPool.h"
#include "foundation/PoolManager.h"
#include "foundation/ServiceSlot.h"
#include "platform/physics/BoxCollider.h"
#include "platform/objects/GameObject.h"
#include "platform/objects/Random.h"
#include "platform/render/Renderer.h"
#include "platform/physics/Rigidbody.h"
#include "platform/objects/Transform.h"

namespace kelvane {

namespace {
BrickWorld& World() { return ServiceSlot<BrickWorld>::Get(); }

PoolManager* Pools() { return PoolManager::instance(); }
// Pools belong to the scene: while it is torn down they may be gone already, and nothing is returned.
PoolManager* PoolsForReturn() { return PoolManager::IsInstanced() ? PoolManager::instance() : nullptr; }
} // namespace

// The effects of a hit, applied to this brick and the play session around it.
class Brick::HitEffects final : public BrickHitRules::Effects {
public:
    HitEffects(Brick& brick, const BrickHitBall* ball, Ball* source, const glm::vec3& contact, bool laser)
        : m_brick(brick), m_ball(ball), m_source(source), m_contact(contact), m_laser(laser)
    {
    }
    void RecordBallActivity() override
    {
        // The source is null for a laser or for a hit given only as a description; no ball's
        // activity time changes then.
        if (m_source) {
            ServiceSlot<BrickBalls>::Get().UpdateLastNormalActivityTime(*m_source);
        }
    }
    void AddCombo() override { World().AddCombo(); }
    void PlaySound(BrickHitRules::Sound sound) override { World().PlaySound(sound); }
    void ShakeCamera() override { World().ShakeCamera(); }
    void ShowLaserHitParticles() override { m_brick.GenerateLaserHitParticles(m_contact); }
    void ShowInvisibleHitParticles() override { m_brick.GenerateInvisibleHitParticles(m_contact); }
    void ShowImmuneHitParticles() override { m_brick.GenerateImmuneHitParticles(m_contact); }
    void Reveal() override { m_brick.SetInvisible(false); }
    void StartColorChange(int previousColorIndex) override { m_brick.OnLoseHealth(previousColorIndex, m_contact); }
    bool DetonateSwitch() override { return World().DetonateSwitch(m_brick); }
    // ExplosionHit::None marks a direct hit, so an explosive brick goes off at once in OnDestroyed
    // and not as a queued task.
    void Destroy() override { m_brick.Destroy(m_contact, m_ball, m_laser, ExplosionHit::None); }

private:
    // The brick and ball are borrowed for one hit: OnHit builds this object on its stack, so it
    // must not be kept after that call.
    Brick& m_brick;
    const BrickHitBall* m_ball;
    Ball* m_source;
    glm::vec3 m_contact;
    bool m_laser;
};

// A copy takes only the templates and the material sources. Lives, configuration and the pooled
// material are not carried over, so the copy needs its own Configure and never gives back a
// material the original holds.
Brick::Brick(const Brick& other)
    : Cloneable<Brick>(other),
      destroyParticlesTemplate(other.destroyParticlesTemplate),
      immuneHitParticlesTemplate(other.immuneHitParticlesTemplate),
      invisibleHitParticlesTemplate(other.invisibleHitParticlesTemplate),
      isColorPalleteItem(other.isColorPalleteItem), m_materials(other.m_materials)
{
}

void Brick::RemapReferences(const CloneMap& map)
{
    // Particle templates live outside the brick; only a template inside the copied tree is remapped.
    destroyParticlesTemplate = map.Map(destroyParticlesTemplate);
    immuneHitParticlesTemplate = map.Map(immuneHitParticlesTemplate);
    invisibleHitParticlesTemplate = map.Map(invisibleHitParticlesTemplate);
}

// ---- set-up ----

void Brick::Awake()
{
    m_collider = gameObject().GetComponent<BoxCollider>();
    m_rigidBody = gameObject().GetComponent<Rigidbody>();
    // The mesh is normally the first child; a brick drawn by its own object falls back to the
    // renderer there.
    m_renderer = GetRendererTransform().gameObject().GetComponent<Renderer>();
    if (!m_renderer) {
        m_renderer = gameObject().GetComponent<Renderer>();
    }
    m_restRotation = GetRendererTransform().localRotation();
}

void Brick::SetScale(float scale)
{
    // Remembered because the colour change scales a childless brick's own transform, and
    // StopColorChange has to put this size back.
    m_defaultScale = scale;
    transform().SetLocalScale(GetDefaultScaleVector());
}

void Brick::Configure(const BrickConfiguration& configuration, float scale, float rotation)
{
    SetScale(scale);
    // Stored before any material is asked for, since GetColorConfiguration reads it.
    m_configuration = configuration;
    m_rotation = rotation;
    m_lives = BrickLives{};
    // One life per colour and at least one: three colours give 3 lives, an empty list gives 1.
    m_lives.health = m_lives.initialHealth = std::max(1, static_cast<int>(configuration.colorConfiguration.size()));
    m_lives.breakable = configuration.preset ? configuration.preset->breakable : true;
    m_lives.explosive = IsExplosive();
    SetInvisible(configuration.preset && configuration.preset->invisible);

    // Every colour's material now, so a lost life never makes one during play.
    for (BrickColorConfiguration* color : configuration.colorConfiguration) {
        if (color && HasBrickMaterial()) {
            GetBrickMaterialTemplate(*color);
        }
    }
    // The see-through material is made ahead for the same reason, but only for bricks that start
    // invisible.
    if (m_lives.invisible) {
        GetAlphaBrickMaterialTemplate();
    }
    ShowMaterial(GetBrickMaterialTemplate());

    transform().SetLocalEulerAngles({0.0f, 0.0f, rotation});
    // Read again after the turn: without a child the visual is the brick's own transform, and the
    // angle Awake stored would undo the new rotation.
    m_restRotation = GetRendererTransform().localRotation();
    if (configuration.alwaysOnTop && transform().childCount() > 0) {
        // Only the child moves along z; the brick's own transform keeps its depth.
        Transform& mesh = *transform().GetChild(0);
        mesh.SetLocalPosition(mesh.localPosition() + glm::vec3(0.0f, 0.0f, -1.0f));
    }
    // Fixed from the full lives here, so neither later hits nor RestoreLives change what the brick
    // is worth.
    m_scorePoints = m_lives.health * SCORE_POINTS_PER_LIFE;
}

// ---- state ----

BrickColorConfiguration* Brick::GetColorConfiguration() const
{
    if (!m_configuration || m_configuration->colorConfiguration.empty()) {
        return nullptr;
    }
    const auto& colors = m_configuration->colorConfiguration;
    // An index outside the list takes the nearest end: with three colours, 5 becomes 2 and -1
    // becomes 0.
    const int index = std::clamp(GetColorIndex(), 0, static_cast<int>(colors.size()) - 1);
    return colors[static_cast<std::size_t>(index)];
}

bool Brick::isCurrentRotationVertical() const
{
    // The remainder is the signed distance to the nearest half turn, so 90 and 270 degrees both
    // count: 270 - 90 = 180 leaves 0. Half a degree of error is allowed, so 89.7 passes with -0.3.
    return std::abs(std::remainder(transform().eulerAngles().z - 90.0f, 180.0f)) < 0.5f;
}

bool Brick::isCurrentRotationHorizontal() const
{
    // Works across the wrap at 360: 359.8 degrees leaves -0.2 and still counts as horizontal.
    return std::abs(std::remainder(transform().eulerAngles().z, 180.0f)) < 0.5f;
}

void Brick::SetInvisible(bool invisible)
{
    if (m_lives.invisible == invisible) {
        return;
    }
    m_lives.invisible = invisible;
    SetRendererEnabled(!invisible);
    // Only a brick that ChangeToAlphaMaterial had made visible reports to the world here; its
    // see-through material is then replaced by the ordinary one.
    if (!invisible && m_hasAlphaMaterial) {
        m_hasAlphaMaterial = false;
        World().OnBrickLoseInvisibleState(*this);
        ShowMaterial(GetBrickMaterialTemplate());
    }
}

void Brick::RestoreLives(int health, bool invisible)
{
    // Kept between 1 and the configured lives: for a brick of three, 5 becomes 3 and 0 becomes 1,
    // so restoring never yields a dead brick.
    m_lives.health = std::clamp(health, 1, std::max(1, m_lives.initialHealth));
    // This can only reveal a brick. Passing true leaves the state set by Configure as it is.
    if (!invisible) {
        SetInvisible(false);
    }
    ShowMaterial(GetBrickMaterialTemplate());
}

bool Brick::ChangeToAlphaMaterial()
{
    Material* alpha = GetAlphaBrickMaterialTemplate();
    // Refused while a pooled material is held, because the colour change is using it, and for a
    // kind or colour without a see-through material.
    if (m_pooledMaterial || !alpha) {
        return false;
    }
    SetRendererEnabled(true);
    ShowMaterial(alpha);
    // The lives still say invisible; this flag alone records that the brick is drawn, and
    // SetInvisible(false) clears it.
    m_hasAlphaMaterial = true;
    return true;
}

void Brick::EnableCollision(bool value)
{
    // The lives carry the flag to BrickHitRules, while the collider stays in place as a trigger
    // and is not removed.
    m_lives.collisionsEnabled = value;
    if (m_collider) {
        m_collider->isTrigger = !value;
    }
}

int Brick::GetScorePoints() const
{
    const BrickWorld& world = World();
    const int combo = world.ComboCount();
    // A combo below 2 multiplies by 1. With 30 points, a speed rate of 1.5 and a combo of 3 the
    // result is 135; with a combo of 0 or 1 it is 45.
    const float points = static_cast<float>(m_scorePoints) * world.SpeedRate() * static_cast<float>(combo >= 2 ? combo : 1);
    return static_cast<int>(std::lround(points));
}

// ---- materials ----

bool Brick::MaterialAvailable(MaterialsDef::Source source, const char* operation) const
{
    // Only a Missing source is logged as an error. Any other source that is neither Plain nor
    // Explosive gives false silently, and the getters below turn that into null.
    if (source == MaterialsDef::Source::Missing) {
        Log::Error(std::string("[") + m_materials.kind + "." + operation + "] Not implemented");
    }
    return source == MaterialsDef::Source::Plain || source == MaterialsDef::Source::Explosive;
}

Material* Brick::GetBrickMaterialTemplate(BrickColorConfiguration& color) const
{
    if (!MaterialAvailable(m_materials.brick, "GetBrickMaterialTemplate")) {
        return nullptr;
    }
    return m_materials.brick == MaterialsDef::Source::Explosive ? &color.GetExplosiveBrickMaterial()
                                                                : &color.GetBrickMaterial();
}

Material* Brick::GetAlphaBrickMaterialTemplate(BrickColorConfiguration& color) const
{
    return MaterialAvailable(m_materials.alpha, "GetAlphaBrickMaterialTemplate") ? &color.GetAlphaBrickMaterial()
                                                                                 : nullptr;
}

const Material* Brick::GetOriginalBrickMaterial() const
{
    if (!MaterialAvailable(m_materials.original, "GetOriginalBrickMaterial")) {
        return nullptr;
    }
    const BrickBaseMaterials& base = World().BaseMaterials();
    return m_materials.original == MaterialsDef::Source::Explosive ? &base.explosiveBrickMaterial : &base.brickMaterial;
}

const Material* Brick::GetOriginalBrickMaterial_ZTestAlways() const
{
    return MaterialAvailable(m_materials.overlay, "GetOriginalBrickMaterial_ZTestAlways")
               ? &World().BaseMaterials().brickMaterialZTestAlways
               : nullptr;
}

Material* Brick::GetBrickMaterialTemplate() const
{
    BrickColorConfiguration* color = GetColorConfiguration();
    return color && HasBrickMaterial() ? GetBrickMaterialTemplate(*color) : nullptr;
}

Material* Brick::GetAlphaBrickMaterialTemplate() const
{
    BrickColorConfiguration* color = GetColorConfiguration();
    return color ? GetAlphaBrickMaterialTemplate(*color) : nullptr;
}

void Brick::ShowMaterial(const Material* material)
{
    // A null material is recorded too, but the renderer then keeps the one it had.
    m_shownMaterial = material;
    if (m_renderer && material) {
        // Shared colour materials are owned by the brick tables or the material pool, never by the brick.
        m_renderer->SetSharedMaterial(const_cast<Material*>(material));
    }
}

void Brick::SetRendererEnabled(bool enabled)
{
    m_rendererEnabled = enabled;
    if (m_renderer) {
        m_renderer->SetEnabled(enabled);
    }
}

// ---- hits ----

void Brick::OnHit(Ball* ball, const glm::vec3& contactPoint, bool isLaserBeam)
{
    if (!ball) {
        // The cast selects the overload that takes a description; passing `ball` itself would call
        // this function again without end.
        OnHit(static_cast<const BrickHitBall*>(nullptr), contactPoint, isLaserBeam);
        return;
    }
    // The description lives on this stack frame, which is enough because the rules finish within
    // the call.
    const BrickHitBall described = ServiceSlot<BrickBalls>::Get().Describe(*ball);
    OnHit(&described, contactPoint, isLaserBeam, ball);
}

void Brick::OnHit(const BrickHitBall* ball, const glm::vec3& contactPoint, bool isLaserBeam, Ball* source)
{
    HitEffects effects(*this, ball, source, contactPoint, isLaserBeam);
    BrickHitRules::OnHit(m_lives, ball, isLaserBeam, effects);
}

void Brick::OnHitByExplosion(const glm::vec3& position, ExplosionHit explosionHit)
{
    // A brick reached by several blasts is destroyed and counted once.
    if (m_lives.destroyCalled) {
        return;
    }
    // The combo is raised here because a blast does not go through BrickHitRules. Remaining lives
    // are not looked at: one blast destroys the brick.
    World().AddCombo();
    Destroy(position, nullptr, false, explosionHit);
}

// ---- destruction ----

void Brick::Destroy(const glm::vec3& contactPoint, const BrickHitBall* ball, bool hitByLaserBeam, ExplosionHit explosionHit)
{
    // Set before anything else, because OnDestroyed can set off an immediate explosion that
    // reaches this same brick; OnHitByExplosion then turns it away.
    m_lives.destroyCalled = true;
    // The change is stopped before its material is returned. Otherwise the sequence could go on
    // colouring, and the renderer go on showing, a material that is back in the pool.
    StopColorChange();
    ReturnPooledMaterial();
    BrickWorld& world = World();
    const glm::vec3 position = transform().position();
    // A power-up assigned to the brick is spawned outright; only a brick without one takes the
    // random chance.
    if (m_powerUpToSpawn == POWER_UP_NONE) {
        world.TrySpawnRandomPowerUp(position, contactPoint);
    } else {
        world.SpawnPowerUp(m_powerUpToSpawn, position);
    }
    const float roll = random().Range(0.0f, 100.0f);
    if (Coin::ReleasesCoins(roll, world.CoinDropRateBonus())) {
        // The burst is given the configured lives, since the current health may already be used
        // up.
        world.SpawnCoinBurst(position, m_lives.initialHealth);
    }
    OnDestroyed(contactPoint, ball, explosionHit);
    // Scored after OnDestroyed: bricks an immediate explosion took are counted first and raise the combo.
    world.AddScore(*this, GetScorePoints());
    world.OnBrickDestroyed(*this, hitByLaserBeam);
    // The namespace is needed because Brick::Destroy hides the free function. It comes last, as
    // the steps above still use the brick.
    kelvane::Destroy(gameObject());
}

glm::vec3 Brick::DrawnSize() const
{
    if (m_collider) {
        return m_collider->bounds().size();
    }
    // Without a collider the scale stands in for the size, which is exact for a mesh one unit
    // across.
    return transform().lossyScale();
}

void Brick::OnDestroyed(const glm::vec3& /*contactPoint*/, const BrickHitBall* ball, ExplosionHit explosionHit)
{
    BrickWorld& world = World();
    const glm::vec3 center = transform().position();
    const glm::vec3 size = DrawnSize();
    // The longer side decides, so a brick turned on its end has the same reach: 1 x 0.5 and 0.5 x
    // 1 both use 1.
    const float radius = EXPLOSION_RADIUS_FACTOR * std::max(size.x, size.y);
    if (IsExplosive()) {
        // A brick taken by a blast queues its own explosion, so a long chain does not nest call
        // within call; a direct hit explodes at once.
        if (explosionHit != ExplosionHit::None) {
            world.AddBrickExplosionTask(center, radius, ExplosionHit::ExplosiveBrickIndirectHit);
        } else {
            world.AddBrickExplosionImmediate(center, radius, ExplosionHit::ExplosiveBrickIndirectHit);
        }
    } else if (ball && ball->fireball) {
        // Reached only for bricks that are not explosive, so a fireball never adds a second blast
        // to one. Blasts pass no ball and cannot get here either.
        world.AddBrickExplosionImmediate(center, radius, ExplosionHit::FireballIndirectHit);
    }
    // The reason is tested first, so bricks destroyed by the switches do not set the switches off
    // again. When DetonateSwitch returns true, the destroy particles are left out.
    if (IsSwitch() && explosionHit != ExplosionHit::ActivatedAllBrickSwitches && world.DetonateSwitch(*this)) {
        return;
    }
    GenerateDestroyParticles(ball);
}

// ---- particles ----

glm::vec4 Brick::ParticleColor() const
{
    const BrickColorConfiguration* color = GetColorConfiguration();
    return color ? color->particleColor : glm::vec4(1.0f);
}

GameObject* Brick::SpawnPooledParticles(const GameObject* particleTemplate, const glm::vec3& position,
                                        const glm::vec3* scale, bool colored)
{
    PoolManager* pools = Pools();
    // Null when there is no template or pool manager, and below when the pool gives no instance;
    // the effect is then simply not shown.
    if (!particleTemplate || !pools) {
        return nullptr;
    }
    GameObject* particles = pools->GetInstance(*particleTemplate, position);
    if (!particles) {
        return nullptr;
    }
    // A null scale leaves the instance at the scale it came with.
    if (scale) {
        particles->transform().SetLocalScale(*scale);
    }
    if (colored) {
        BrickTint::SetStartColor(*particles, ParticleColor());
    }
    return particles;
}

void Brick::GenerateDestroyParticles(const BrickHitBall* ball)
{
    const bool fire = ball && ball->fireball;
    // The fireball effect belongs to the world and keeps its own colours; the brick's own effect
    // is tinted with its particle colour.
    const GameObject* particleTemplate = fire ? World().FireballHitParticlesTemplate() : destroyParticlesTemplate.get();
    const glm::vec3 at = transform().position() + glm::vec3(0.0f, 0.0f, -1.0f);
    const glm::vec3 scale = GetDefaultScaleVector();
    SpawnPooledParticles(particleTemplate, at, &scale, !fire);
}

void Brick::GenerateInvisibleHitParticles(const glm::vec3& contactPoint)
{
    // The effect follows the contact point in x and y, but its depth is fixed.
    SpawnPooledParticles(invisibleHitParticlesTemplate.get(), {contactPoint.x, contactPoint.y, PARTICLES_DEPTH}, nullptr, true);
}

void Brick::GenerateImmuneHitParticles(const glm::vec3& contactPoint)
{
    SpawnPooledParticles(immuneHitParticlesTemplate.get(), {contactPoint.x, contactPoint.y, PARTICLES_DEPTH}, nullptr, true);
}

void Brick::GenerateLaserHitParticles(const glm::vec3& contactPoint)
{
    SpawnPooledParticles(World().LaserHitParticlesTemplate(), {contactPoint.x, contactPoint.y, PARTICLES_DEPTH}, nullptr, true);
}

// ---- pools ----

void Brick::CreateParticlePool(const GameObject* particleTemplate, int size) const
{
    PoolManager* pools = Pools();
    if (particleTemplate && pools) {
        GameObject& source = const_cast<GameObject&>(*particleTemplate);
        // Runs on the template itself, before the pool is requested, and again on each call even
        // when the pool exists.
        BrickTint::Prepare(source);
        pools->CreatePoolIfNotExists<ParticleSystemPool>(source, size);
    }
}

void Brick::CreatePools()
{
    CreateParticlePool(destroyParticlesTemplate.get(), GetDestroyParticlePoolAllocationSize());
    CreateParticlePool(immuneHitParticlesTemplate.get(), IMMUNE_HIT_PARTICLES_POOL_SIZE);
    CreateParticlePool(invisibleHitParticlesTemplate.get(), INVISIBLE_HIT_PARTICLES_POOL_SIZE);
    CreateParticlePool(World().FireballHitParticlesTemplate(), FIREBALL_HIT_PARTICLES_POOL_SIZE);
}

void Brick::CreateMaterialPoolForExtraLives() const
{
    if (!HasOverlayMaterial()) {
        return;
    }
    // OnLoseHealth draws its overlay materials from this pool, so it should exist before the first
    // life is lost.
    PoolManager* pools = Pools();
    const Material* original = GetOriginalBrickMaterial_ZTestAlways();
    if (original && pools) {
        pools->CreatePoolIfNotExists(*original, EXTRA_LIVES_MATERIAL_POOL_SIZE);
    }
}

std::vector<GameObject*> Brick::GetParticleTemplatesToPreload() const
{
    std::vector<GameObject*> templates;
    for (const Ref<GameObject>* particles : {&destroyParticlesTemplate, &immuneHitParticlesTemplate, &invisibleHitParticlesTemplate}) {
        // Unset templates are skipped, but one shared by two effects is listed twice. The world's
        // fireball and laser templates are not included.
        if (GameObject* object = particles->get()) {
            templates.push_back(object);
        }
    }
    return templates;
}

// ---- colour change ----

Transform& Brick::GetRendererTransform() const
{
    Transform& own = transform();
    // With a child, the colour change moves only that child and leaves the brick's own transform
    // and collider alone.
    return own.childCount() > 0 ? *own.GetChild(0) : own;
}

glm::vec4 Brick::BrickColor(int colorIndex) const
{
    if (!m_configuration) {
        return glm::vec4(1.0f);
    }
    const auto& colors = m_configuration->colorConfiguration;
    // An unknown index or an empty entry gives white here, whereas GetColorConfiguration takes the
    // nearest colour.
    if (colorIndex < 0 || colorIndex >= static_cast<int>(colors.size()) || !colors[static_cast<std::size_t>(colorIndex)]) {
        return glm::vec4(1.0f);
    }
    return colors[static_cast<std::size_t>(colorIndex)]->brickColor;
}

void Brick::OnDisable()
{
    // Same order as in Destroy: the sequence must end before its material goes back.
    StopColorChange();
    ReturnPooledMaterial();
}

void Brick::OnLoseHealth(int previousColorIndex, const glm::vec3& contactPoint)
{
    // A brick with no health left gets no colour change.
    if (m_lives.health <= 0) {
        return;
    }
    StopColorChange();
    const glm::vec4 from = BrickColor(previousColorIndex);
    const glm::vec4 to = BrickColor(m_lives.ColorIndex());
    // A kind without an always-on-top material keeps its own material through the change.
    PoolManager* pools = Pools();
    if (!m_pooledMaterial && HasOverlayMaterial() && pools) {
        if (const Material* original = GetOriginalBrickMaterial_ZTestAlways()) {
            m_pooledMaterial = pools->GetInstance(*original);
            // If the pool has nothing to give, the brick keeps its material and only its size and
            // angle are animated.
            if (m_pooledMaterial) {
                m_pooledMaterial->color = from;
                ShowMaterial(m_pooledMaterial);
            }
        }
    }
    // The side comes from the collider, which never moves with the animation.
    glm::vec3 center = transform().position();
    glm::vec3 half = DrawnSize() * 0.5f;
    if (m_collider) {
        const Bounds bounds = m_collider->bounds();
        center = bounds.center;
        half = bounds.extents;
    }
    const ColliderSidePrecise side =
        BrickColorChange::SideOfHit({center.x, center.y}, {half.x, half.y}, {contactPoint.x, contactPoint.y});
    // glm gives Euler angles in radians, while the transform is set in degrees.
    const glm::vec3 rest = glm::degrees(glm::eulerAngles(m_restRotation));
    // The visual starts tilted according to the side that was hit and turns back to rest.
    const glm::vec3 start = rest + BrickColorChange::AngleOffset(side, isVertical());
    m_colorChangeRunning = true;
    m_colorChange = StartSequence(ColorChange(from, to, start, rest));
}

// The arguments are taken by value because the sequence outlives the call that starts it;
// references to OnLoseHealth's locals would dangle after the first frame.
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
        // A child's scale is relative to the brick, so the factor is used alone. A childless brick
        // must include its own scale: a factor of 1.2 at scale 0.5 sets 0.6.
        const float size = BrickColorChange::SizeFactor(t) * (ownTransform ? m_defaultScale : 1.0f);
        visual.SetLocalScale(glm::vec3(size));
        visual.SetLocalEulerAngles(glm::mix(startAngles, endAngles, t));
        co_await NextFrame();
        // Added after the wait, so the first pass shows t = 0 and the loop ends without ever
        // drawing t = 1.
        elapsed += time().deltaTime();
    }
    // Cleared first, so the StopColorChange below does not try to stop the sequence it is called
    // from.
    m_colorChangeRunning = false;
    ShowMaterial(m_hasAlphaMaterial ? GetAlphaBrickMaterialTemplate() : GetBrickMaterialTemplate());
    // Comes after ShowMaterial, so the renderer has let go of the pooled material.
    ReturnPooledMaterial();
    // With the flag cleared this only restores the exact size and rotation, which the last frame
    // fell just short of.
    StopColorChange();
}

void Brick::StopColorChange()
{
    if (m_colorChangeRunning) {
        StopSequence(m_colorChange);
        m_colorChangeRunning = false;
        ShowMaterial(GetBrickMaterialTemplate());
    }
    // Done even when no change is running, so callers can rely on the visual being at rest
    // afterwards.
    Transform& visual = GetRendererTransform();
    // A child rests at scale 1 within the brick; a childless brick rests at its configured scale.
    visual.SetLocalScale(&visual == &transform() ? GetDefaultScaleVector() : glm::vec3(1.0f));
    visual.SetLocalRotation(m_restRotation);
}

void Brick::ReturnPooledMaterial()
{
    if (m_pooledMaterial) {
        if (PoolManager* pools = PoolsForReturn()) {
            pools->ReturnInstance(*m_pooledMaterial);
        }
    }
    // Forgotten even when the pools are gone, so a second call does nothing and the material is
    // not returned twice.
    m_pooledMaterial = nullptr;
}

} // namespace kelvane
