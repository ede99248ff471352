/*
 * Turns a font file into a single distance-field texture plus glyph boxes, metrics and kerning,
 * and can store that result in a binary file. Load renders and packs the glyphs with FreeType,
 * SaveAtlas writes them out, and LoadAtlas restores them if the stored key still matches the font
 * and settings. Default ties these together for a Runtime, trying the saved atlas before
 * rendering. Lengths are kept in ems, so text of any size can scale the same numbers.
 */
#include "platform/text/Font.h"

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_MODULE_H

#include "platform/objects/Log.h"
#include "platform/objects/Runtime.h"

#ifndef KELVANE_FONT_FILE
#define KELVANE_FONT_FILE ""
#endif

namespace kelvane {
namespace {

constexpr const char* FONT_RESOURCE = "fonts/ui-bold.ttf";
constexpr int PADDING = 1; // texels between glyphs in the atlas

// The tried flag records the attempt, not its success, so a missing font is searched for and
// logged once rather than at each request.
struct FontSlot {
    Font font;
    bool tried = false;
};

// The left character fills the upper 32 bits and the right one the lower, so order matters: 'A'
// then 'V' gives 0x0000004100000056, and 'V' then 'A' is a different key.
std::uint64_t PairKey(std::uint32_t a, std::uint32_t b) { return (static_cast<std::uint64_t>(a) << 32) | b; }

// The saved atlas: a magic word, the source key, then the metrics, glyphs, kerning pairs and texels, as
// plain little-endian values. Changing the layout changes ATLAS_FORMAT, which is part of the key.
constexpr std::uint32_t ATLAS_MAGIC = 0x46445353; // "SSDF"
constexpr std::uint32_t ATLAS_FORMAT = 1;

// 64-bit FNV-1a: xor a byte in, then multiply. The hash is carried by reference, so several calls
// in a row give the same value as one call over the joined data.
void Fnv(std::uint64_t& hash, const void* data, std::size_t bytes)
{
    const auto* p = static_cast<const std::uint8_t*>(data);
    for (std::size_t i = 0; i < bytes; ++i) {
        hash = (hash ^ p[i]) * 0x100000001b3ull;
    }
}

// Appends the raw bytes of each value in the machine's own order, so T must be trivially copyable.
// Putting fields one at a time keeps struct padding out of the file.
class Writer {
public:
    template <typename T> void Put(const T& value)
    {
        const auto* p = reinterpret_cast<const char*>(&value);
        bytes.insert(bytes.end(), p, p + sizeof(T));
    }
    std::vector<char> bytes;
};

// Walks a buffer it does not own, which must outlive it. A Get that fails leaves both the position
// and the output as they were.
class Reader {
public:
    explicit Reader(const std::vector<char>& bytes) : m_bytes(bytes) {}
    template <typename T> bool Get(T& value)
    {
        // m_at never exceeds the size, so this subtraction cannot wrap, whereas adding a large
        // count to m_at could.
        if (m_bytes.size() - m_at < sizeof(T)) {
            return false;
        }
        // Values lie back to back without alignment, so they are copied out rather than read
        // through a cast pointer.
        std::memcpy(&value, m_bytes.data() + m_at, sizeof(T));
        m_at += sizeof(T);
        return true;
    }
    bool Get(std::vector<std::uint8_t>& out, std::size_t count)
    {
        if (m_bytes.size() - m_at < count) {
            return false;
        }
        out.assign(m_bytes.begin() + static_cast<std::ptrdiff_t>(m_at),
                   m_bytes.begin() + static_cast<std::ptrdiff_t>(m_at + count));
        m_at += count;
        return true;
    }
    bool AtEnd() const { return m_at == m_bytes.size(); }

private:
    const std::vector<char>& m_bytes;
    std::size_t m_at = 0;
};

bool ReadWhole(const std::string& path, std::vector<char>& out)
{
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        return false;
    }
    out.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    // Reaching the end of the file is normal here; only bad() tells of a real read error.
    return !in.bad();
}

} // namespace

