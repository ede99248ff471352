#pragma once
#include "platform/text/TextTarget.h"
#include <memory>
#include <string>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "platform/render/Renderer.h"
#include "platform/text/TextGradient.h"

namespace kelvane {

class Font;

// A text in its object's x/y plane, drawn with the run's distance-field font.
//
// Units: `fontSize` is the height of one em in local units; `characterSpacing` and the rich tags are in
// em. Rich text: "<size=1.5em>big</size>", "<size=80%>", "<cspace=0.1em>wide</cspace>"; '\n' breaks a
// line; '\t' moves to the next tab stop; with a rect width above 0 and `wordWrapping`, words that pass it move to the next line.
// Alignment places the block in the rect (a rect of 0 x 0 is the object's origin).
class TextRenderer : public Cloneable<TextRenderer, Renderer>, public TextTarget {
public:
    enum class Alignment : int {
        TopLeft = 0, Top = 1, TopRight = 2,
        Left = 3, Center = 4, Right = 5,
        BottomLeft = 6, Bottom = 7, BottomRight = 8,
    };

    // One laid-out character: its quad in local units and its glyph.
    struct GlyphQuad {
        glm::vec2 min{0.0f};
        glm::vec2 max{0.0f};
        glm::vec2 uvMin{0.0f};
        glm::vec2 uvMax{0.0f};
    };

    std::string text;
    float fontSize = 1.0f;
    glm::vec4 color{1.0f};
    Alignment alignment = Alignment::Center;
    float characterSpacing = 0.0f; // em added after every character
    float lineSpacing = 1.0f;      // multiple of the font's line height
    // A tab moves on to the next stop, every `tabSize` em from the line's start ("Level 1-3\t(Easy)").
    float tabSize = 4.0f;
    glm::vec2 rectSize{0.0f};      // local units
    bool wordWrapping = true;
    bool enableVertexGradient = false;
    VertexGradient colorGradient;
    // When set (and the gradient enabled), the preset's gradient is used instead of colorGradient.
    std::shared_ptr<TextGradientPreset> colorGradientPreset;
    // Outline of the letters, in em (0 for none), and its colour.
    float outlineWidth = 0.0f;
    glm::vec4 outlineColor{0.0f, 0.0f, 0.0f, 1.0f};

    TextRenderer() { ownMaterial.shader = "Text"; ownMaterial.transparent = true; }

    void SetText(const std::string& value) override { text.assign(value); }
    std::string GetText() const override { return text; }
    Transform& textTransform() override { return transform(); }
    // Lays the text out now instead of at the next draw, so bounds() reads the new text.
    void ForceMeshUpdate();
    // The quads of the last layout (laid out again first if anything changed).
    const std::vector<GlyphQuad>& quads() const;
    // The box of the drawn characters in local units (center, half size); zero for an empty text.
    glm::vec2 textCenter() const;
    glm::vec2 textSize() const;
    int lineCount() const;
    const VertexGradient& activeGradient() const;

    RendererKind kind() const override { return RendererKind::Text; }
    Bounds bounds() const override;

private:
    struct Layout {
        std::string text;
        float fontSize = 0.0f;
        float characterSpacing = 0.0f;
        float lineSpacing = 0.0f;
        float tabSize = 0.0f;
        glm::vec2 rectSize{0.0f};
        Alignment alignment = Alignment::Center;
        bool wordWrapping = true;
        bool valid = false;
    };
    bool NeedsLayout() const;
    void Relayout() const;

    mutable Layout m_layout;
    mutable std::vector<GlyphQuad> m_quads;
    mutable glm::vec2 m_min{0.0f};
    mutable glm::vec2 m_max{0.0f};
    mutable int m_lines = 0;
};

} // namespace kelvane
