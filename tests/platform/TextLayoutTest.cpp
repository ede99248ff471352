#include <gtest/gtest.h>

#include "RunFixture.h"
#include "platform/text/Font.h"
#include "platform/text/TextRenderer.h"

namespace kelvane::test {
namespace {

class Texts : public RunFixture {
protected:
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
    EXPECT_NEAR(percent.x, big.x, 1e-4f);
    EXPECT_NEAR(spaced.x, plain.x + 4 * 0.5f, 0.01f); // four gaps between five letters
    EXPECT_EQ(MakeText("<b>NIVEL</b>").quads().size(), 12u); // unknown tags are drawn as they are
}

TEST_F(Texts, LinesBreakAtNewlinesAndWrapAtTheRect)
{
    EXPECT_EQ(MakeText("uno\ndos").lineCount(), 2);
    TextRenderer& wrapped = MakeText("");
    wrapped.rectSize = {7.0f, 0.0f};
    wrapped.text = "una frase bastante larga para romper";
    EXPECT_GT(wrapped.lineCount(), 2);
    EXPECT_LE(wrapped.textSize().x, 7.0f);
    EXPECT_EQ(MakeText("").quads().size(), 0u);
}

TEST_F(Texts, AlignmentPlacesTheBlockAroundTheOrigin)
{
    TextRenderer& text = MakeText("Hola");
    text.alignment = TextRenderer::Alignment::Left;
    EXPECT_NEAR(text.textCenter().x - text.textSize().x * 0.5f, 0.0f, 0.1f);
    text.alignment = TextRenderer::Alignment::Right;
    EXPECT_NEAR(text.textCenter().x + text.textSize().x * 0.5f, 0.0f, 0.1f);
    text.alignment = TextRenderer::Alignment::Center;
    EXPECT_NEAR(text.textCenter().x, 0.0f, 0.1f);
    EXPECT_GT(text.bounds().size().x, 0.0f);
}

} // namespace
} // namespace kelvane::test
