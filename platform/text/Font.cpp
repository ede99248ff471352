#include "platform/text/Font.h"

#include <algorithm>
#include <cstring>
#include <filesystem>

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_MODULE_H

#include "platform/objects/Log.h"
#include "platform/objects/Runtime.h"
#include "platform/storage/FileStorage.h"

#ifndef KELVANE_FONT_FILE
#define KELVANE_FONT_FILE ""
#endif

namespace kelvane {
namespace {

constexpr const char* FONT_RESOURCE = "fonts/ui-bold.ttf";
constexpr int PADDING = 1; // texels between glyphs in the atlas

struct FontSlot {
    Font font;
    bool tried = false;
};

std::uint64_t PairKey(std::uint32_t a, std::uint32_t b) { return (static_cast<std::uint64_t>(a) << 32) | b; }

constexpr char BAKED_MAGIC[8] = {'K', 'V', 'S', 'D', 'F', '\0', '\0', '\1'};

std::uint64_t Fnv1a(const void* data, std::size_t size, std::uint64_t hash = 14695981039346656037ull)
{
    const auto* bytes = static_cast<const unsigned char*>(data);
    for (std::size_t i = 0; i < size; ++i) {
        hash = (hash ^ bytes[i]) * 1099511628211ull;
    }
    return hash;
}

std::uint64_t CharacterSetChecksum()
{
    std::uint64_t hash = Fnv1a(nullptr, 0);
    for (std::uint32_t c : Font::CharacterSet()) {
        const unsigned char le[4] = {static_cast<unsigned char>(c), static_cast<unsigned char>(c >> 8),
                                     static_cast<unsigned char>(c >> 16), static_cast<unsigned char>(c >> 24)};
        hash = Fnv1a(le, sizeof le, hash);
    }
    return hash;
}

// Little-endian fields, the same on every machine the file is carried to.
class Writer {
public:
    void Bytes(const void* data, std::size_t size) { out.append(static_cast<const char*>(data), size); }
    void U64(std::uint64_t v)
    {
        for (int i = 0; i < 8; ++i) {
            out.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
        }
    }
    void U32(std::uint32_t v)
    {
        for (int i = 0; i < 4; ++i) {
            out.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
        }
    }
    void F32(float f)
    {
        std::uint32_t bits = 0;
        std::memcpy(&bits, &f, sizeof bits);
        U32(bits);
    }
    std::string out;
};

class Reader {
public:
    explicit Reader(const std::string& bytes) : m_bytes(bytes) {}
    bool Bytes(void* data, std::size_t size)
    {
        if (m_at + size > m_bytes.size()) {
            return false;
        }
        std::memcpy(data, m_bytes.data() + m_at, size);
        m_at += size;
        return true;
    }
    bool U64(std::uint64_t& v)
    {
        unsigned char b[8];
        if (!Bytes(b, sizeof b)) {
            return false;
        }
        v = 0;
        for (int i = 7; i >= 0; --i) {
            v = (v << 8) | b[i];
        }
        return true;
    }
    bool U32(std::uint32_t& v)
    {
        unsigned char b[4];
        if (!Bytes(b, sizeof b)) {
            return false;
        }
        v = static_cast<std::uint32_t>(b[0]) | static_cast<std::uint32_t>(b[1]) << 8 |
            static_cast<std::uint32_t>(b[2]) << 16 | static_cast<std::uint32_t>(b[3]) << 24;
        return true;
    }
    bool F32(float& f)
    {
        std::uint32_t bits = 0;
        if (!U32(bits)) {
            return false;
        }
        std::memcpy(&f, &bits, sizeof f);
        return true;
    }
    bool AtEnd() const { return m_at == m_bytes.size(); }

private:
    const std::string& m_bytes;
    std::size_t m_at = 0;
};

} // namespace

bool Font::ReadSource(const std::string& path, Source& out)
{
    const auto bytes = FileStorage::ReadPath(path);
    if (!bytes) {
        return false;
    }
    out.size = bytes->size();
    out.checksum = Fnv1a(bytes->data(), bytes->size());
    return true;
}

std::string Font::SaveBaked() const
{
    if (m_glyphs.empty()) {
        return {};
    }
    Writer w;
    w.Bytes(BAKED_MAGIC, sizeof BAKED_MAGIC);
    w.U32(PIXEL_SIZE);
    w.U32(SPREAD);
    w.U32(ATLAS_WIDTH);
    w.U64(CharacterSetChecksum());
    w.U64(m_source.size);
    w.U64(m_source.checksum);
    w.F32(m_ascender);
    w.F32(m_descender);
    w.F32(m_lineHeight);
    w.U32(static_cast<std::uint32_t>(m_glyphs.size()));
    for (const Glyph& g : m_glyphs) {
        w.U32(g.codepoint);
        for (float f : {g.advance, g.quadMin.x, g.quadMin.y, g.quadMax.x, g.quadMax.y, g.uvMin.x, g.uvMin.y, g.uvMax.x,
                        g.uvMax.y}) {
            w.F32(f);
        }
        w.U32(g.visible ? 1u : 0u);
    }
    // Kerning pairs in key order, so the same font always bakes the same bytes.
    std::vector<std::pair<std::uint64_t, float>> pairs(m_kerning.begin(), m_kerning.end());
    std::sort(pairs.begin(), pairs.end());
    w.U32(static_cast<std::uint32_t>(pairs.size()));
    for (const auto& [key, value] : pairs) {
        w.U64(key);
        w.F32(value);
    }
    w.U32(static_cast<std::uint32_t>(m_atlasHeight));
    w.Bytes(m_atlas.data(), m_atlas.size());
    return w.out;
}

bool Font::LoadBaked(const std::string& bytes, const std::string& fontPath, const std::string& source)
{
    const auto refuse = [&](const std::string& why) {
        Log::Warning("[Font] " + source + " is not used (" + why + "); the atlas is rendered from the font");
        return false;
    };
    Source font;
    if (!ReadSource(fontPath, font)) {
        return refuse("cannot read " + fontPath);
    }
    Reader r(bytes);
    char magic[sizeof BAKED_MAGIC] = {};
    std::uint32_t pixelSize = 0, spread = 0, atlasWidth = 0;
    std::uint64_t characters = 0, size = 0, checksum = 0;
    if (!r.Bytes(magic, sizeof magic) || std::memcmp(magic, BAKED_MAGIC, sizeof magic) != 0) {
        return refuse("not a baked atlas");
    }
    if (!r.U32(pixelSize) || !r.U32(spread) || !r.U32(atlasWidth) || !r.U64(characters) || !r.U64(size) ||
        !r.U64(checksum)) {
        return refuse("cut short");
    }
    if (pixelSize != PIXEL_SIZE || spread != SPREAD || atlasWidth != ATLAS_WIDTH || characters != CharacterSetChecksum()) {
        return refuse("baked with other atlas settings");
    }
    if (size != font.size || checksum != font.checksum) {
        return refuse("baked from another font file");
    }
    float ascender = 0.0f, descender = 0.0f, lineHeight = 0.0f;
    std::uint32_t glyphCount = 0;
    if (!r.F32(ascender) || !r.F32(descender) || !r.F32(lineHeight) || !r.U32(glyphCount) ||
        glyphCount > CharacterSet().size()) {
        return refuse("cut short");
    }
    std::vector<Glyph> glyphs(glyphCount);
    for (Glyph& g : glyphs) {
        std::uint32_t visible = 0;
        if (!r.U32(g.codepoint) || !r.F32(g.advance) || !r.F32(g.quadMin.x) || !r.F32(g.quadMin.y) ||
            !r.F32(g.quadMax.x) || !r.F32(g.quadMax.y) || !r.F32(g.uvMin.x) || !r.F32(g.uvMin.y) ||
            !r.F32(g.uvMax.x) || !r.F32(g.uvMax.y) || !r.U32(visible)) {
            return refuse("cut short");
        }
        g.visible = visible != 0;
    }
    std::uint32_t pairCount = 0;
    if (!r.U32(pairCount) || pairCount > glyphCount * glyphCount) {
        return refuse("cut short");
    }
    std::unordered_map<std::uint64_t, float> kerning;
    for (std::uint32_t i = 0; i < pairCount; ++i) {
        std::uint64_t key = 0;
        float value = 0.0f;
        if (!r.U64(key) || !r.F32(value)) {
            return refuse("cut short");
        }
        kerning[key] = value;
    }
    std::uint32_t height = 0;
    if (!r.U32(height) || height == 0 || height > 16 * ATLAS_WIDTH) {
        return refuse("cut short");
    }
    std::vector<std::uint8_t> atlas(static_cast<std::size_t>(ATLAS_WIDTH) * height);
    if (!r.Bytes(atlas.data(), atlas.size()) || !r.AtEnd()) {
        return refuse("not the size it says");
    }
    m_glyphs = std::move(glyphs);
    m_index.clear();
    for (std::size_t i = 0; i < m_glyphs.size(); ++i) {
        m_index[m_glyphs[i].codepoint] = static_cast<int>(i);
    }
    m_kerning = std::move(kerning);
    m_atlas = std::move(atlas);
    m_atlasHeight = static_cast<int>(height);
    m_ascender = ascender;
    m_descender = descender;
    m_lineHeight = lineHeight;
    m_source = font;
    m_path = fontPath;
    Log::Info("[Font] " + std::filesystem::path(fontPath).filename().string() + ": " + std::to_string(m_glyphs.size()) +
              " glyphs in a " + std::to_string(ATLAS_WIDTH) + "x" + std::to_string(height) +
              " distance-field atlas, baked");
    return !m_glyphs.empty();
}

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
    FT_Property_Set(library, "sdf", "spread", &spread);
    FT_Set_Pixel_Sizes(face, 0, PIXEL_SIZE);
    const float em = static_cast<float>(PIXEL_SIZE);
    m_ascender = static_cast<float>(face->size->metrics.ascender) / 64.0f / em;
    m_descender = static_cast<float>(face->size->metrics.descender) / 64.0f / em;
    m_lineHeight = static_cast<float>(face->size->metrics.height) / 64.0f / em;

