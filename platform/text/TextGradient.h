#pragma once
#include <glm/vec4.hpp>

namespace kelvane {

// Colours of the four corners of every character of a text (each glyph is shaded from its top to its
// bottom and left to right), multiplied by the text's colour.
struct VertexGradient {
    glm::vec4 topLeft{1.0f};
    glm::vec4 topRight{1.0f};
    glm::vec4 bottomLeft{1.0f};
    glm::vec4 bottomRight{1.0f};

    static VertexGradient Vertical(const glm::vec4& top, const glm::vec4& bottom) { return {top, top, bottom, bottom}; }
};

// A named gradient shared by many texts (a difficulty's title colours, a button's pressed look): texts
// hold it by shared pointer, so changing the preset recolours them all on their next draw.
struct TextGradientPreset {
    VertexGradient colorGradient;
};

} // namespace kelvane
