#pragma once
#include "platform/objects/Component.h"
#include "play/TrailRibbon.h"

namespace kelvane {

class MeshRenderer;

// A ribbon behind its object: the positions of the last fraction of a second, fading out. It works each
// frame after all movement (LateUpdate).
class TrailMesh : public Cloneable<TrailMesh> {
public:
    TrailRibbon::Settings settings;
    bool freezePositionZ = false;
    bool alwaysUp = false;

    TrailMesh() = default;
    TrailMesh(const TrailMesh& other) : Cloneable(other), settings(other.settings), freezePositionZ(other.freezePositionZ), alwaysUp(other.alwaysUp) {}

    void Awake() override;
    void OnEnable() override;
    void LateUpdate() override;

    // Seconds a section lives; balls shorten it as they speed up.
    float lifetime() const { return settings.lifetime; }
    void SetLifetime(float seconds);
    // Emitting: new sections follow the object. Stopped, the ribbon shrinks away.
    void Play()
    {
        m_playing = true;
        m_ribbon.SetEmitting(true);
    }
    void Stop()
    {
        m_playing = false;
        m_ribbon.SetEmitting(false);
    }
    bool isPlaying() const { return m_playing; }
    const TrailRibbon& ribbon() const { return m_ribbon; }

private:
    TrailRibbon m_ribbon;
    MeshRenderer* m_renderer = nullptr; // on the same object; draws the ribbon when there is one
    float m_defaultZ = 0.0f;
    bool m_playing = false;
};

} // namespace kelvane
