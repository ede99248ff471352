#pragma once
#include <optional>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "progress/BrickConfiguration.h"
#include "core/BrickHitRules.h"
#include "core/BrickWorld.h"
#include "platform/objects/Component.h"
#include "platform/render/Material.h"
#include "platform/objects/Ref.h"
#include "platform/objects/Sequence.h"

namespace kelvane {

class Ball;
class BoxCollider;
class BrickColorConfiguration;
class GameObject;
class Renderer;
class Rigidbody;

// One brick of the grid: it takes hits from balls and laser beams, loses lives (changing colour with a
// short swell-and-turn), may be invisible until hit, unbreakable or a switch, and when destroyed releases
// power-ups and coins, adds score and may explode. It keeps the configuration, lives and flags the game
// manager counts by. The kinds (3D, explosive, neon) differ in their materials and in what they leave
// behind; this base draws nothing special and is what tests and the game manager's registry use.
//
// The rules of a hit are BrickHitRules; this component applies them to itself and to the play session
// through ServiceSlot<BrickWorld>.
//
// Template layout: the object carries the tag "Brick", a BoxCollider (and, for a moving brick, a
// Rigidbody); its first child, when there is one, is the drawn mesh, which the colour change animates.
class Brick : public Cloneable<Brick> {
public:
    static constexpr const char* TAG = "Brick";
    static constexpr int SCORE_POINTS_PER_LIFE = 10;
    // Explosion radius = this x the larger of the brick's drawn width and height.
    static constexpr float EXPLOSION_RADIUS_FACTOR = 0.6f;
    static constexpr int POWER_UP_NONE = -1;
    static constexpr int IMMUNE_HIT_PARTICLES_POOL_SIZE = 25;
    static constexpr int INVISIBLE_HIT_PARTICLES_POOL_SIZE = 10;
    static constexpr int FIREBALL_HIT_PARTICLES_POOL_SIZE = 10;
    static constexpr int EXTRA_LIVES_MATERIAL_POOL_SIZE = 10;
    // Hit particles are drawn this far in front of the play plane (world units, towards the camera).
    static constexpr float PARTICLES_DEPTH = -1.0f;

    using ColliderSide = kelvane::ColliderSidePrecise;

    // Scene data: particles for destruction, for a hit that does no harm, for revealing an invisible brick.
    Ref<GameObject> destroyParticlesTemplate;
    Ref<GameObject> immuneHitParticlesTemplate;
    Ref<GameObject> invisibleHitParticlesTemplate;
    bool isColorPalleteItem = false; // no brick behaviour depends on it

    // Where a kind's materials come from, one source for each of the four material operations below.
    // A kind names its own when it is made (BrickExplosive, BrickNeon); the plain brick's is the default.
    struct MaterialsDef {
        enum class Source : int {
            None = 0,      // the kind has none
            Plain = 1,     // the colour's brick or see-through material; the base brick or always-on-top one
            Explosive = 2, // the colour's explosive material; the base explosive material
            Missing = 3,   // never to be asked of the kind: logs "[<kind>.<operation>] Not implemented", gives none
        };
        const char* kind = "Brick";      // the kind's name in the log
        Source brick = Source::Plain;    // GetBrickMaterialTemplate
        Source alpha = Source::Plain;    // GetAlphaBrickMaterialTemplate
        Source original = Source::Plain; // GetOriginalBrickMaterial
        Source overlay = Source::Plain;  // GetOriginalBrickMaterial_ZTestAlways
    };

    Brick() = default;
    explicit Brick(const MaterialsDef& materials) : m_materials(materials) {}
    Brick(const Brick& other);
    void RemapReferences(const CloneMap& map) override;

    void Awake() override;
    void OnDisable() override;

    // Once, by the spawner: the configuration, the spawn scale and the rotation in degrees.
    virtual void Configure(const BrickConfiguration& configuration, float scale, float rotation);

