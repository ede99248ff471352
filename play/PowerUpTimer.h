#pragma once
#include <string>

#include <glm/vec4.hpp>

#include "platform/objects/Component.h"
#include "platform/objects/Ref.h"
#include "play/PowerUp.h"

namespace kelvane {

class SpriteRenderer;

// One timer icon of a timed or counted power-up: the fireball and the energy ball count down seconds,
// the magnet counts catches and the laser counts shots. The fill shows how much is used up through its
// cutoff, 0 at the start and 1 when nothing is left. The power-up controller owns and arranges them.
class PowerUpTimer : public Cloneable<PowerUpTimer> {
public:
    static constexpr const char* ATTRIBUTE_COLOR = "_Color";
    static constexpr const char* ATTRIBUTE_CUTOFF = "_Cutoff";

    // What a type's timer looks like.
    struct Configuration {
        PowerUp::Type type = PowerUp::Type::NONE;
        std::string sprite; // name of the icon child shown for the type
        glm::vec4 color{1.0f}; // fill colour
    };

    // ---- configuration ----
    Ref<GameObject> icons;    // one child per icon; the configured one is shown
    Ref<GameObject> timeLeft; // the fill: its SpriteRenderer takes the colour, its x-scale the part left
    float timeLeftWidth = 1.0f; // world units of a full fill
    // False for a timer without an icon of its own (no container): it counts on another object, which it
    // never shows or hides.
    bool ownsObject = true;

    void RemapReferences(const CloneMap& map) override;
    void Update() override;

    // Starts showing `configuration` (null: no icon, still counts) over `duration` seconds or uses.
    void Execute(const Configuration* configuration, PowerUp::Type type, float duration);
    void Reset(float duration);
    void Reset();
    // A new count for a counted timer; at 0 or below it runs out.
    void UpdateAmmo(int value);
    // The countdown stands still; the icon stays.
    void Freeze();
    // Hidden without running out.
    void Stop();
    bool IsRunning() const;
    PowerUp::Type GetPowerUpType() const { return m_type; }
    bool IsCounted() const { return m_type == PowerUp::Type::MAGNET_PADDLE || m_type == PowerUp::Type::LASER_PADDLE; }
    // 0 at the start, 1 when used up.
    float cutoff() const { return m_cutoff; }
    int currentAmmo() const { return m_currentAmmo; }
    float elapsed() const { return m_elapsed; }

private:
    void SetCutoff(float value);
    void RunOut();
    bool EffectInUse() const;

    PowerUp::Type m_type = PowerUp::Type::NONE;
    float m_duration = 0.0f; // seconds, or the starting count
    int m_currentAmmo = 0;
    bool m_countingDown = false;
    float m_elapsed = 0.0f; // seconds of game time
    float m_cutoff = 0.0f;
};

} // namespace kelvane
