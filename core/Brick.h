#pragma once
#include <string>

#include <glm/vec3.hpp>

#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec4.hpp>

#include "core/BrickHitRules.h"
#include "core/BrickWorld.h"
#include "platform/Component.h"
#include "platform/Material.h"
#include "platform/Ref.h"
#include "platform/Sequence.h"

namespace kelvane {

class GameObject;

// One brick of the grid: it takes hits from balls and laser beams, loses lives, may be invisible until
// hit, unbreakable or a switch, and when destroyed releases power-ups and coins, adds score and may
// explode. The kinds (3D, explosive, neon) differ in their look and in what they leave behind.
//
// The rules of a hit are BrickHitRules; this component applies them to itself and to the play session
// through ServiceSlot<BrickWorld>.
class Brick : public Component {
public:
    static constexpr const char* TAG = "Brick";
    // Explosion radius = this x the larger of the brick's drawn width and height.
    static constexpr float EXPLOSION_RADIUS_FACTOR = 0.6f;
    static constexpr int POWER_UP_NONE = -1;
    static constexpr int BASE_POINTS_PER_LIFE = 10;
    // Percent chance of a coin burst at no upgrade.
    static constexpr float COIN_DROP_CHANCE = 25.0f;

    // What a brick is made of when spawned.
    struct Setup {
        int colors = 1; // one life per colour
        bool breakable = true;
        bool invisible = false;
        float rotation = 0.0f; // degrees about the view axis: 0 horizontal, 90 vertical
        std::vector<glm::vec4> brickColors; // one per life, full health first; white when missing
    };

    // Scene data: particles for destruction, for a hit that does no harm, for revealing an invisible brick.
    Ref<GameObject> destroyParticlesTemplate;
    Ref<GameObject> immuneHitParticlesTemplate;
    Ref<GameObject> invisibleHitParticlesTemplate;

    // Called once by the spawner.
    void Configure(const Setup& setup, float scale);
    // A ball (or, with ball null, a laser beam) touched the brick at contactPoint.
    void OnHit(const BrickHitBall* ball, const glm::vec3& contactPoint, bool isLaserBeam);
    // An explosion or a switch detonation reached the brick: it goes, whatever its lives.
    void OnHitByExplosion(const glm::vec3& position, ExplosionHit explosionHit);
    void SetPowerUpToSpawn(int type) { m_powerUpToSpawn = type; }
    int powerUpToSpawn() const { return m_powerUpToSpawn; }
    // An energy ball passes through bricks: they become triggers.
    void EnableCollision(bool value) { m_lives.collisionsEnabled = value; }
    bool isCollisionEnabled() const { return m_lives.collisionsEnabled; }

    bool isDestroyed() const { return m_lives.destroyCalled; }
    bool isBreakable() const { return m_lives.breakable; }
    bool isInvisible() const { return m_lives.invisible; }
    void SetInvisible(bool invisible);
    bool IsSwitch() const { return m_lives.IsSwitch(); }
    bool IsSwitchActivated() const { return m_lives.IsSwitchActivated(); }
    virtual bool IsExplosive() const { return false; }
    bool IsImmuneToExplosions() const { return false; }
    bool isVertical() const { return m_setup.rotation == 90.0f; }
    bool isHorizontal() const { return m_setup.rotation == 0.0f; }
    int GetHealthPoints() const { return m_lives.health; }
    int GetInitialHealthPoints() const { return m_lives.initialHealth; }
    int GetColorIndex() const { return m_lives.ColorIndex(); }
    int GetBaseScorePoints() const { return m_scorePoints; }
    // Base points x the speed rate x the combo when it is 2 or more.
    int GetScorePoints() const;
    float GetDefaultScale() const { return m_defaultScale; }
    glm::vec3 GetDefaultScaleVector() const { return glm::vec3(m_defaultScale); }

    virtual int GetDestroyParticlePoolAllocationSize() const { return 30; }

    // The transform the colour change swells and turns: the visual child (the mesh) when there is one,
    // else the brick's own. The collider stays on the brick's own object and never moves with it.
    Transform& GetRendererTransform() const;
    bool IsColorChangeRunning() const { return m_colorChangeRunning; }
    // The private copy shown during a colour change, or null.
    const Material* pooledMaterial() const { return m_pooledMaterial; }

    // Called on the templates at level start: copies of the colour-change material for multi-life bricks.
    void CreateMaterialPoolForExtraLives() const;
    static constexpr int EXTRA_LIVES_MATERIAL_POOL_SIZE = 10;

    void OnDisable() override;

protected:
    // What destruction leaves on screen; the base brick shows its destroy particles.
    virtual void OnDestroyed(const glm::vec3& contactPoint, const BrickHitBall* ball, ExplosionHit explosionHit);
    virtual void GenerateDestroyParticles(const BrickHitBall* ball);
    virtual void OnSetScale(float /*scale*/) {}
    // Size of the drawn brick in world units (x, y), for the explosion radius.
    virtual glm::vec3 DrawnSize() const;
    // The always-on-top base material a colour change copies; null for a kind that has none.
    virtual const Material* GetOriginalBrickMaterial_ZTestAlways() const { return nullptr; }
    // Whether the kind has that material at all; asked before it, so a kind without one stays quiet.
    virtual bool HasOverlayMaterial() const { return true; }
    glm::vec4 BrickColor(int colorIndex) const;

    Brick() = default;
    Brick(const Brick& other);

    BrickLives m_lives;
    Setup m_setup;
    float m_defaultScale = 1.0f;
    int m_scorePoints = 0;
    int m_powerUpToSpawn = POWER_UP_NONE;

private:
    class HitEffects;
    void OnLoseHealth(int previousColorIndex, const glm::vec3& contactPoint);
    void StopColorChange();
    void ReturnPooledMaterial();
    Sequence ColorChange(glm::vec4 from, glm::vec4 to, glm::vec3 startAngles, glm::vec3 endAngles);

    SequenceHandle m_colorChange;
    bool m_colorChangeRunning = false;
    Material* m_pooledMaterial = nullptr;
    glm::quat m_restRotation{1.0f, 0.0f, 0.0f, 0.0f}; // of the renderer transform
    void Destroy(const glm::vec3& contactPoint, const BrickHitBall* ball, bool hitByLaserBeam, ExplosionHit explosionHit);
};

} // namespace kelvane
