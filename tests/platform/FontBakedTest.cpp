#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "TempFolder.h"
#include "platform/objects/Log.h"
#include "platform/storage/FileStorage.h"
#include "platform/text/Font.h"

namespace kelvane::test {
namespace {

const std::string FONT = KELVANE_DATA_DIR "/fonts/ui-bold.ttf";

// Rendered once for the whole program: it takes half a second.
const Font& Rendered()
{
    static Font font;
    static const bool loaded = font.Load(FONT);
    EXPECT_TRUE(loaded);
    return font;
}

void ExpectSameFont(const Font& a, const Font& b)
{
    EXPECT_EQ(a.atlas(), b.atlas());
    EXPECT_EQ(a.atlasHeight(), b.atlasHeight());
    EXPECT_EQ(a.ascender(), b.ascender());
    EXPECT_EQ(a.descender(), b.descender());
    EXPECT_EQ(a.lineHeight(), b.lineHeight());
    for (std::uint32_t c : Font::CharacterSet()) {
        ASSERT_EQ(a.Has(c), b.Has(c)) << c;
        const Font::Glyph* x = a.Find(c);
        const Font::Glyph* y = b.Find(c);
        ASSERT_TRUE(x && y);
        EXPECT_EQ(x->codepoint, y->codepoint);
        EXPECT_EQ(x->advance, y->advance);
        EXPECT_EQ(x->quadMin, y->quadMin);
        EXPECT_EQ(x->quadMax, y->quadMax);
        EXPECT_EQ(x->uvMin, y->uvMin);
        EXPECT_EQ(x->uvMax, y->uvMax);
        EXPECT_EQ(x->visible, y->visible);
    }
    for (std::uint32_t left : {'A', 'T', 'V', 'W', 'Y', 'L', 'P', 'f'}) {
        for (std::uint32_t right : {'A', 'o', 'v', 'y', '.', ',', 'T'}) {
            EXPECT_EQ(a.Kerning(left, right), b.Kerning(left, right)) << char(left) << char(right);
        }
    }
}

// The build bakes the atlas the game would render; read back, it is that font to the last texel, and the
// file in the data folder is what the font renders today.
TEST(FontBaked, TheBakedAtlasIsTheRenderedFontToTheLastTexel)
{
    const Font& rendered = Rendered();
    const std::string bytes = rendered.SaveBaked();
    ASSERT_FALSE(bytes.empty());
    Font baked;
    LogCapture log;
    ASSERT_TRUE(baked.LoadBaked(bytes, FONT, "test.sdf"));
    ExpectSameFont(rendered, baked);
    EXPECT_EQ(baked.SaveBaked(), bytes);
    EXPECT_EQ(FileStorage::ReadPath(KELVANE_DATA_DIR "/fonts/ui-bold.sdf"), bytes) << "the build's baked atlas is current";
    EXPECT_TRUE(log.Contains("[Font] ui-bold.ttf: 207 glyphs in a 1024x512 distance-field atlas, baked"));
}

// What is not an atlas of this very font file is refused, with a warning, and the font stays as it was;
// the game then renders the atlas from the font.
TEST(FontBaked, AnAtlasOfAnotherFontOrCutShortIsRefused)
{
    const std::string bytes = Rendered().SaveBaked();
    TempFolder folder;
    std::string other = FileStorage::ReadPath(FONT).value_or("");
    ASSERT_FALSE(other.empty());
    other[other.size() / 2] ^= 0x20;
    const std::string otherFont = folder.path() + "/other.ttf";
    std::ofstream(otherFont, std::ios::binary) << other;
    struct Case {
        const char* what;
        std::string bytes;
        std::string font;
        const char* reason;
    } cases[] = {
        {"another font file", bytes, otherFont, "baked from another font file"},
        {"a missing font file", bytes, folder.path() + "/missing.ttf", "cannot read"},
        {"not an atlas", "PNG....", FONT, "not a baked atlas"},
        {"cut short in the header", bytes.substr(0, 20), FONT, "cut short"},
        {"cut short in the atlas", bytes.substr(0, bytes.size() - 1), FONT, "not the size it says"},
        {"with bytes after the end", bytes + "x", FONT, "not the size it says"},
    };
    for (const Case& c : cases) {
        LogCapture log;
        Font font;
        EXPECT_FALSE(font.LoadBaked(c.bytes, c.font, "ui-bold.sdf")) << c.what;
        EXPECT_FALSE(font.loaded()) << c.what;
        ASSERT_EQ(log.Lines().size(), 1u) << c.what;
        EXPECT_EQ(log.Lines()[0].level, LogLevel::Warning) << c.what;
        EXPECT_NE(log.Lines()[0].text.find(c.reason), std::string::npos) << c.what << ": " << log.Lines()[0].text;
    }
}

} // namespace
} // namespace kelvane::test
