#include "platform/text/TextRenderer.h"

#include <algorithm>
#include <cmath>
#include <charconv>
#include <string_view>

#include "platform/text/Font.h"
#include "platform/objects/GameObject.h"
#include "platform/objects/Runtime.h"

namespace kelvane {
namespace {

struct Char {
    std::uint32_t cp = 0;
    float scale = 1.0f;  // of the font size
    float spacing = 0.0f; // em of the base size added after it
};

struct Line {
    std::size_t begin = 0;
    std::size_t end = 0;
    float width = 0.0f; // em of the base size
    float scale = 1.0f; // largest size in the line
};

// The working lists of a layout, kept from one layout to the next so that laying out allocates only when a
// text is longer than any before it. Layouts run on the game's thread, one at a time.
struct LayoutScratch {
    std::vector<Char> chars;
    std::vector<float> sizes;    // the <size> stack
    std::vector<float> spacings; // the <cspace> stack
    std::vector<Line> lines;
};

LayoutScratch& Scratch()
{
    thread_local LayoutScratch scratch;
    return scratch;
}

// Decodes one UTF-8 sequence at `i`; a broken byte reads as U+FFFD.
std::uint32_t NextCodepoint(std::string_view s, std::size_t& i)
{
    const auto b = static_cast<unsigned char>(s[i++]);
    if (b < 0x80) {
        return b;
    }
    int extra = 0;
    std::uint32_t cp = 0;
    if ((b & 0xE0) == 0xC0) {
        extra = 1;
        cp = b & 0x1F;
    } else if ((b & 0xF0) == 0xE0) {
        extra = 2;
        cp = b & 0x0F;
    } else if ((b & 0xF8) == 0xF0) {
        extra = 3;
        cp = b & 0x07;
    } else {
        return 0xFFFD;
    }
    for (int k = 0; k < extra; ++k) {
        if (i >= s.size() || (static_cast<unsigned char>(s[i]) & 0xC0) != 0x80) {
            return 0xFFFD;
        }
        cp = (cp << 6) | (static_cast<unsigned char>(s[i++]) & 0x3F);
    }
    return cp;
}

// "1.5em" -> 1.5 (em), "80%" -> 0.8, "2" -> 2; false for anything else.
bool ParseEm(std::string_view v, float& out)
{
    float factor = 1.0f;
    if (v.ends_with("em")) {
        v.remove_suffix(2);
    } else if (v.ends_with("%")) {
        v.remove_suffix(1);
        factor = 0.01f;
    }
    float number = 0.0f;
    const auto result = std::from_chars(v.data(), v.data() + v.size(), number);
    if (result.ec != std::errc() || result.ptr != v.data() + v.size()) {
        return false;
    }
    out = number * factor;
    return true;
}

// Reads a rich tag at `i` ('<'); applies it to the stacks and moves past it. False when it is no tag
// we know, so the '<' is drawn as it is.
bool ParseTag(std::string_view s, std::size_t& i, std::vector<float>& sizes, std::vector<float>& spacings)
{
    const std::size_t close = s.find('>', i);
    if (close == std::string_view::npos) {
        return false;
    }
    const std::string_view tag = s.substr(i + 1, close - i - 1);
    float value = 0.0f;
    if (tag.starts_with("size=") && ParseEm(tag.substr(5), value) && value > 0.0f) {
        sizes.push_back(value);
    } else if (tag.starts_with("cspace=") && ParseEm(tag.substr(7), value)) {
        spacings.push_back(value);
    } else if (tag == "/size") {
        if (sizes.size() > 1) {
            sizes.pop_back();
        }
    } else if (tag == "/cspace") {
        if (spacings.size() > 1) {
            spacings.pop_back();
        }
    } else {
        return false;
    }
    i = close + 1;
    return true;
}

} // namespace

bool TextRenderer::NeedsLayout() const
{
    const Layout& l = m_layout;
    return !l.valid || l.text != text || l.fontSize != fontSize || l.characterSpacing != characterSpacing ||
           l.lineSpacing != lineSpacing || l.tabSize != tabSize || l.rectSize != rectSize || l.alignment != alignment ||
           l.wordWrapping != wordWrapping;
}

void TextRenderer::ForceMeshUpdate() { Relayout(); }

const std::vector<TextRenderer::GlyphQuad>& TextRenderer::quads() const
{
    if (NeedsLayout()) {
        Relayout();
    }
    return m_quads;
}

glm::vec2 TextRenderer::textCenter() const
{
    quads();
    return (m_min + m_max) * 0.5f;
}

glm::vec2 TextRenderer::textSize() const
{
    quads();
    return m_max - m_min;
}

int TextRenderer::lineCount() const
{
    quads();
    return m_lines;
}

const VertexGradient& TextRenderer::activeGradient() const
{
    return colorGradientPreset ? colorGradientPreset->colorGradient : colorGradient;
}

void TextRenderer::Relayout() const
{
    // Field by field: the kept text reuses its buffer.
    m_layout.text.assign(text);
    m_layout.fontSize = fontSize;
    m_layout.characterSpacing = characterSpacing;
    m_layout.lineSpacing = lineSpacing;
    m_layout.tabSize = tabSize;
    m_layout.rectSize = rectSize;
    m_layout.alignment = alignment;
    m_layout.wordWrapping = wordWrapping;
    m_layout.valid = true;
    m_quads.clear();
    m_min = m_max = glm::vec2(0.0f);
    m_lines = 0;
    Runtime* run = Runtime::CurrentOrNull();
    if (!run || text.empty()) {
        return;
    }
    const Font& font = Font::Default(*run);
    if (!font.loaded()) {
        return;
    }

    // 1. Characters with their size and spacing.
    LayoutScratch& scratch = Scratch();
    std::vector<Char>& chars = scratch.chars;
    std::vector<float>& sizes = scratch.sizes;
    std::vector<float>& spacings = scratch.spacings;
    std::vector<Line>& lines = scratch.lines;
    chars.clear();
    lines.clear();
    sizes.assign(1, 1.0f);
    spacings.assign(1, 0.0f);
    const std::string_view s = text;
    for (std::size_t i = 0; i < s.size();) {
        if (s[i] == '<' && ParseTag(s, i, sizes, spacings)) {
            continue;
        }
        const std::uint32_t cp = NextCodepoint(s, i);
        if (cp == '\r') {
            continue;
        }
        chars.push_back({cp, sizes.back(), characterSpacing + spacings.back()});
    }

    // 2. Lines, wrapping at spaces when a word passes the rect's width.
    const float wrapWidth = (wordWrapping && rectSize.x > 0.0f && fontSize > 0.0f) ? rectSize.x / fontSize : 0.0f;
    auto advanceOf = [&](std::size_t k) {
        const Font::Glyph* g = font.Find(chars[k].cp);
        float a = g ? g->advance * chars[k].scale : 0.0f;
        if (k + 1 < chars.size()) {
            a += font.Kerning(chars[k].cp, chars[k + 1].cp) * chars[k].scale;
        }
        return a + chars[k].spacing;
    };
    // The advance of character k with the pen at `pen` em from its line's start: a tab runs to the next
    // stop (at least a little way on, so text never touches the column it aligns to).
    const float tab = tabSize > 0.0f ? tabSize : 4.0f;
    auto advanceAt = [&](std::size_t k, float pen) {
        if (chars[k].cp != '\t') {
            return advanceOf(k);
        }
        const float stop = (std::floor(pen / tab + 1e-4f) + 1.0f) * tab;
        return stop - pen;
    };
    Line line;
    float pen = 0.0f;
    std::size_t lastSpace = std::string::npos;
    for (std::size_t k = 0; k < chars.size(); ++k) {
        if (chars[k].cp == '\n') {
            line.end = k;
            lines.push_back(line);
            line = Line{k + 1, k + 1};
            pen = 0.0f;
            lastSpace = std::string::npos;
            continue;
        }
        if (chars[k].cp == ' ') {
            lastSpace = k;
        }
        pen += advanceAt(k, pen);
        if (wrapWidth > 0.0f && pen > wrapWidth && lastSpace != std::string::npos && lastSpace > line.begin) {
            line.end = lastSpace;
            lines.push_back(line);
            line = Line{lastSpace + 1, lastSpace + 1};
            pen = 0.0f;
            for (std::size_t j = line.begin; j <= k; ++j) {
                pen += advanceAt(j, pen);
            }
            lastSpace = std::string::npos;
        }
    }
    line.end = chars.size();
    lines.push_back(line);
    for (Line& l : lines) {
        l.width = 0.0f;
        l.scale = l.begin < l.end ? 0.0f : 1.0f;
        for (std::size_t k = l.begin; k < l.end; ++k) {
            l.width += advanceAt(k, l.width);
            l.scale = std::max(l.scale, chars[k].scale);
        }
        if (l.end > l.begin) {
            l.width -= chars[l.end - 1].spacing; // no spacing after the last character
        }
    }

    // 3. Place the block in the rect.
    float blockHeight = 0.0f;
    for (std::size_t n = 0; n < lines.size(); ++n) {
        blockHeight += (n == 0 ? font.ascender() * lines[n].scale : font.lineHeight() * lineSpacing * lines[n].scale);
    }
    blockHeight -= font.descender() * lines.back().scale;
    const int column = static_cast<int>(alignment) % 3;
    const int row = static_cast<int>(alignment) / 3;
    const float halfW = rectSize.x * 0.5f / (fontSize > 0.0f ? fontSize : 1.0f);
    const float halfH = rectSize.y * 0.5f / (fontSize > 0.0f ? fontSize : 1.0f);
    float top = 0.0f;
    if (row == 0) {
        top = halfH;
    } else if (row == 1) {
        top = blockHeight * 0.5f;
    } else {
        top = -halfH + blockHeight;
    }

    glm::vec2 mn(1e30f);
    glm::vec2 mx(-1e30f);
    float baseline = top;
    for (std::size_t n = 0; n < lines.size(); ++n) {
        const Line& l = lines[n];
        baseline -= (n == 0 ? font.ascender() * l.scale : font.lineHeight() * lineSpacing * l.scale);
        const float start = column == 0 ? -halfW : (column == 1 ? -l.width * 0.5f : halfW - l.width);
        float lineX = 0.0f; // em from the line's start, where tab stops are measured
        for (std::size_t k = l.begin; k < l.end; ++k) {
            const float x = start + lineX;
            const Font::Glyph* g = chars[k].cp == '\t' ? nullptr : font.Find(chars[k].cp);
            if (g && g->visible) {
                const float sc = chars[k].scale;
                GlyphQuad q;
                q.min = glm::vec2(x + g->quadMin.x * sc, baseline + g->quadMin.y * sc) * fontSize;
                q.max = glm::vec2(x + g->quadMax.x * sc, baseline + g->quadMax.y * sc) * fontSize;
                q.uvMin = g->uvMin;
                q.uvMax = g->uvMax;
                m_quads.push_back(q);
                // The visible box leaves out the distance-field padding.
                const float pad = static_cast<float>(Font::SPREAD) / Font::PIXEL_SIZE * sc * fontSize;
                mn = glm::min(mn, q.min + glm::vec2(pad));
                mx = glm::max(mx, q.max - glm::vec2(pad));
            }
            lineX += advanceAt(k, lineX);
        }
    }
    m_lines = static_cast<int>(lines.size());
    if (!m_quads.empty()) {
        m_min = mn;
        m_max = mx;
    }
}

Bounds TextRenderer::bounds() const
{
    quads();
    return WorldBounds(Bounds::FromMinMax(glm::vec3(m_min, 0.0f), glm::vec3(m_max, 0.0f)));
}

} // namespace kelvane
