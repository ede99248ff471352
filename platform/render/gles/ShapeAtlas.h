#pragma once
#include <cstdint>
#include <string_view>
#include <vector>

#include <glm/vec4.hpp>

namespace kelvane {

// The generated shapes sprites and particles draw with ("shape:Circle" ...), painted once on the CPU
// into one atlas so that sprites of different shapes share a texture and a draw call. White with the
// shape in alpha, anti-aliased edges.
class ShapeAtlas {
public:
    static constexpr int CELL = 128;    // pixels per shape
    static constexpr int COLUMNS = 7;
    static constexpr int ROWS = 3;
    static constexpr int MARGIN = 4;    // pixels around each shape's drawn area

    ShapeAtlas();

    int width() const { return CELL * COLUMNS; }
    int height() const { return CELL * ROWS; }
    const std::vector<std::uint8_t>& rgba() const { return m_rgba; }
    // The shape's cell: uv of its bottom-left (x, y) and top-right (z, w); false for an unknown shape.
    bool Find(std::string_view shape, glm::vec4& uv) const;
    // For a round shape, the radius (the cell's half-width being 1) outside which it shows nothing a
    // frame could hold (an 8-bit colour rounds it to 0); 0 for a shape that reaches the cell's corners.
    static float RoundReach(std::string_view shape);
    // One shape alone in a square image of CELL pixels (for textures that repeat along lines).
    static std::vector<std::uint8_t> Paint(std::string_view shape, int size);

private:
    std::vector<std::uint8_t> m_rgba;
};

} // namespace kelvane
