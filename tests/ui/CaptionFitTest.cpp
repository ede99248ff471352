#include <gtest/gtest.h>

#include "foundation/LocalizationManager.h"
#include "foundation/MultilanguageString.h"
#include "platform/objects/GameObject.h"
#include "platform/text/TextRenderer.h"
#include "support/RunFixture.h"
#include "ui/ButtonBuilder.h"
#include "ui/ButtonHandler.h"
#include "ui/CaptionFit.h"

namespace kelvane::test {
namespace {

// A button whose Spanish caption is far longer than its body: each language's caption is as large as its
// own text allows, through every change of language, and a caption set from code is fitted too.
class CaptionFitTest : public RunFixture {
protected:
    ButtonHandler& Build(const MultilanguageString& caption)
    {
        ButtonStyle style;
        style.id = "Retry";
        style.size = {2.15f, 0.95f};
        style.fontSize = 0.36f;
        return ButtonBuilder::BuildBilingual(scene(), nullptr, glm::vec3(0.0f), style, caption);
    }
    static float Width(const TextRenderer& caption) { return caption.textSize().x; }
};

TEST_F(CaptionFitTest, EachLanguageShowsItsOwnCaptionAsLargeAsItFits)
{
    Frames(1); // the localization manager's start
    ButtonHandler& button = Build(MultilanguageString("RETRY", "REINTENTAR LA PARTIDA AHORA"));
    TextRenderer& caption = *button.textMesh.get();
    const float room = caption.rectSize.x;
    ASSERT_GT(room, 0.0f);
    EXPECT_EQ(caption.GetText(), "RETRY");
    EXPECT_FLOAT_EQ(caption.fontSize, 0.36f) << "the short English caption is not shrunk for the Spanish";

    LocalizationManager& localization = *LocalizationManager::instance();
    localization.ChangeLanguage();
    EXPECT_EQ(caption.GetText(), "REINTENTAR LA PARTIDA AHORA");
    EXPECT_LT(caption.fontSize, 0.36f);
    EXPECT_LE(Width(caption), room * 1.001f);
    EXPECT_GT(Width(caption), room * 0.95f) << "no smaller than it must be";

    localization.ChangeLanguage();
    EXPECT_EQ(caption.GetText(), "RETRY");
    EXPECT_FLOAT_EQ(caption.fontSize, 0.36f);

    // Hidden while the language changes, fitted as it shows again.
    button.gameObject().SetActive(false);
    localization.ChangeLanguage();
    button.gameObject().SetActive(true);
    EXPECT_LT(caption.fontSize, 0.36f);
    EXPECT_LE(Width(caption), room * 1.001f);

    button.SetCaption("OK");
    EXPECT_FLOAT_EQ(caption.fontSize, 0.36f);
}

} // namespace
} // namespace kelvane::test