// Fingerprints everything the atlas depends on: the font's bytes, the character set, and the sizes
// with the format number. A change to any of them makes a saved atlas stale. It reads the whole
// font file on each call.
std::uint64_t Font::SourceKey(const std::string& fontPath)
{
    std::vector<char> font;
    if (!ReadWhole(fontPath, font) || font.empty()) {
        return 0;
    }
    std::uint64_t hash = 0xcbf29ce484222325ull;
    Fnv(hash, font.data(), font.size());
    const std::vector<std::uint32_t> set = CharacterSet();
    Fnv(hash, set.data(), set.size() * sizeof(std::uint32_t));
    const std::int32_t sizes[4] = {PIXEL_SIZE, SPREAD, ATLAS_WIDTH, static_cast<std::int32_t>(ATLAS_FORMAT)};
    Fnv(hash, sizes, sizeof(sizes));
    // Zero is reserved for a font that could not be read, so a real hash of zero is moved to 1.
    return hash == 0 ? 1 : hash;
}

std::string Font::AtlasPathFor(const std::string& fontPath)
{
    return std::filesystem::path(fontPath).replace_extension(".sdf").string();
}

bool Font::SaveAtlas(const std::string& atlasPath) const
{
    // The key is computed afresh from the file at m_path, so the font must still be readable when
    // its atlas is saved.
    const std::uint64_t key = SourceKey(m_path);
    if (!loaded() || key == 0) {
        Log::Error("[Font] No atlas to save for " + m_path);
        return false;
    }
    Writer w;
    // The order and types from here on are the file format and must match the reads in LoadAtlas
    // one for one. A change on either side needs a new ATLAS_FORMAT.
    w.Put(ATLAS_MAGIC);
    w.Put(key);
    w.Put(static_cast<std::int32_t>(m_atlasHeight));
    w.Put(m_ascender);
    w.Put(m_descender);
    w.Put(m_lineHeight);
    w.Put(static_cast<std::uint32_t>(m_glyphs.size()));
    for (const Glyph& g : m_glyphs) {
        w.Put(g.codepoint);
        w.Put(g.advance);
        w.Put(g.quadMin);
        w.Put(g.quadMax);
        w.Put(g.uvMin);
        w.Put(g.uvMax);
        w.Put(static_cast<std::uint8_t>(g.visible ? 1 : 0));
    }
    w.Put(static_cast<std::uint32_t>(m_kerning.size()));
    // The map has no fixed order, so the pairs may be written in a different sequence for the same
    // content.
    for (const auto& [pair, amount] : m_kerning) {
        w.Put(pair);
        w.Put(amount);
    }
    w.bytes.insert(w.bytes.end(), m_atlas.begin(), m_atlas.end());
    // Written aside and renamed, so a reader never sees half a file.
    const std::string temporary = atlasPath + ".tmp";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out.write(w.bytes.data(), static_cast<std::streamsize>(w.bytes.size()));
        if (!out) {
            Log::Error("[Font] Cannot write " + temporary);
            return false;
        }
    }
    std::error_code error;
    std::filesystem::rename(temporary, atlasPath, error);
    if (error) {
        Log::Error("[Font] Cannot write " + atlasPath + ": " + error.message());
        return false;
    }
    return true;
}

