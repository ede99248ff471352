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

    // The rendered atlas, glyphs and kerning as one file, so a run need not render them again (the build
    // writes one next to the game's font). SaveAtlas: false when the file cannot be written.
    bool SaveAtlas(const std::string& atlasPath) const;
    // Takes a saved atlas when it was made from exactly this font file with this character set and
    // these sizes; false (nothing changed) when it is missing, broken or made from something else.
    bool LoadAtlas(const std::string& atlasPath, const std::string& fontPath);
    // What an atlas is checked against: the font file's bytes, the character set, the sizes and the
    // file layout, hashed. 0 when the font file cannot be read.
    static std::uint64_t SourceKey(const std::string& fontPath);
    // Where the saved atlas of a font file lies: beside it, as "<name>.sdf".
    static std::string AtlasPathFor(const std::string& fontPath);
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
    std::string m_path;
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
