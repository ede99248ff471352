#pragma once
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "platform/objects/Ref.h"
#include "platform/objects/Sequence.h"

namespace kelvane {

class TextRenderer;

// The tweens of floating texts, combo numbers and messages, and the menus that count values up. Each
// advances once per frame by the game-time step (so it stands still while the game is paused) and ends by
// setting its exact end value, then waits one last frame. A text destroyed mid-tween ends it.
//
// Await one in two statements, the tween made first: `Sequence step = TextTweens::...(text, ...);` then
// `co_await std::move(step);`. g++ 12 destroys the temporaries of a co_await expression twice when the
// awaiting sequence resumes (a by-value handle argument is one), which frees a text's alive token under it.
class TextTweens {
public:
    // Where a popup flies and how it shrinks and fades on the way.
    struct Flight {
        glm::vec3 toPosition{0.0f};
        float toAlpha = 0.0f;
        float alphaBeginT = 0.8f; // fraction of the flight after which the fade starts
        float sizeBeginT = 0.8f;  // fraction of the flight after which the size change starts
        float startFontSizeMultiplier = 0.5f;
        float endFontSizeMultiplier = 1.0f;
        float duration = 1.0f;    // seconds of game time
        bool isOffset = true;     // toPosition is added to the start position
    };

    static Sequence LerpFontSize(Ref<TextRenderer> text, float from, float to, float duration);
    // The same size on every text of `texts` (any list of Ref<TextRenderer>; a std::array keeps it off the
    // heap) each frame.
    template <class Texts>
    static Sequence LerpFontSize(float from, float to, float duration, Texts texts)
    {
        float elapsed = 0.0f;
        while (elapsed < duration) {
            SetFontSize(texts, from + (to - from) * (elapsed / duration));
            elapsed += FrameStep();
            co_await NextFrame();
        }
        SetFontSize(texts, to);
        co_await NextFrame();
    }
    // The alpha only; the colour channels stay as they were when the tween began.
    static Sequence LerpFontAlpha(Ref<TextRenderer> text, float from, float to, float duration);
    // Moves (only the axes that change), resizes from sizeBeginT and fades from alphaBeginT.
    static Sequence LerpScorePopupText(Ref<TextRenderer> text, Flight flight);
    // The same, turning from the start rotation to `toRotation` on the way.
    static Sequence LerpComboMessageText(Ref<TextRenderer> text, Flight flight, glm::quat toRotation);

private:
    template <class Texts>
    static void SetFontSize(const Texts& texts, float size)
    {
        for (const Ref<TextRenderer>& text : texts) {
            if (TextRenderer* t = text.get()) {
                SetFontSize(*t, size);
            }
        }
    }
    static void SetFontSize(TextRenderer& text, float size);
    static float FrameStep();
    static Sequence Fly(Ref<TextRenderer> text, Flight flight, bool rotate, glm::quat toRotation);
};

} // namespace kelvane