    // A ball touched the brick at contactPoint (balls call this on contact and on trigger entry); with ball
    // null it was a laser beam. How the ball counts (fire, giant, stuck) is asked of ServiceSlot<BrickBalls>.
    void OnHit(Ball* ball, const glm::vec3& contactPoint, bool isLaserBeam);
    // The same with the ball already described (null for a laser beam): what OnHit(Ball*) leads to.
    void OnHit(const BrickHitBall* ball, const glm::vec3& contactPoint, bool isLaserBeam, Ball* source = nullptr);
    // An explosion or a switch detonation reached the brick: it goes, whatever its lives.
    void OnHitByExplosion(const glm::vec3& position, ExplosionHit explosionHit);
    void SetPowerUpToSpawn(int type) { m_powerUpToSpawn = type; }
    // The cell of the level's grid the brick was spawned from (-1 until the spawner sets it).
    void SetGridCell(int row, int column)
    {
        m_gridRow = row;
        m_gridColumn = column;
    }
    int gridRow() const { return m_gridRow; }
    int gridColumn() const { return m_gridColumn; }
    // A resumed level: the brick comes back with the lives it had left (1 to its lives at spawn; its
    // colour and a switch's state follow) and seen, if it had been revealed.
    void RestoreLives(int health, bool invisible);
    int powerUpToSpawn() const { return m_powerUpToSpawn; }
    // Off while an energy ball is out: the collider becomes a trigger, balls pass through and destroy the
    // brick on the first touch.
    virtual void EnableCollision(bool value);
    bool isCollisionEnabled() const { return m_lives.collisionsEnabled; }

    // Destruction has begun; from then on hits have no effect.
    bool IsBeingDestroyed() const { return m_lives.destroyCalled; }
    bool isBreakable() const { return m_lives.breakable; }
    bool isInvisible() const { return m_lives.invisible; }
    void SetInvisible(bool invisible);
    // Unbreakable with more than one colour: pressed down to its last colour, then detonated.
    bool IsSwitch() const { return m_lives.IsSwitch(); }
    bool IsSwitchActivated() const { return m_lives.IsSwitchActivated(); }
    virtual bool IsExplosive() const { return false; }
    bool IsImmuneToExplosions() const { return false; }
    // A moving brick: its template has a rigid body and the mesh as first child.
    bool IsDynamic() const { return m_rigidBody != nullptr; }
    bool isVertical() const { return m_rotation == 90.0f; }
    bool isHorizontal() const { return m_rotation == 0.0f; }
    bool isCurrentRotationVertical() const;
    bool isCurrentRotationHorizontal() const;
    int GetHealthPoints() const { return m_lives.health; }
    int GetInitialHealthPoints() const { return m_lives.initialHealth; }
    int GetColorIndex() const { return m_lives.ColorIndex(); }
    // 10 per life at spawn.
    int GetBaseScorePoints() const { return m_scorePoints; }
    // Base points x the speed rate x the combo when it is 2 or more.
    int GetScorePoints() const;
    float GetDefaultScale() const { return m_defaultScale; }
    glm::vec3 GetDefaultScaleVector() const { return glm::vec3(m_defaultScale); }
    const std::optional<BrickConfiguration>& GetConfiguration() const { return m_configuration; }
    // The colour of the current life, or null before Configure.
    BrickColorConfiguration* GetColorConfiguration() const;
    BoxCollider* GetCollider() const { return m_collider; }
    Rigidbody* GetRigidbody() const { return m_rigidBody; }
    Transform& GetTransform() const { return transform(); }
    // The transform the colour change swells and turns: the visual child (the mesh) when there is one,
    // else the brick's own. The collider stays on the brick's own object and never moves with it.
    Transform& GetRendererTransform() const;
    // What draws the brick: the renderer of the visual child, else the brick's own; null for a kind that
    // draws with particles only.
    Renderer* GetRenderer() const { return m_renderer; }

    // ---- the look ----
    // The material the brick is drawn with now (the colour change's private copy while it runs), and
    // whether its renderer is on. The renderer of the visual child shows exactly this.
    const Material* shownMaterial() const { return m_shownMaterial; }
    bool isRendererEnabled() const { return m_rendererEnabled; }
    bool HasAlphaMaterial() const { return m_hasAlphaMaterial; }
    // Shows the see-through material of a shown invisible brick; false while a colour change runs or
    // when the kind has none.
    bool ChangeToAlphaMaterial();
    bool IsColorChangeRunning() const { return m_colorChangeRunning; }
    // The private copy shown during a colour change, or null.
    const Material* pooledMaterial() const { return m_pooledMaterial; }