// Everything is read into locals and moved into the members at the end, so a refused file leaves
// the font as it was and the caller can go on to Load.
bool Font::LoadAtlas(const std::string& atlasPath, const std::string& fontPath)
{
    std::vector<char> bytes;
    if (!ReadWhole(atlasPath, bytes)) {
        return false;
    }
    Reader r(bytes);
    std::uint32_t magic = 0;
    std::uint64_t key = 0;
    // The checks run from cheap to costly: SourceKey reads the whole font and is reached only
    // after the magic word has matched and a key was present.
    if (!r.Get(magic) || magic != ATLAS_MAGIC || !r.Get(key) || key != SourceKey(fontPath)) {
        return false;
    }
    std::int32_t height = 0;
    float ascender = 0.0f;
    float descender = 0.0f;
    float lineHeight = 0.0f;
    std::uint32_t glyphCount = 0;
    // These limits are tested before the numbers size any container, so a damaged count cannot ask
    // for a huge allocation.
    if (!r.Get(height) || height <= 0 || height > 16384 || !r.Get(ascender) || !r.Get(descender) ||
        !r.Get(lineHeight) || !r.Get(glyphCount) || glyphCount > 65536) {
        return false;
    }
    std::vector<Glyph> glyphs(glyphCount);
    for (Glyph& g : glyphs) {
        std::uint8_t visible = 0;
        if (!r.Get(g.codepoint) || !r.Get(g.advance) || !r.Get(g.quadMin) || !r.Get(g.quadMax) || !r.Get(g.uvMin) ||
            !r.Get(g.uvMax) || !r.Get(visible)) {
            return false;
        }
        g.visible = visible != 0;
    }
    std::uint32_t pairCount = 0;
    if (!r.Get(pairCount) || pairCount > glyphCount * glyphCount) {
        return false;
    }
    std::unordered_map<std::uint64_t, float> kerning;
    kerning.reserve(pairCount);
    for (std::uint32_t i = 0; i < pairCount; ++i) {
        std::uint64_t pair = 0;
        float amount = 0.0f;
        if (!r.Get(pair) || !r.Get(amount)) {
            return false;
        }
        kerning[pair] = amount;
    }
    std::vector<std::uint8_t> atlas;
    // The texel count follows from the height, and AtEnd demands that nothing is left over;
    // trailing bytes mean the file does not have the expected layout.
    if (!r.Get(atlas, static_cast<std::size_t>(ATLAS_WIDTH) * static_cast<std::size_t>(height)) || !r.AtEnd() ||
        glyphs.empty()) {
        return false;
    }
    m_glyphs = std::move(glyphs);
    // The index is not stored, because it can be rebuilt from the order of the glyphs.
    m_index.clear();
    for (std::size_t i = 0; i < m_glyphs.size(); ++i) {
        m_index[m_glyphs[i].codepoint] = static_cast<int>(i);
    }
    m_kerning = std::move(kerning);
    m_atlas = std::move(atlas);
    m_atlasHeight = height;
    m_ascender = ascender;
    m_descender = descender;
    m_lineHeight = lineHeight;
    m_path = fontPath;
    return true;
}

// Lists 95 characters from 32 to 126, 95 from 0xA1 to 0xFF and 17 single symbols, 207 in all. The
// list is hashed into SourceKey, so even reordering it makes saved atlases stale.
std::vector<std::uint32_t> Font::CharacterSet()
{
    std::vector<std::uint32_t> set;
    for (std::uint32_t c = 32; c < 127; ++c) {
        set.push_back(c);
    }
    for (std::uint32_t c = 0xA1; c <= 0xFF; ++c) {
        set.push_back(c);
    }
    for (std::uint32_t c : {0x2013u, 0x2014u, 0x2018u, 0x2019u, 0x201Cu, 0x201Du, 0x2022u, 0x2026u, 0x20ACu, 0x2190u,
                            0x2191u, 0x2192u, 0x2193u, 0x2605u, 0x2606u, 0x2665u, 0x266Au}) {
        set.push_back(c);
    }
    return set;
}

