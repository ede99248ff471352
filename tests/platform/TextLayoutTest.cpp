/*
 * Lays out short texts and checks the measured size, line count and glyph quads, along with the
 * font's coverage. Most expectations compare one text with another or with the rectangle, so they
 * do not depend on the exact widths of the font's letters. Some tests set fields and read a
 * measurement straight away, relying on the renderer to notice the change, while others force the
 * layout first.
 */
#include <gtest/gtest.h>

#include "AllocationProbe.h"
#include "RunFixture.h"
#include "platform/text/Font.h"
#include "platform/text/TextRenderer.h"

namespace kelvane::test {
namespace {

class Texts : public RunFixture {
protected:
    // Each call makes a separate label that is already laid out, so measurements can be read from
    // the result directly.
    TextRenderer& MakeText(const std::string& text)
    {
        auto& label = Make("Label").AddComponent<TextRenderer>();
        label.text = text;
        label.ForceMeshUpdate();
        return label;
    }
};

TEST_F(Texts, TheFontHasEveryLetterOfBothLanguages)
{
    const Font& font = Font::Default(*run);
    ASSERT_TRUE(font.loaded());
    for (std::uint32_t cp : {U'¡', U'¿', U'ñ', U'Ñ', U'á', U'É', U'Í', U'Ó', U'Ú', U'ü', U'Ü', U'7', U'!', U'€'}) {
        EXPECT_TRUE(font.Has(cp)) << "U+" << std::hex << cp;
    }
}

TEST_F(Texts, RichTagsChangeSizeAndSpacing)
{
    const glm::vec2 plain = MakeText("NIVEL").textSize();
    const glm::vec2 big = MakeText("<size=2em>NIVEL</size>").textSize();
    const glm::vec2 spaced = MakeText("<cspace=0.5em>NIVEL</cspace>").textSize();
    const glm::vec2 percent = MakeText("<size=200%>NIVEL</size>").textSize();
    EXPECT_NEAR(big.y, plain.y * 2.0f, plain.y * 0.05f);
    EXPECT_NEAR(big.x, plain.x * 2.0f, plain.x * 0.05f);
    // 2em and 200% are two ways to write the same size, so they are held to a much tighter
    // tolerance than the comparison with the plain text.
    EXPECT_NEAR(percent.x, big.x, 1e-4f);
    // The spacing adds 4 x 0.5 = 2 units, which takes one em as one unit at the label's default
    // size.
    EXPECT_NEAR(spaced.x, plain.x + 4 * 0.5f, 0.01f); // four gaps between five letters
    // Twelve quads are the 3 characters of the opening tag, the 5 letters and the 4 characters of
    // the closing tag.
    EXPECT_EQ(MakeText("<b>NIVEL</b>").quads().size(), 12u); // unknown tags are drawn as they are
}

// Counters and popups change their texts every few frames.
TEST_F(Texts, LayingOutAWarmTextAgainAllocatesNothing)
{
    TextRenderer& counter = MakeText("<size=1.5em>12,345</size> points\nand a second line, long enough to wrap");
    counter.rectSize = {9.0f, 0.0f};
    // Built before the measured part, so that creating these strings does not count as an
    // allocation. They differ in length, tags and line count, which makes the lists shrink and
    // grow again between layouts.
    const std::string texts[] = {"<size=1.5em>99,999</size> points\nand a second line, long enough to wrap",
                                 "<cspace=0.1em>1</cspace>", "Combo x12\tbonus"};
    for (const std::string& t : texts) { // warm: every list reaches its largest size
        counter.SetText(t);
        counter.ForceMeshUpdate();
    }
    // Covers 60 layouts, 20 rounds of three texts; a single allocation in one of them fails the
    // test.
    EXPECT_EQ(AllocationsOf([&] {
                  for (int round = 0; round < 20; ++round) {
                      for (const std::string& t : texts) {
                          counter.SetText(t);
                          counter.ForceMeshUpdate();
                      }
                  }
              }),
              0);
    // The reused lists lay it out as a fresh text does.
    TextRenderer& fresh = MakeText("");
    fresh.rectSize = counter.rectSize;
    // The last text the counter laid out was texts[2], and the fresh label has the same rectangle,
    // so anything left over from the longer texts would show as a difference.
    fresh.SetText(texts[2]);
    EXPECT_EQ(counter.lineCount(), fresh.lineCount());
    EXPECT_EQ(counter.textSize(), fresh.textSize());
}

TEST_F(Texts, LinesBreakAtNewlinesAndWrapAtTheRect)
{
    EXPECT_EQ(MakeText("uno\ndos").lineCount(), 2);
    TextRenderer& wrapped = MakeText("");
    wrapped.rectSize = {7.0f, 0.0f};
    // The text is assigned without forcing a layout; lineCount has to bring it up to date by
    // itself.
    wrapped.text = "una frase bastante larga para romper";
    EXPECT_GT(wrapped.lineCount(), 2);
    EXPECT_LE(wrapped.textSize().x, 7.0f);
    EXPECT_EQ(MakeText("").quads().size(), 0u);
}

TEST_F(Texts, AlignmentPlacesTheBlockAroundTheOrigin)
{
    TextRenderer& text = MakeText("Hola");
    text.alignment = TextRenderer::Alignment::Left;
    // The centre less half the width is the left edge of the block, which lies on the origin for
    // left alignment. The right-hand case below adds half the width to get the right edge.
    EXPECT_NEAR(text.textCenter().x - text.textSize().x * 0.5f, 0.0f, 0.1f);
    text.alignment = TextRenderer::Alignment::Right;
    EXPECT_NEAR(text.textCenter().x + text.textSize().x * 0.5f, 0.0f, 0.1f);
    text.alignment = TextRenderer::Alignment::Center;
    EXPECT_NEAR(text.textCenter().x, 0.0f, 0.1f);
    EXPECT_GT(text.bounds().size().x, 0.0f);
}

} // namespace
} // namespace kelvane::test

namespace kelvane::test {
namespace {

TEST_F(Texts, TabsLineColumnsUpAtTheirStops)
{
    // The glyph after the tab starts at the same place whatever came before it on the line.
    auto startOfLast = [this](const std::string& text) {
        TextRenderer& label = MakeText(text);
        label.alignment = TextRenderer::Alignment::Left;
        // Wide enough to keep these texts on one line; a wrap would move the last glyph back to
        // the start of a line.
        label.rectSize = {20.0f, 0.0f};
        label.ForceMeshUpdate();
        return label.quads().back().min.x;
    };
    // "Level 1-3" and "Level 10-10" differ by two characters but end before the same stop, so the
    // bracket starts at the same place in both.
    const float shortLine = startOfLast("Level 1-3\t(");
    EXPECT_NEAR(startOfLast("Level 10-10\t("), shortLine, 1e-4f);
    EXPECT_NEAR(startOfLast("L\t("), startOfLast("Lev\t("), 1e-4f);
    // A second tab goes to the next stop, tabSize em further on.
    EXPECT_NEAR(startOfLast("L\t\t(") - startOfLast("L\t("), 4.0f, 1e-4f);
    // Only a and b have quads. This is also why startOfLast can take the last quad for the glyph
    // after the tab.
    EXPECT_EQ(MakeText("a\tb").quads().size(), 2u); // the tab draws nothing
}

} // namespace
} // namespace kelvane::test
