#pragma once
#include <optional>

#include "core/BrickConfiguration.h"
#include "platform/Component.h"

namespace kelvane {

// A brick of the grid: its configuration, lives and the flags the game manager keeps count by. The
// kinds of brick (3D, explosive, neon) extend it with their looks, hits and destruction.
class Brick : public Cloneable<Brick> {
public:
    static constexpr const char* TAG = "Brick";
    static constexpr int SCORE_POINTS_PER_LIFE = 10;

    // Once, by the spawner: the configuration, the spawn scale and the rotation in degrees.
    virtual void Configure(const BrickConfiguration& configuration, float scale, float rotation);

    // Destruction has begun; from then on hits have no effect.
    bool IsBeingDestroyed() const { return m_destroyCalled; }
    bool isBreakable() const { return m_isBreakable; }
    bool isInvisible() const { return m_invisible; }
    // Unbreakable with more than one colour: pressed down to its last colour, then detonated.
    bool IsSwitch() const { return !m_isBreakable && m_initialHealthPoints > 1; }
    virtual bool IsExplosive() const { return false; }
    int GetHealthPoints() const { return m_healthPoints; }
    int GetInitialHealthPoints() const { return m_initialHealthPoints; }
    // 10 per life at spawn.
    int GetBaseScorePoints() const { return m_scorePoints; }
    float GetDefaultScale() const { return m_defaultScale; }
    const std::optional<BrickConfiguration>& GetConfiguration() const { return m_configuration; }

    // Off while an energy ball is out: balls pass through and destroy on the first touch.
    virtual void EnableCollision(bool value) { m_collisionEnabled = value; }
    bool isCollisionEnabled() const { return m_collisionEnabled; }

protected:
    void BeginDestruction() { m_destroyCalled = true; }

    std::optional<BrickConfiguration> m_configuration;
    bool m_isBreakable = true;
    bool m_invisible = false;
    bool m_destroyCalled = false;
    bool m_collisionEnabled = true;
    int m_healthPoints = 0;
    int m_initialHealthPoints = 0;
    int m_scorePoints = 0;
    float m_defaultScale = 1.0f;
    float m_rotation = 0.0f;
};

} // namespace kelvane