    // The kind's material of a colour, its see-through material (null when it has none) and the base
    // material the colour's materials are copies of.
    virtual Material* GetBrickMaterialTemplate(BrickColorConfiguration& color) const;
    virtual Material* GetAlphaBrickMaterialTemplate(BrickColorConfiguration& color) const;
    virtual const Material* GetOriginalBrickMaterial() const;
    // The always-on-top base material a colour change copies; null (logged by the kind) when it has none.
    virtual const Material* GetOriginalBrickMaterial_ZTestAlways() const;
    Material* GetBrickMaterialTemplate() const;
    Material* GetAlphaBrickMaterialTemplate() const;

    // ---- level start, on the templates ----
    virtual int GetDestroyParticlePoolAllocationSize() const { return 30; }
    virtual void CreatePools();
    // Copies of the colour-change material for multi-life bricks.
    virtual void CreateMaterialPoolForExtraLives() const;
    std::vector<GameObject*> GetParticleTemplatesToPreload() const;

protected:
    // What destruction leaves on screen; the base brick sets off explosions, asks for a switch
    // detonation, then shows its destroy particles.
    virtual void OnDestroyed(const glm::vec3& contactPoint, const BrickHitBall* ball, ExplosionHit explosionHit);
    virtual void GenerateDestroyParticles(const BrickHitBall* ball);
    virtual void GenerateInvisibleHitParticles(const glm::vec3& contactPoint);
    virtual void GenerateImmuneHitParticles(const glm::vec3& contactPoint);
    void GenerateLaserHitParticles(const glm::vec3& contactPoint);
    virtual void SetScale(float scale);
    // Whether the kind has the always-on-top material at all; asked before it, so a kind without one
    // stays quiet and keeps its own material through the colour change.
    virtual bool HasOverlayMaterial() const { return m_materials.overlay == MaterialsDef::Source::Plain; }
    // Whether the kind is drawn with a brick material at all (the neon brick glows instead).
    virtual bool HasBrickMaterial() const
    {
        return m_materials.brick != MaterialsDef::Source::None && m_materials.brick != MaterialsDef::Source::Missing;
    }
    // Size of the drawn brick in world units, for the explosion radius.
    glm::vec3 DrawnSize() const;
    // A pooled copy of a particle template at `position`, started in the current colour's particle
    // colour; null when there is no template or pool.
    GameObject* SpawnPooledParticles(const GameObject* particleTemplate, const glm::vec3& position,
                                     const glm::vec3* scale, bool colored);
    glm::vec4 ParticleColor() const;
    // The one place the brick's renderer is told what to draw.
    void ShowMaterial(const Material* material);
    void SetRendererEnabled(bool enabled);

    BrickLives m_lives;
    std::optional<BrickConfiguration> m_configuration;
    float m_defaultScale = 1.0f;
    float m_rotation = 0.0f; // degrees about the view axis, from the configuration
    int m_scorePoints = 0;
    int m_powerUpToSpawn = POWER_UP_NONE;
    int m_gridRow = -1;
    int m_gridColumn = -1;
    BoxCollider* m_collider = nullptr;
    Rigidbody* m_rigidBody = nullptr;
    Renderer* m_renderer = nullptr;
    bool m_hasAlphaMaterial = false;

    // Marks destruction begun without its effects (the game manager's registry tests use it).
    void BeginDestruction() { m_lives.destroyCalled = true; }

private:
    class HitEffects;
    void OnLoseHealth(int previousColorIndex, const glm::vec3& contactPoint);
    void StopColorChange();
    void ReturnPooledMaterial();
    Sequence ColorChange(glm::vec4 from, glm::vec4 to, glm::vec3 startAngles, glm::vec3 endAngles);
    void Destroy(const glm::vec3& contactPoint, const BrickHitBall* ball, bool hitByLaserBeam, ExplosionHit explosionHit);
    glm::vec4 BrickColor(int colorIndex) const;
    void CreateParticlePool(const GameObject* particleTemplate, int size) const;

    // The source the kind's materials come from; `operation` names the caller for the log.
    bool MaterialAvailable(MaterialsDef::Source source, const char* operation) const;

    MaterialsDef m_materials;
    SequenceHandle m_colorChange;
    bool m_colorChangeRunning = false;
    Material* m_pooledMaterial = nullptr;
    const Material* m_shownMaterial = nullptr;
    bool m_rendererEnabled = true;
    glm::quat m_restRotation{1.0f, 0.0f, 0.0f, 0.0f}; // of the renderer transform
};

} // namespace kelvane
