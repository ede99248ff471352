/*
 * Checks the shipped text table: entries are present, lists have the length their users index, and
 * the font has a glyph for each character shown. The fixture starts a Runtime on the data folder,
 * and the tests then read TextTable::Current(). For the font check a text goes through
 * WithoutRichTags, then DecodeUtf8, and each code point is looked up with FreeType. The last test
 * tries those two helpers on fixed strings.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <optional>
#include <regex>
#include <string>
#include <vector>

#include <ft2build.h>
#include FT_FREETYPE_H

#include "foundation/TextTable.h"
#include "platform/objects/Log.h"
#include "platform/objects/Runtime.h"

namespace kelvane {
namespace {

// The code points of a UTF-8 text, or nothing when it is not valid UTF-8.
std::optional<std::vector<std::uint32_t>> DecodeUtf8(const std::string& text)
{
    std::vector<std::uint32_t> points;
    for (std::size_t i = 0; i < text.size();) {
        const auto lead = static_cast<unsigned char>(text[i]);
        // The high bits of the first byte give the length of the sequence. A byte such as 0x80,
        // which can only continue a sequence, matches none of them and yields 0.
        const int length = lead < 0x80 ? 1 : (lead >> 5) == 0x6 ? 2 : (lead >> 4) == 0xE ? 3 : (lead >> 3) == 0x1E ? 4 : 0;
        // The second half catches a sequence cut off by the end of the text, before the loop below
        // would read past it.
        if (length == 0 || i + static_cast<std::size_t>(length) > text.size()) {
            return std::nullopt;
        }
        // A longer sequence leaves fewer value bits in its first byte: the mask is 0x1F for two
        // bytes, 0x0F for three and 0x07 for four. For Ñ, bytes C3 91, this gives 3, and the loop
        // makes it 3 * 64 + 0x11 = 0xD1.
        std::uint32_t point = length == 1 ? lead : lead & (0x7Fu >> length);
        for (int k = 1; k < length; ++k) {
            const auto next = static_cast<unsigned char>(text[i + static_cast<std::size_t>(k)]);
            if ((next & 0xC0) != 0x80) {
                return std::nullopt;
            }
            point = (point << 6) | (next & 0x3Fu);
        }
        points.push_back(point);
        i += static_cast<std::size_t>(length);
    }
    return points;
}

// What the player sees of a text: the renderer's size and spacing tags draw nothing.
std::string WithoutRichTags(const std::string& text)
{
    // Matches opening and closing forms, with or without a value. Other tags stay in the text, so
    // their characters are checked against the font like the rest. Static, so the pattern is
    // compiled once.
    static const std::regex tags(R"(</?(size|cspace)(=[^>]*)?>)");
    return std::regex_replace(text, tags, "");
}

class ShippedTexts : public ::testing::Test {
protected:
    ShippedTexts() : run(Options()) {}
    static Runtime::Options Options()
    {
        Runtime::Options options;
        options.resourceDir = KELVANE_DATA_DIR;
        return options;
    }

    // Declared before run, so messages logged while the Runtime starts are captured as well.
    LogCapture log;
    Runtime run;
};

TEST_F(ShippedTexts, EveryTextHasBothLanguagesAndTheListsTheirSizes)
{
    const TextTable& table = TextTable::Current();
    EXPECT_TRUE(log.Lines().empty()) << log.Texts().front();
    ASSERT_FALSE(table.entries().empty());
    for (const auto& [id, text] : table.entries()) {
        // A few pieces are blank in one language by design (the Spanish "hace " has no English twin).
        EXPECT_FALSE(text.english().empty() && text.spanish().empty()) << id;
    }

    struct List {
        const char* id;
        std::size_t size; // the enumeration that indexes it
    };
    for (const List& list : {List{"PowerUp.descriptions", 14}, List{"UIController.comboMessages", 25},
                             List{"UpgradesMenu.UpgradeUnitNames", 5}, List{"UpgradeTab.UpgradeCategoryNames", 3},
                             List{"LevelSelectionMenu.difficultyString", 3},
                             List{"LevelSelectionMenu.difficultyStringNoAccent", 3},
                             List{"UpgradeConfiguration.names", 10}, List{"UpgradeConfiguration.descriptions", 10}}) {
        // A list that is too short would leave some value of its enumeration without a text, and
        // one that is too long suggests the two have drifted apart.
        EXPECT_EQ(table.GetList(list.id).size(), list.size) << list.id;
    }
    EXPECT_EQ(table.Get("PowerUp.descriptions", 12), MultilanguageString("ENERGYBALL!", "BOLA DE\nENERGÍA!"));
    // Index 24 is the last of the 25 messages, so an entry dropped or added further up shows here
    // as a shifted text.
    EXPECT_EQ(table.Get("UIController.comboMessages", 24), MultilanguageString("Astronomical !", "¡ Astronómico !"));
    EXPECT_EQ(table.Get("SceneLoader.loadingString"), MultilanguageString("LOADING...", "CARGANDO..."));
    EXPECT_EQ(table.Get("Tools.TIMEPASSED_PREFIX"), MultilanguageString("", "hace "));
    EXPECT_TRUE(log.Lines().empty());
}

TEST_F(ShippedTexts, TheFontDrawsEveryCharacterOfBothLanguages)
{
    FT_Library library = nullptr;
    ASSERT_EQ(FT_Init_FreeType(&library), 0);
    FT_Face face = nullptr;
    ASSERT_EQ(FT_New_Face(library, KELVANE_FONT_FILE, 0, &face), 0) << KELVANE_FONT_FILE;

    std::vector<std::string> faults;
    for (const auto& [id, text] : TextTable::Current().entries()) {
        for (const std::string* language : {&text.english(), &text.spanish()}) {
            const auto points = DecodeUtf8(WithoutRichTags(*language));
            if (!points) {
                // Faults are collected instead of ending the test, so the final message can give
                // their number; a character missing from several texts counts each time.
                faults.push_back(id + ": not UTF-8");
                continue;
            }
            for (const std::uint32_t point : *points) {
                // FreeType answers 0 when the font has no glyph for a code point. A line break is
                // exempt because it moves the text and draws nothing.
                if (point != '\n' && FT_Get_Char_Index(face, point) == 0) {
                    char code[16];
                    std::snprintf(code, sizeof(code), "U+%04X", static_cast<unsigned>(point));
                    faults.push_back(id + ": " + code);
                }
            }
        }
    }
    // The face goes first, since closing the library also frees the faces opened from it.
    FT_Done_Face(face);
    FT_Done_FreeType(library);
    EXPECT_TRUE(faults.empty()) << faults.size() << " characters the font lacks, first " << faults.front();
}

TEST(TextCharacters, TheCheckSeesThroughRichTagsAndRefusesBrokenText)
{
    // The leading spaces belong to the text and must survive the removal of the tags.
    EXPECT_EQ(WithoutRichTags("<size=0.95em><cspace=-0.2em>    INICIAR</cspace></size>"), "    INICIAR");
    EXPECT_EQ(DecodeUtf8("¡Ñ"), (std::vector<std::uint32_t>{0xA1, 0xD1}));
    // C3 announces two bytes and only one is there. In the next text E9 announces three, which the
    // length allows, but the "t" after it is no continuation byte.
    EXPECT_FALSE(DecodeUtf8("\xC3"));
    EXPECT_FALSE(DecodeUtf8("\xE9t\xE9"));
}

} // namespace
} // namespace kelvane
