#pragma once
#include <glm/vec2.hpp>

#include "platform/objects/Component.h"

namespace kelvane {

class TextRenderer;

// Keeps a caption within its room: at its own size when its text fits, smaller only as far as a longer
// text needs. Fitted again whenever it is enabled and whenever the language changes, so each language's
// caption is as large as it can be (an English caption is not shrunk for a longer Spanish one).
class CaptionFit : public Cloneable<CaptionFit> {
public:
    float fontSize = 0.5f; // the caption's size when its text fits
    glm::vec2 room{0.0f};  // the width (and, for a wrapped caption, height) the text may take, local units

    // Sizes the object's text for what it shows now.
    void Fit();
    // Sizes `caption` for what it shows now: `fontSize`, or smaller as far as `room` needs.
    static void Fit(TextRenderer& caption, float fontSize, glm::vec2 room);
    // For a caption built to some style, then changed: its size scaled by `factor`, or its width (text
    // box and room) narrowed to `width`, and fitted again; kept by its CaptionFit when it has one.
    static void Scale(TextRenderer& caption, float factor);
    static void Narrow(TextRenderer& caption, float width);

    void OnEnable() override;
    void OnDisable() override;
};

} // namespace kelvane