    struct Bitmap {
        int width = 0;
        int rows = 0;
        std::vector<std::uint8_t> pixels;
    };
    std::vector<Bitmap> bitmaps;
    m_glyphs.clear();
    m_index.clear();
    for (std::uint32_t cp : CharacterSet()) {
        const FT_UInt index = FT_Get_Char_Index(face, cp);
        if (index == 0 || FT_Load_Glyph(face, index, FT_LOAD_DEFAULT) != 0) {
            continue;
        }
        Glyph g;
        g.codepoint = cp;
        g.advance = static_cast<float>(face->glyph->advance.x) / 64.0f / em;
        Bitmap bitmap;
        if (face->glyph->outline.n_points > 0 && FT_Render_Glyph(face->glyph, FT_RENDER_MODE_SDF) == 0) {
            const FT_Bitmap& b = face->glyph->bitmap;
            bitmap.width = static_cast<int>(b.width);
            bitmap.rows = static_cast<int>(b.rows);
            bitmap.pixels.resize(static_cast<std::size_t>(bitmap.width) * bitmap.rows);
            for (int y = 0; y < bitmap.rows; ++y) {
                std::copy_n(b.buffer + y * b.pitch, bitmap.width, bitmap.pixels.begin() + y * bitmap.width);
            }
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
    FT_Done_Face(face);
    FT_Done_FreeType(library);

    // Shelf packing, tallest first, into a fixed width.
    std::vector<int> order(m_glyphs.size());
    for (std::size_t i = 0; i < order.size(); ++i) {
        order[i] = static_cast<int>(i);
    }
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
    while (height < y + shelf + PADDING) {
        height *= 2;
    }
    m_atlasHeight = height;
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
        g.uvMin = {static_cast<float>(places[i].x) / ATLAS_WIDTH, static_cast<float>(places[i].y) / height};
        g.uvMax = {static_cast<float>(places[i].x + b.width) / ATLAS_WIDTH,
                   static_cast<float>(places[i].y + b.rows) / height};
    }
    m_path = path;
    m_source = {};
    ReadSource(path, m_source);
    Log::Info("[Font] " + std::filesystem::path(path).filename().string() + ": " + std::to_string(m_glyphs.size()) +
              " glyphs in a " + std::to_string(ATLAS_WIDTH) + "x" + std::to_string(height) + " distance-field atlas");
    return !m_glyphs.empty();
}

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

bool Font::Has(std::uint32_t codepoint) const { return m_index.count(codepoint) != 0; }

float Font::Kerning(std::uint32_t left, std::uint32_t right) const
{
    if (m_kerning.empty()) {
        return 0.0f;
    }
    auto it = m_kerning.find(PairKey(left, right));
    return it == m_kerning.end() ? 0.0f : it->second;
}

Font& Font::Default(Runtime& run)
{
    FontSlot& slot = run.Extension<FontSlot>();
    if (!slot.tried) {
        slot.tried = true;
        std::error_code error;
        const std::string dir = run.options().resourceDir;
        const std::string installed = dir.empty() ? std::string() : dir + "/" + FONT_RESOURCE;
        if (!installed.empty() && std::filesystem::is_regular_file(installed, error)) {
            const std::string baked = std::filesystem::path(installed).replace_extension(BAKED_EXTENSION).string();
            const auto bytes = FileStorage::ReadPath(baked);
            if (!bytes || !slot.font.LoadBaked(*bytes, installed, std::filesystem::path(baked).filename().string())) {
                slot.font.Load(installed);
            }
        } else if (std::string(KELVANE_FONT_FILE).empty() || !slot.font.Load(KELVANE_FONT_FILE)) {
            Log::Error(std::string("[Font] No font: ") + FONT_RESOURCE + " is missing; texts stay empty");
        }
    }
    return slot.font;
}

} // namespace kelvane
