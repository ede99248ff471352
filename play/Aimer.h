#pragma once
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "platform/objects/Component.h"
#include "play/AimerSwing.h"

namespace kelvane {

class LineRenderer;

// The swinging pointer above a ball resting on the paddle. Its object turns about the viewing axis; the
// line drawn from the ball to the pointer grows, swings and scrolls its texture. Its direction is where
// the ball goes when launched.
class Aimer : public Cloneable<Aimer> {
public:
    AimerSwing::Settings settings;
    // Where the line starts along the aimer (world units from the ball's centre): just outside the ball.
    float lineStart = 0.25f;
    // Width over height of the line's texture: one repeat takes the line's end width times this, so the
    // texture keeps its shape on the line.
    glm::vec2 textureAspectRatio{1.0f, 1.0f};
    Transform* pointer = nullptr; // the tip, the aimer's first child

    void RemapReferences(const CloneMap& map) override;
    void Awake() override;
    void Update() override;

    // Shows the aimer; with another visible aimer it aims exactly like it, else it grows afresh.
    void Show(const Aimer* activeAimer);
    void Hide();
    void Reset(bool playAnimation);
    bool IsVisible() const;
    glm::vec3 GetDirection() const { return m_swing.Direction(); }
    const AimerSwing& swing() const { return m_swing; }
    AimerSwing& swing() { return m_swing; }

private:
    // The swing's angle, length and texture offset onto the object, its tip and its line.
    void ApplyPose();

    AimerSwing m_swing;
    LineRenderer* m_line = nullptr;
    bool m_isAwake = false;
};

} // namespace kelvane