bool Font::Load(const std::string& path)
{
    FT_Library library = nullptr;
    if (FT_Init_FreeType(&library) != 0) {
        Log::Error("[Font] FreeType could not start");
        return false;
    }
    FT_Face face = nullptr;
    if (FT_New_Face(library, path.c_str(), 0, &face) != 0) {
        Log::Error("[Font] Cannot open font file " + path);
        FT_Done_FreeType(library);
        return false;
    }
    FT_Int spread = SPREAD;
    // The spread is how many pixels the distance field reaches beyond the outline. It is a
    // property of the renderer module, so it has to be set before the first glyph is rendered.
    FT_Property_Set(library, "sdf", "spread", &spread);
    FT_Set_Pixel_Sizes(face, 0, PIXEL_SIZE);
    const float em = static_cast<float>(PIXEL_SIZE);
    // FreeType gives these in 1/64 pixel. A value of 3200 is 50 pixels, and dividing by the pixel
    // size turns it into ems.
    m_ascender = static_cast<float>(face->size->metrics.ascender) / 64.0f / em;
    m_descender = static_cast<float>(face->size->metrics.descender) / 64.0f / em;
    m_lineHeight = static_cast<float>(face->size->metrics.height) / 64.0f / em;

    struct Bitmap {
        int width = 0;
        int rows = 0;
        std::vector<std::uint8_t> pixels;
    };
    // Kept in step with m_glyphs, the same index meaning the same glyph. The pixels wait here
    // because packing needs to know every size first.
    std::vector<Bitmap> bitmaps;
    m_glyphs.clear();
    m_index.clear();
    for (std::uint32_t cp : CharacterSet()) {
        const FT_UInt index = FT_Get_Char_Index(face, cp);
        // Index 0 means the font lacks the character. It is left out, so Find answers with its
        // fallback instead.
        if (index == 0 || FT_Load_Glyph(face, index, FT_LOAD_DEFAULT) != 0) {
            continue;
        }
        Glyph g;
        g.codepoint = cp;
        g.advance = static_cast<float>(face->glyph->advance.x) / 64.0f / em;
        Bitmap bitmap;
        // A space has no outline, so it gets no bitmap but is still stored with its advance.
        if (face->glyph->outline.n_points > 0 && FT_Render_Glyph(face->glyph, FT_RENDER_MODE_SDF) == 0) {
            const FT_Bitmap& b = face->glyph->bitmap;
            bitmap.width = static_cast<int>(b.width);
            bitmap.rows = static_cast<int>(b.rows);
            bitmap.pixels.resize(static_cast<std::size_t>(bitmap.width) * bitmap.rows);
            for (int y = 0; y < bitmap.rows; ++y) {
                // Rows in FreeType's bitmap are pitch bytes apart, which can be more than the
                // width; the copy packs them tightly.
                std::copy_n(b.buffer + y * b.pitch, bitmap.width, bitmap.pixels.begin() + y * bitmap.width);
            }
            // bitmap_left and bitmap_top are measured from the pen position on the baseline with y
            // pointing up. A top of 40 with 50 rows puts the lower edge at -10, below the
            // baseline.
            g.quadMin = {static_cast<float>(face->glyph->bitmap_left) / em,
                         static_cast<float>(face->glyph->bitmap_top - bitmap.rows) / em};
            g.quadMax = {static_cast<float>(face->glyph->bitmap_left + bitmap.width) / em,
                         static_cast<float>(face->glyph->bitmap_top) / em};
            g.visible = bitmap.width > 0 && bitmap.rows > 0;
        }
        m_index[cp] = static_cast<int>(m_glyphs.size());
        m_glyphs.push_back(g);
        bitmaps.push_back(std::move(bitmap));
    }
    // Tries every ordered pair, 42849 of them for a font with all 207 characters. Pairs with no
    // adjustment are not stored, as Kerning returns 0 for a missing key.
    if (FT_HAS_KERNING(face)) {
        m_kerning.clear();
        for (const Glyph& a : m_glyphs) {
            for (const Glyph& b : m_glyphs) {
                FT_Vector k;
                if (FT_Get_Kerning(face, FT_Get_Char_Index(face, a.codepoint), FT_Get_Char_Index(face, b.codepoint),
                                   FT_KERNING_DEFAULT, &k) == 0 &&
                    k.x != 0) {
                    m_kerning[PairKey(a.codepoint, b.codepoint)] = static_cast<float>(k.x) / 64.0f / em;
                }
            }
        }
    }
    // Pixels and metrics have been copied by now; the glyph slot is released together with the
    // face.
    FT_Done_Face(face);
    FT_Done_FreeType(library);

    // Shelf packing, tallest first, into a fixed width.
    std::vector<int> order(m_glyphs.size());
    for (std::size_t i = 0; i < order.size(); ++i) {
        order[i] = static_cast<int>(i);
    }
    // Tall glyphs first means similar heights share a shelf and little space is wasted. Indices
    // are sorted rather than the glyphs, so m_index stays valid.
    std::sort(order.begin(), order.end(), [&](int a, int b) { return bitmaps[a].rows > bitmaps[b].rows; });
    struct Place {
        int x = 0;
        int y = 0;
    };
    std::vector<Place> places(m_glyphs.size());
    int x = PADDING;
    int y = PADDING;
    int shelf = 0;
    for (int i : order) {
        const Bitmap& b = bitmaps[i];
        if (b.width == 0) {
            continue;
        }
        // A glyph that would cross the right edge opens a new shelf. With padding 1, a 40-wide
        // glyph at x = 1 puts the next at 42; a shelf at y = 1 whose tallest glyph has 50 rows
        // puts the next shelf at 52.
        if (x + b.width + PADDING > ATLAS_WIDTH) {
            x = PADDING;
            y += shelf + PADDING;
            shelf = 0;
        }
        places[i] = {x, y};
        x += b.width + PADDING;
        shelf = std::max(shelf, b.rows);
    }
    int height = 64;
    // Doubling from 64 keeps the height a power of two: y = 52 with a shelf of 30 needs 83 rows,
    // so the height becomes 128.
    while (height < y + shelf + PADDING) {
        height *= 2;
    }
    m_atlasHeight = height;
    // Zero is the far-outside end of FreeType's distance range, so the gaps between glyphs count
    // as empty.
    m_atlas.assign(static_cast<std::size_t>(ATLAS_WIDTH) * height, 0);
    for (std::size_t i = 0; i < m_glyphs.size(); ++i) {
        const Bitmap& b = bitmaps[i];
        if (b.width == 0) {
            continue;
        }
        for (int row = 0; row < b.rows; ++row) {
            std::copy_n(b.pixels.begin() + row * b.width, b.width,
                        m_atlas.begin() + (places[i].y + row) * ATLAS_WIDTH + places[i].x);
        }
        Glyph& g = m_glyphs[i];
        // Texture coordinates need the final height, so they wait until packing is done. uvMin is
        // the bitmap's top row while quadMin is the lower edge of the box, so the vertical
        // directions are opposite.
        g.uvMin = {static_cast<float>(places[i].x) / ATLAS_WIDTH, static_cast<float>(places[i].y) / height};
        g.uvMax = {static_cast<float>(places[i].x + b.width) / ATLAS_WIDTH,
                   static_cast<float>(places[i].y + b.rows) / height};
    }
    m_path = path;
    Log::Info("[Font] " + std::filesystem::path(path).filename().string() + ": " + std::to_string(m_glyphs.size()) +
              " glyphs in a " + std::to_string(ATLAS_WIDTH) + "x" + std::to_string(height) + " distance-field atlas");
    return !m_glyphs.empty();
}

