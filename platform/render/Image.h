#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include <glm/vec4.hpp>

namespace kelvane {

// Pixels in memory: 8-bit RGBA, rows from the top.
struct Image {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> pixels;

    bool empty() const { return width <= 0 || height <= 0; }
    // Colour at (x, y) from the top-left, 0..1 per channel; transparent black outside.
    glm::vec4 At(int x, int y) const;

    // Writes a PNG; false (logged with the reason) when the file cannot be written.
    bool WritePng(const std::string& path) const;
    // The PNG file's bytes, in memory (for the share sheet); false (logged) for an empty image.
    bool EncodePng(std::string& out) const;
    // Reads a PNG or JPEG; false (logged) when it cannot.
    static bool Load(const std::string& path, Image& out);
    // The size of a PNG or JPEG from its header, without decoding it; false (silent) when there is no
    // readable image there.
    static bool ReadSize(const std::string& path, int& width, int& height);
};

} // namespace kelvane
