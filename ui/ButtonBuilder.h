#pragma once
#include <string>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

namespace kelvane {

class ButtonHandler;
class MultilanguageString;
class Transform;
class Scene;

// How a built button looks: a rounded body in `color` with a soft shadow, a darker lower half, a shine
// along the top, a light rim and an optional glow in its own colour, and a caption in distance-field
// text with a white-to-tint gradient and a dark outline. Pressed, it darkens, shrinks a little and sinks.
struct ButtonStyle {
    std::string id;           // the button's stable name ("Play", "Retry")
    std::string caption;      // the text shown (with a Spanish caption: the English one)
    std::string spanishCaption; // when set, the caption follows the language (a MultilanguageField)
    bool keepFitted = false;  // a caption that code changes keeps itself fitted (CaptionFit; implied by the above)
    glm::vec2 size{3.6f, 1.1f}; // world units
    glm::vec4 color{0.16f, 0.55f, 0.95f, 1.0f};
    glm::vec4 captionTint{0.80f, 0.92f, 1.0f, 1.0f}; // the caption's lower colour (its top is white)
    float fontSize = 0.5f;    // em height, world units; smaller when the caption would not fit
    bool wrapCaption = false; // a caption too wide for one line takes more lines before it is made smaller
    bool glow = true;         // a soft halo in the button's colour
    float pressedBrightness = -0.28f; // ApplyColorBrightness of the body while pressed
    float pressedScale = 0.94f;
    float pressedSink = 0.05f; // world units down while pressed
    std::string sortingLayer = "Default";
    int sortingOrder = 0;     // the body's; decorations sit a few orders around it
    int layer = -1;           // object layer (the UI layer of the menu's camera); -1 keeps the parent's
};

// Builds buttons from code, as every menu of the game makes them.
class ButtonBuilder {
public:
    // Sorting orders of the parts relative to the body.
    static constexpr int GLOW_ORDER = -3;
    static constexpr int SHADOW_ORDER = -2;
    static constexpr int SHADE_ORDER = 1;
    static constexpr int SHINE_ORDER = 2;
    static constexpr int RIM_ORDER = 3;
    static constexpr int HIGHLIGHT_ORDER = 4;
    static constexpr int CAPTION_ORDER = 5;
    // The gamepad highlight's ring (its halo takes DECORATION_ALPHA).
    static constexpr glm::vec4 HIGHLIGHT_COLOR{1.0f, 0.9f, 0.35f, 1.0f};
    // The one alpha every decoration uses, so a menu's default fades spend one alpha list on them.
    static constexpr float DECORATION_ALPHA = 0.4f;

    // A button object named after the id at `position` (local to `parent`, or world without one).
    static ButtonHandler& Build(Scene& scene, Transform* parent, const glm::vec3& position, const ButtonStyle& style);
    // The same with a caption that follows the language (the style's captions are replaced): re-texted on
    // a language change, each language's caption fitted to the body on its own (CaptionFit).
    static ButtonHandler& BuildBilingual(Scene& scene, Transform* parent, const glm::vec3& position, ButtonStyle style,
                                         const MultilanguageString& caption);
};

} // namespace kelvane
