#pragma once
#include "platform/Component.h"

namespace kelvane {

// A particle effect on a game object. Play, stop and "is alive" here are what pools rely on; emission,
// simulation and drawing belong to the renderer's particle module.
class ParticleSystem : public Cloneable<ParticleSystem> {
public:
    enum class StopBehavior : int { StopEmitting = 0, StopEmittingAndClear = 1 };

    // Seconds of emission per cycle, and the longest a particle lives (seconds of game time).
    float duration = 1.0f;
    float maxLifetime = 1.0f;
    bool loop = false;
    bool playOnAwake = false;

    void Play(bool withChildren = true);
    void Stop(bool withChildren = true, StopBehavior behavior = StopBehavior::StopEmitting);
    void Clear(bool withChildren = true);
    bool isPlaying() const { return m_emitting; }
    // Emitting, or still showing particles; withChildren asks the same of child systems.
    bool IsAlive(bool withChildren = true) const;

    void OnEnable() override;
    void Update() override;

private:
    template <class F>
    void ForEach(bool withChildren, F&& call);

    float m_age = 0.0f; // seconds since Play
    bool m_emitting = false;
    bool m_hasParticles = false;
};

} // namespace kelvane
