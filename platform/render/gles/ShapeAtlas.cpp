#include "platform/render/gles/ShapeAtlas.h"

#include <algorithm>
#include <array>
#include <initializer_list>
#include <cmath>

#include <glm/common.hpp>
#include <glm/geometric.hpp>
#include <glm/vec2.hpp>
#include <glm/gtc/constants.hpp>

namespace kelvane {
namespace {

constexpr std::array<std::string_view, ShapeAtlas::COLUMNS * ShapeAtlas::ROWS> SHAPES = {
    "Square", "Circle", "RoundedRect", "Glow", "Ring", "Star", "Dot", "Diamond",
    "Flare", "RoundedGloss", "RoundedShadow", "RoundedOutline",
    "PadA", "PadB", "PadX", "PadY", "PadCross", "PadCircle", "PadSquare", "PadTriangle", "Rays"};

// Signed distance to a rounded box filling -1..1 whose corners have `radius`.
float RoundedBoxDistance(float x, float y, float radius)
{
    const float qx = std::abs(x) - (1.0f - radius);
    const float qy = std::abs(y) - (1.0f - radius);
    const float outside = std::sqrt(std::max(qx, 0.0f) * std::max(qx, 0.0f) + std::max(qy, 0.0f) * std::max(qy, 0.0f));
    return outside + std::min(std::max(qx, qy), 0.0f) - radius;
}

float Coverage(float signedDistance, float pixel) { return std::clamp(0.5f - signedDistance / pixel, 0.0f, 1.0f); }

float SegmentDistance(glm::vec2 p, glm::vec2 a, glm::vec2 b)
{
    const glm::vec2 pa = p - a;
    const glm::vec2 ba = b - a;
    const float h = std::clamp(glm::dot(pa, ba) / glm::dot(ba, ba), 0.0f, 1.0f);
    return glm::length(pa - ba * h);
}

// Distance to the right half of a circle (the bowls of a "B").
float RightArcDistance(glm::vec2 p, glm::vec2 centre, float radius)
{
    const glm::vec2 d = p - centre;
    if (d.x >= 0.0f) {
        return std::abs(glm::length(d) - radius);
    }
    return std::min(glm::length(d - glm::vec2(0.0f, radius)), glm::length(d + glm::vec2(0.0f, radius)));
}

// Distance to the strokes of a gamepad button's symbol, in -1..1 units; negative for none.
float GlyphStrokeDistance(std::string_view glyph, glm::vec2 p)
{
    using V = glm::vec2;
    const auto segments = [&p](std::initializer_list<std::array<V, 2>> list) {
        float d = 1e9f;
        for (const auto& s : list) {
            d = std::min(d, SegmentDistance(p, s[0], s[1]));
        }
        return d;
    };
    if (glyph == "A") {
        return segments({{V(-0.36f, -0.45f), V(0.0f, 0.47f)}, {V(0.0f, 0.47f), V(0.36f, -0.45f)}, {V(-0.2f, -0.08f), V(0.2f, -0.08f)}});
    }
    if (glyph == "X") {
        return segments({{V(-0.32f, -0.45f), V(0.32f, 0.45f)}, {V(-0.32f, 0.45f), V(0.32f, -0.45f)}});
    }
    if (glyph == "Y") {
        return segments({{V(-0.32f, 0.45f), V(0.0f, 0.02f)}, {V(0.32f, 0.45f), V(0.0f, 0.02f)}, {V(0.0f, 0.02f), V(0.0f, -0.45f)}});
    }
    if (glyph == "B") {
        const float stem = segments({{V(-0.28f, -0.45f), V(-0.28f, 0.45f)}, {V(-0.28f, 0.45f), V(0.02f, 0.45f)},
                                     {V(-0.28f, 0.0f), V(0.06f, 0.0f)}, {V(-0.28f, -0.45f), V(0.06f, -0.45f)}});
        return std::min({stem, RightArcDistance(p, V(0.02f, 0.225f), 0.225f), RightArcDistance(p, V(0.06f, -0.225f), 0.225f)});
    }
    if (glyph == "Cross") {
        return segments({{V(-0.36f, -0.36f), V(0.36f, 0.36f)}, {V(-0.36f, 0.36f), V(0.36f, -0.36f)}});
    }
    if (glyph == "Circle") {
        return std::abs(glm::length(p) - 0.4f);
    }
    if (glyph == "Square") {
        const float qx = std::abs(p.x) - 0.36f;
        const float qy = std::abs(p.y) - 0.36f;
        return std::abs(std::max(qx, qy));
    }
    if (glyph == "Triangle") {
        const V a(0.0f, 0.44f), b(-0.42f, -0.3f), c(0.42f, -0.3f);
        return segments({{a, b}, {b, c}, {c, a}});
    }
    return -1.0f;
}

// Alpha of a shape at (x, y) in -1..1 (y up); `pixel` is the size of one pixel in those units.
float ShapeAlpha(std::string_view shape, float x, float y, float pixel)
{
    const float r = std::sqrt(x * x + y * y);
    if (shape == "Square") {
        return 1.0f;
    }
    if (shape == "Circle") {
        return Coverage(r - 1.0f, pixel);
    }
    if (shape == "RoundedRect") {
        const float radius = 0.5f; // a quarter of the cell: the nine-slice border is 0.25
        const float qx = std::max(std::abs(x) - (1.0f - radius), 0.0f);
        const float qy = std::max(std::abs(y) - (1.0f - radius), 0.0f);
        return Coverage(std::sqrt(qx * qx + qy * qy) - radius, pixel);
    }
    if (shape == "Glow") {
        const float t = std::clamp(1.0f - r, 0.0f, 1.0f);
        return t * t * (3.0f - 2.0f * t) * t;
    }
    if (shape == "Ring") {
        return Coverage(std::abs(r - 0.82f) - 0.16f, pixel);
    }
    if (shape == "Star") {
        // Five points, inner radius 0.45 of the outer: fold the plane into one point's half-wedge and
        // measure the distance to its edge.
        const glm::vec2 k1(0.809016994f, -0.587785252f);
        const glm::vec2 k2(-k1.x, k1.y);
        glm::vec2 p(std::abs(x), y);
        p -= 2.0f * std::max(glm::dot(k1, p), 0.0f) * k1;
        p -= 2.0f * std::max(glm::dot(k2, p), 0.0f) * k2;
        p.x = std::abs(p.x);
        p.y -= 1.0f;
        const glm::vec2 ba = 0.45f * glm::vec2(-k1.y, k1.x) - glm::vec2(0.0f, 1.0f);
        const float h = std::clamp(glm::dot(p, ba) / glm::dot(ba, ba), 0.0f, 1.0f);
        const float side = p.y * ba.x - p.x * ba.y;
        return Coverage(glm::length(p - ba * h) * (side < 0.0f ? -1.0f : 1.0f), pixel);
    }
    if (shape == "Dot") {
        const float t = std::clamp(1.0f - r, 0.0f, 1.0f);
        return std::clamp(t * 1.6f, 0.0f, 1.0f) * std::clamp(t * 1.6f, 0.0f, 1.0f);
    }
    if (shape == "Flare") {
        // A soft core, a long thin horizontal streak and a shorter, fainter vertical one.
        const float t = std::clamp(1.0f - r * 2.2f, 0.0f, 1.0f);
        const float core = t * t;
        const float along = std::clamp(1.0f - std::abs(x), 0.0f, 1.0f);
        const float streak = std::exp(-(y * y) / (0.035f * 0.035f)) * along * along;
        const float up = std::clamp(1.0f - std::abs(y) * 1.6f, 0.0f, 1.0f);
        const float cross = 0.55f * std::exp(-(x * x) / (0.025f * 0.025f)) * up * up * up;
        return std::clamp(core + streak + cross, 0.0f, 1.0f);
    }
    if (shape == "Rays") {
        // A burst of twelve soft rays from the middle, brightest near it and gone at the rim.
        constexpr int RAYS = 12;
        const float beam = 0.5f + 0.5f * std::cos(static_cast<float>(RAYS) * std::atan2(y, x));
        const float fade = std::clamp(1.0f - r, 0.0f, 1.0f);
        return beam * beam * beam * fade * std::sqrt(fade);
    }
    if (shape == "RoundedGloss") {
        // The shine of a button: strongest along the top edge, gone by the middle.
        const float inside = Coverage(RoundedBoxDistance(x, y, 0.5f), pixel);
        const float ramp = std::clamp(y, 0.0f, 1.0f);
        return inside * std::pow(ramp, 1.4f);
    }
    if (shape == "RoundedShadow") {
        const float d = RoundedBoxDistance(x, y, 0.8f);
        const float t = std::clamp(-d / 0.75f, 0.0f, 1.0f);
        return t * t * (3.0f - 2.0f * t);
    }
    if (shape == "RoundedOutline") {
        return Coverage(std::abs(RoundedBoxDistance(x, y, 0.5f) + 0.07f) - 0.07f, pixel);
    }
    if (shape.substr(0, 3) == "Pad") {
        // A gamepad button: its symbol in full over a faint disc with a solid rim.
        const float stroke = GlyphStrokeDistance(shape.substr(3), glm::vec2(x, y)) - 0.085f;
        const float disc = Coverage(r - 0.97f, pixel);
        const float rim = Coverage(std::abs(r - 0.9f) - 0.07f, pixel);
        return std::max({disc * 0.3f, rim, Coverage(stroke, pixel) * disc});
    }
    if (shape == "Diamond") {
        return Coverage((std::abs(x) + std::abs(y) - 1.0f) * 0.7071f, pixel);
    }
    return 1.0f;
}

void PaintCell(std::vector<std::uint8_t>& rgba, int stride, int x0, int y0, int size, int margin, std::string_view shape)
{
    const float inner = static_cast<float>(size - 2 * margin);
    const float pixel = 2.0f / inner;
    for (int py = 0; py < size; ++py) {
        for (int px = 0; px < size; ++px) {
            // Row 0 is the top of the image.
            const float x = (static_cast<float>(px - margin) + 0.5f) / inner * 2.0f - 1.0f;
            const float y = 1.0f - (static_cast<float>(py - margin) + 0.5f) / inner * 2.0f;
            float a = ShapeAlpha(shape, x, y, pixel);
            if (shape != "Square" && (std::abs(x) > 1.0f + pixel || std::abs(y) > 1.0f + pixel)) {
                a = 0.0f;
            }
            std::uint8_t* p = &rgba[(static_cast<std::size_t>(y0 + py) * stride + x0 + px) * 4];
            p[0] = p[1] = p[2] = 255;
            p[3] = static_cast<std::uint8_t>(std::lround(std::clamp(a, 0.0f, 1.0f) * 255.0f));
        }
    }
}

} // namespace

ShapeAtlas::ShapeAtlas() : m_rgba(static_cast<std::size_t>(CELL * COLUMNS) * CELL * ROWS * 4, 0)
{
    for (std::size_t i = 0; i < SHAPES.size(); ++i) {
        const int cx = static_cast<int>(i) % COLUMNS;
        const int cy = static_cast<int>(i) / COLUMNS;
        PaintCell(m_rgba, width(), cx * CELL, cy * CELL, CELL, MARGIN, SHAPES[i]);
    }
}

bool ShapeAtlas::Find(std::string_view shape, glm::vec4& uv) const
{
    for (std::size_t i = 0; i < SHAPES.size(); ++i) {
        if (SHAPES[i] == shape) {
            const float cx = static_cast<float>(static_cast<int>(i) % COLUMNS * CELL);
            const float cy = static_cast<float>(static_cast<int>(i) / COLUMNS * CELL);
            const float w = static_cast<float>(width());
            const float h = static_cast<float>(height());
            const float m = static_cast<float>(MARGIN);
            // Bottom-left is the cell's last drawn row (rows run from the top).
            uv = {(cx + m) / w, (cy + CELL - m) / h, (cx + CELL - m) / w, (cy + m) / h};
            return true;
        }
    }
    return false;
}

float ShapeAtlas::RoundReach(std::string_view shape)
{
    if (shape == "Glow") {
        return 0.95f; // t^2 (3 - 2t) t at t = 0.05 is 0.00036 of full light, under half a level in 255
    }
    if (shape == "Circle" || shape == "Ring" || shape == "Dot") {
        return 1.0f + 2.0f / static_cast<float>(CELL - 2 * MARGIN); // the anti-aliased edge
    }
    return 0.0f;
}

std::vector<std::uint8_t> ShapeAtlas::Paint(std::string_view shape, int size)
{
    std::vector<std::uint8_t> rgba(static_cast<std::size_t>(size) * size * 4, 0);
    PaintCell(rgba, size, 0, 0, size, 0, shape);
    return rgba;
}

} // namespace kelvane
