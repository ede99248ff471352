#pragma once
#include <vector>

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "platform/objects/Ref.h"
#include "platform/objects/Sequence.h"
#include "ui/MenuAnimationPreset.h"

namespace kelvane {

class GameObject;
class LensFlare;
class SpriteRenderer;
class TextRenderer;
class Transform;

// Timed sequences that fade, move, scale or pose one thing; the caller runs them on one of its own
// components (StartSequence), so they stop with it. Every sequence sets its start value and waits a
// frame, then each frame applies from + (to - from) * t with t = elapsed / duration (game time), then
// applies the end value exactly and waits one more frame. A target destroyed on the way is left alone.
class AnimationTools {
public:
    // Darkens (brightness < 0: r, g, b times 1 + brightness) or lightens (each channel moves that
    // fraction of the way to 1). Alpha is kept.
    static void ApplyColorBrightness(glm::vec4& color, float brightness);

    // From the current alpha (brightness) to `to`.
    static Sequence Fade(SpriteRenderer& renderer, float to, float duration);
    static Sequence Fade(TextRenderer& text, float to, float duration);
    static Sequence Fade(LensFlare& flare, float to, float duration);
    static Sequence Fade(TextRenderer& text, float from, float to, float duration);
    static Sequence Fade(SpriteRenderer& renderer, float from, float to, float duration);
    static Sequence Fade(LensFlare& flare, float from, float to, float duration);
    // Several at once, each keeping its own colour channels.
    static Sequence Fade(float from, float to, float duration, const std::vector<TextRenderer*>& texts);
    static Sequence Fade(float from, float to, float duration, const std::vector<SpriteRenderer*>& renderers);

    // World position when `worldPosition`, else local.
    static Sequence MoveTransform(float duration, Transform& item, glm::vec3 from, glm::vec3 to, bool worldPosition);
    static Sequence ScaleTransform(float duration, Transform& item, glm::vec3 fromScale, glm::vec3 toScale);
    // From the preset's pose to the item's current local pose, over the preset's duration (through the
    // sub-animation's pose for a dual preset). The preset is prepared first if it was not.
    static Sequence AnimateTransform(Transform& item, MenuAnimationPresetDual& preset);
    static Sequence AnimateTransform(Transform& item, MenuAnimationPreset& preset);

private:
    static Sequence FadeAlphas(std::vector<Ref<SpriteRenderer>> sprites, std::vector<Ref<TextRenderer>> texts,
                               float from, float to, float duration);
    static Sequence FadeFlare(Ref<LensFlare> flare, float from, float to, float duration);
    static Sequence Pose(Ref<GameObject> item, MenuPose from, MenuPose via, bool through, float startT, float duration);
};

} // namespace kelvane
