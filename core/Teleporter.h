#pragma once
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "platform/objects/Component.h"
#include "platform/objects/Ref.h"
#include "platform/objects/Sequence.h"

namespace kelvane {

class LineRenderer;
class SpriteRenderer;
class TemplateLibrary;
class Transform;

// A trigger placed from the level's grid that moves a ball entering it to a destination offset. The
// ball that arrives in a teleporter at the destination is not sent back, and a teleporter does nothing
// while its busy animation (0.125 s in, 0.25 s out) runs. Drawn as a ring in its own colour, with a
// flowing dotted line to a small exit ring of the same colour, so a player sees which ends are linked.
//
// Template layout: the object (tag "Teleporter") carries the trigger collider; its child "Look" is what
// the animation squeezes, never the collider.
class Teleporter : public Cloneable<Teleporter> {
public:
    static constexpr int PARTICLES_POOL_SIZE = 5;
    static constexpr const char* TAG = "Teleporter";
    static constexpr const char* TEMPLATE = "Teleporter";
    static constexpr const char* PARTICLES_TEMPLATE = "TeleportParticles";
    static constexpr float BALL_PROPORTION_DIRECTION_CHANGE = 0.1f;
    static constexpr float BALL_PROPORTION_DIRECTION_CHANGE_STUCK = 1.0f;
    static constexpr float ANIMATION_DURATION_IN = 0.125f;  // seconds of game time
    static constexpr float ANIMATION_DURATION_OUT = 0.25f;  // seconds of game time
    // The look's scale at the height of the busy animation (times its rest scale).
    static constexpr glm::vec3 ANIMATION_TO_SCALE{0.55f, 0.55f, 0.01f};
    static constexpr float TRIGGER_SIZE = 0.5f; // world units across, at scale 1

    // What a teleporter needs of the ball it moves (the ball implements it).
    class Traveller {
    public:
        virtual ~Traveller() = default;
        virtual float Radius() const = 0;       // world units
        virtual float Scale() const = 0;        // 1 at the ball's normal size
        virtual bool IsStuck() const = 0;
        virtual void MoveTo(const glm::vec3& position) = 0;
        virtual void ChangeDirection(float maxChange) = 0;
    };

    // ---- configuration ----
    Ref<GameObject> teleportParticlesTemplate;
    Ref<GameObject> look;          // the drawn child
    Ref<LineRenderer> link;        // from here to the exit
    Ref<GameObject> exitMarker;    // drawn at the destination
    glm::vec4 color{0.45f, 0.85f, 1.0f, 1.0f};

    void RemapReferences(const CloneMap& map) override;
    void Awake() override;

    // The layout, once: where a ball goes (world units from here) and the colour of this pair of ends.
    void SetDestinationOffset(const glm::vec2& offset);
    void SetColor(const glm::vec4& value);
    const glm::vec2& destinationOffset() const { return m_destinationOffset; }
    glm::vec3 Destination() const;
    Transform& GetTransform() const { return transform(); }
    // The next ball to enter passes through (it has just arrived here).
    void IgnoreNextTrigger() { m_ignoreNextTrigger = true; }
    bool ignoresNextTrigger() const { return m_ignoreNextTrigger; }
    bool IsAnimating() const { return static_cast<bool>(m_animation); }

    // Called by a ball entering the trigger; true when the ball was moved.
    bool Teleport(Traveller& ball);

    // Registers the teleporter and its particles with the templates (once per run).
    static void Register(TemplateLibrary& templates);
    // A colour of the palette teleporter ends are told apart by.
    static glm::vec4 PaletteColor(int index);

private:
    static Sequence Animate(Ref<Teleporter> self, glm::vec3 from);

    glm::vec2 m_destinationOffset{0.0f};
    bool m_ignoreNextTrigger = false;
    glm::vec3 m_defaultScale{1.0f};
    SequenceHandle m_animation;
};

} // namespace kelvane
