#pragma once
#include <string>
#include <vector>

#include <glm/vec3.hpp>

#include "foundation/GamepadProfile.h"

namespace kelvane {

class GameObject;
class Scene;
class Transform;

// A row of gamepad hints under a menu: a button glyph that follows the pad's profile (GamepadButtonSprite:
// A B X Y letters on an Xbox pad, cross circle square triangle on a PlayStation one) and what the button
// does there. The row shows only while a gamepad is connected (GamepadStateVisibilityToggle).
class GamepadHints {
public:
    struct Hint {
        GamepadProfile::Button button = GamepadProfile::Button::A; // A, B, X or Y
        std::string textKey;                                        // a bilingual text ("GamepadHints.select")
    };
    static constexpr float GLYPH_GAP = 0.18f;  // world units between a glyph and its caption
    static constexpr float HINT_GAP = 0.6f;    // world units between two hints
    static constexpr float GLYPH_SIZE = 0.62f; // world units
    static constexpr float TEXT_POINTS = 11.0f;

    // The row's object (`name`, centred on `position` under `parent`), drawn on `sortingLayer` from
    // `order` up; its "Hints" child is what comes and goes with the pad. Objects take the parent's layer.
    static GameObject& Build(Scene& scene, Transform& parent, const std::string& name, glm::vec3 position,
                             const std::vector<Hint>& hints, const std::string& sortingLayer, int order);
    // The glyph shapes of a face button: the Xbox letter and the PlayStation symbol.
    static const char* XboxGlyph(GamepadProfile::Button button);
    static const char* PlaystationGlyph(GamepadProfile::Button button);
};

} // namespace kelvane
