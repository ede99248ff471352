#pragma once
#include <memory>
#include <string>
#include <vector>

#include <glm/vec3.hpp>

#include "platform/objects/Component.h"
#include "platform/objects/Ref.h"
#include "platform/objects/Sequence.h"
#include "platform/text/TextGradient.h"
#include "play/PowerUpController.h"

namespace kelvane {

class TextRenderer;

// The caption of a caught power-up: its text pops up where it was caught, rises and fades, then goes
// back to its pool. Kept inside the screen's sides. A stand-in for the in-level floating texts, which take
// over PowerUpController::Captions when they exist.
class PickupCaption : public Cloneable<PickupCaption> {
public:
    static constexpr float DURATION = 1.2f;        // seconds of game time
    static constexpr float RISE = 1.3f;            // world units over the whole duration
    static constexpr float POP_DURATION = 0.15f;   // seconds: grows from POP_FROM_SCALE to full size
    static constexpr float POP_FROM_SCALE = 0.6f;
    static constexpr float FADE_FROM = 0.65f;      // fraction of the duration when fading starts
    static constexpr float SCREEN_MARGIN = 0.15f;  // world units kept free at each side

    void Awake() override;
    // Shows `text` at `position` with the gradient; returns to the pool by itself.
    void Show(const std::string& text, const glm::vec3& position, const std::shared_ptr<TextGradientPreset>& gradient);
    // Moves a caption that has just been shown up to `y` (world units) when it is lower.
    void RaiseTo(float y);
    // The drawn text's size at full scale (world units).
    glm::vec2 size() const;
    bool isShowing() const { return gameObject().activeInHierarchy(); }
    TextRenderer* text() const { return m_text; }

private:
    static Sequence Animate(Ref<PickupCaption> self, glm::vec3 start);
    // Where the caption is at fraction `t` of its show: risen, popped in, faded.
    void Pose(const glm::vec3& start, float t);
    void ReturnToPool();

    TextRenderer* m_text = nullptr;
    SequenceHandle m_animation;
    glm::vec3 m_start{0.0f};
};

// Shows pickup captions from the caption template's pool; plugged into PowerUpController::Captions by
// the play links.
// A caption shown while another is still up at the same place starts above it, so two quick catches
// never print over each other.
class PickupCaptions : public PowerUpController::Captions {
public:
    static constexpr int POOL_SIZE = 2;
    static constexpr float STACK_GAP = 0.1f; // world units between stacked captions
    void ShowPowerUpText(const MultilanguageString& text, const glm::vec3& position,
                         const std::shared_ptr<TextGradientPreset>& gradient) override;
    // The caption pool, and the font's glyph atlas that laying out the first caption would build.
    void Prepare() override;

private:
    std::vector<Ref<PickupCaption>> m_live;
};

} // namespace kelvane
