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
    // The same size on every text each frame.
    static Sequence LerpFontSize(float from, float to, float duration, std::vector<Ref<TextRenderer>> texts);
    // The alpha only; the colour channels stay as they were when the tween began.
    static Sequence LerpFontAlpha(Ref<TextRenderer> text, float from, float to, float duration);
    // Moves (only the axes that change), resizes from sizeBeginT and fades from alphaBeginT.
    static Sequence LerpScorePopupText(Ref<TextRenderer> text, Flight flight);
    // The same, turning from the start rotation to `toRotation` on the way.
    static Sequence LerpComboMessageText(Ref<TextRenderer> text, Flight flight, glm::quat toRotation);

private:
    static Sequence Fly(Ref<TextRenderer> text, Flight flight, bool rotate, glm::quat toRotation);
};

} // namespace kelvane