// An unknown character yields the glyph for '?', or null if the font lacks that too. The pointer
// refers into m_glyphs and does not survive another Load or LoadAtlas.
const Font::Glyph* Font::Find(std::uint32_t codepoint) const
{
    auto it = m_index.find(codepoint);
    if (it == m_index.end()) {
        it = m_index.find('?');
        if (it == m_index.end()) {
            return nullptr;
        }
    }
    return &m_glyphs[it->second];
}

// Reports real presence, which Find hides behind its fallback.
bool Font::Has(std::uint32_t codepoint) const { return m_index.count(codepoint) != 0; }

float Font::Kerning(std::uint32_t left, std::uint32_t right) const
{
    if (m_kerning.empty()) {
        return 0.0f;
    }
    auto it = m_kerning.find(PairKey(left, right));
    return it == m_kerning.end() ? 0.0f : it->second;
}

// The returned font may hold no glyphs when nothing could be loaded; callers get a reference
// either way.
Font& Font::Default(Runtime& run)
{
    FontSlot& slot = run.Extension<FontSlot>();
    if (!slot.tried) {
        slot.tried = true;
        std::error_code error;
        const std::string dir = run.options().resourceDir;
        const std::string installed = dir.empty() ? std::string() : dir + "/" + FONT_RESOURCE;
        if (!installed.empty() && std::filesystem::is_regular_file(installed, error)) {
            // The atlas the build rendered from this very font, else rendered here (a slow first text).
            const std::string atlas = AtlasPathFor(installed);
            if (slot.font.LoadAtlas(atlas, installed)) {
                Log::Info("[Font] " + std::filesystem::path(installed).filename().string() + ": " +
                          std::to_string(slot.font.m_glyphs.size()) + " glyphs from " +
                          std::filesystem::path(atlas).filename().string());
            } else {
                Log::Info("[Font] " + std::filesystem::path(atlas).filename().string() +
                          " is missing or made from another font; rendering the atlas");
                slot.font.Load(installed);
            }
        } else if (std::string(KELVANE_FONT_FILE).empty() || !slot.font.Load(KELVANE_FONT_FILE)) {
            Log::Error(std::string("[Font] No font: ") + FONT_RESOURCE + " is missing; texts stay empty");
        }
    }
    return slot.font;
}

} // namespace kelvane
