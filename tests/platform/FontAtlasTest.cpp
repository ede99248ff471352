/*
 * Compares a font rendered from its TTF file with the same font read back from a saved
 * distance-field atlas, and checks that unfit atlases are refused. The fixture gives each test a
 * scratch folder for the files it writes and captures the log while the test runs. LoadAtlas takes
 * the font file beside the atlas, because an atlas counts only for the very font it was made from.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <unistd.h>

#include "platform/objects/Log.h"
#include "platform/text/Font.h"

namespace kelvane::test {
namespace {

namespace fs = std::filesystem;

const std::string FONT = std::string(KELVANE_DATA_DIR) + "/fonts/ui-bold.ttf";

class FontAtlas : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A folder left by an earlier run that ended before TearDown could hold old files under
        // the same name, so it is emptied first.
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }

    static void ExpectSame(const Font& a, const Font& b)
    {
        EXPECT_EQ(a.atlas(), b.atlas());
        EXPECT_EQ(a.atlasHeight(), b.atlasHeight());
        EXPECT_FLOAT_EQ(a.lineHeight(), b.lineHeight());
        EXPECT_FLOAT_EQ(a.Kerning('A', 'V'), b.Kerning('A', 'V'));
        // A plain letter, an accented one, a sign outside Latin-1 and the space, which has an
        // advance but nothing to draw; the visible flag is compared for that reason.
        for (const std::uint32_t cp : {U'A', U'ñ', U'€', U' '}) {
            // An ASSERT in a helper leaves only the helper. The calling test goes on, though it is
            // marked as failed.
            ASSERT_NE(b.Find(cp), nullptr);
            EXPECT_FLOAT_EQ(a.Find(cp)->advance, b.Find(cp)->advance);
            EXPECT_EQ(a.Find(cp)->uvMax, b.Find(cp)->uvMax);
            EXPECT_EQ(a.Find(cp)->visible, b.Find(cp)->visible);
        }
    }

    // One folder per test: CTest runs the tests side by side.
    const fs::path dir = fs::temp_directory_path() /
                         ("kelvane-font-atlas-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) +
                          "-" + std::to_string(::getpid()));
    LogCapture log;
};

// The build renders the atlas beside the game's font; it matches what rendering the font gives now, and
// a saved atlas reads back the same.
TEST_F(FontAtlas, TheBuildsAtlasAndASavedOneGiveTheRenderedFont)
{
    Font rendered;
    ASSERT_TRUE(rendered.Load(FONT));
    Font shipped;
    ASSERT_TRUE(shipped.LoadAtlas(Font::AtlasPathFor(FONT), FONT));
    ExpectSame(rendered, shipped);

    const std::string saved = (dir / "copy.sdf").string();
    ASSERT_TRUE(rendered.SaveAtlas(saved));
    Font reread;
    ASSERT_TRUE(reread.LoadAtlas(saved, FONT));
    ExpectSame(rendered, reread);
}

// An atlas made from another font file, or cut short, is refused and leaves the font as it was.
TEST_F(FontAtlas, AnAtlasOfAnotherFontOrCutShortIsRefused)
{
    std::ifstream in(FONT, std::ios::binary);
    std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Makes sure the font was really read; with no bytes, the middle byte changed below would not
    // exist.
    ASSERT_GT(bytes.size(), 1000u);
    // XOR with a nonzero value is certain to change the byte, whatever it was, while the file
    // keeps its size. A check on the size alone would therefore not notice this font.
    bytes[bytes.size() / 2] = static_cast<char>(bytes[bytes.size() / 2] ^ 0x5a);
    const std::string changed = (dir / "changed.ttf").string();
    // The unnamed stream closes at the end of the statement, so the bytes are on file before
    // LoadAtlas opens it.
    std::ofstream(changed, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    Font font;
    EXPECT_FALSE(font.LoadAtlas(Font::AtlasPathFor(FONT), changed));
    EXPECT_FALSE(font.loaded());

    std::ifstream atlasIn(Font::AtlasPathFor(FONT), std::ios::binary);
    std::vector<char> atlas((std::istreambuf_iterator<char>(atlasIn)), std::istreambuf_iterator<char>());
    const std::string cut = (dir / "cut.sdf").string();
    std::ofstream(cut, std::ios::binary).write(atlas.data(), static_cast<std::streamsize>(atlas.size() - 10));
    // The same Font object goes through all the refusals, so anything a refused load left behind
    // would show in loaded() at the end.
    EXPECT_FALSE(font.LoadAtlas(cut, FONT));
    EXPECT_FALSE(font.LoadAtlas((dir / "none.sdf").string(), FONT));
    EXPECT_FALSE(font.loaded());
}

} // namespace
} // namespace kelvane::test
