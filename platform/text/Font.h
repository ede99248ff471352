#pragma once
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include <glm/vec2.hpp>

namespace kelvane {

class Runtime;

// A signed-distance-field font: FreeType renders every glyph of the game's character set (English and
// Spanish letters with their accented capitals, digits, punctuation, a few symbols) once into one atlas,
// which scales to any size on screen. Metrics are in em (1 = the font size).
class Font {
public:
    static constexpr int PIXEL_SIZE = 48; // glyph size in the atlas, pixels per em
    static constexpr int SPREAD = 6;      // pixels of distance on each side of an outline
    static constexpr int ATLAS_WIDTH = 1024;

    struct Glyph {
        std::uint32_t codepoint = 0;
        float advance = 0.0f;  // em
        glm::vec2 quadMin{0.0f}; // em from the pen on the baseline, y up (padding for the field included)
        glm::vec2 quadMax{0.0f};
        glm::vec2 uvMin{0.0f};   // atlas, v down from the first row
        glm::vec2 uvMax{0.0f};
        bool visible = false;    // false for spaces
    };

    // Loads the file and renders the atlas; false (logged with the reason) when it cannot.
    bool Load(const std::string& path);

    // The atlas is baked at build time into a file beside the font (fonts/ui-bold.sdf): the glyphs,
    // kerning and field that Load renders, read back in milliseconds instead of rendered in half a second
    // at every start.
    static constexpr const char* BAKED_EXTENSION = ".sdf";
    // Everything Load made, with the size and checksum of the font file it was made from; empty for an
    // empty font.
    std::string SaveBaked() const;
    // Takes an atlas SaveBaked made from the font file at `fontPath`. False, and the font left as it was,
    // when the bytes are not such an atlas, or were baked from another font file, another character set or
    // other atlas settings (logged, naming `source`).
    bool LoadBaked(const std::string& bytes, const std::string& fontPath, const std::string& source);
    bool loaded() const { return !m_glyphs.empty(); }

    // The glyph of a code point, or of '?' when the font lacks it; null only for an empty font.
    const Glyph* Find(std::uint32_t codepoint) const;
    bool Has(std::uint32_t codepoint) const;
    float Kerning(std::uint32_t left, std::uint32_t right) const;
    float ascender() const { return m_ascender; }
    float descender() const { return m_descender; } // negative
    float lineHeight() const { return m_lineHeight; }

    // One byte per texel (distance, 128 on the outline, larger inside).
    const std::vector<std::uint8_t>& atlas() const { return m_atlas; }
    int atlasWidth() const { return ATLAS_WIDTH; }
    int atlasHeight() const { return m_atlasHeight; }
    const std::string& path() const { return m_path; }

    // The run's font for all text: the game's font file in the data folder, else the one found at
    // build time. Loaded on first use.
    static Font& Default(Runtime& run);

    // The characters every text of the game may use.
    static std::vector<std::uint32_t> CharacterSet();

private:
    // What identifies the font file an atlas was made from: its size and an FNV-1a checksum of its bytes.
    struct Source {
        std::uint64_t size = 0;
        std::uint64_t checksum = 0;
    };
    static bool ReadSource(const std::string& path, Source& out);

    std::string m_path;
    Source m_source;
    std::vector<Glyph> m_glyphs;
    std::unordered_map<std::uint32_t, int> m_index;
    std::unordered_map<std::uint64_t, float> m_kerning;
    std::vector<std::uint8_t> m_atlas;
    int m_atlasHeight = 0;
    float m_ascender = 0.8f;
    float m_descender = -0.2f;
    float m_lineHeight = 1.2f;
};

} // namespace kelvane
