/*
 * Lets a bot play a level for 25 seconds offscreen, then checks the layout of the indicators by
 * their rectangles on the screen; the saved picture is not compared with anything. The renderers
 * are gathered as labelled boxes in frame pixels, and these are tested against the frame's borders
 * and then against one another. The same run also compares the lit stars with the star rule and
 * measures the captions of the level's buttons, including those in menus that have not been
 * opened.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "OffscreenShots.h"
#include "TempFolder.h"
#include "app/CommandLine.h"
#include "app/Game.h"
#include "foundation/EventHandler.h"
#include "foundation/MultilanguageFieldFormat.h"
#include "platform/objects/GameObject.h"
#include "platform/objects/Runtime.h"
#include "platform/objects/Scene.h"
#include "platform/render/Camera.h"
#include "platform/render/DesktopDisplay.h"
#include "platform/render/Graphics.h"
#include "platform/render/Image.h"
#include "platform/render/Renderer.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/text/TextRenderer.h"
#include "core/GameManager.h"
#include "core/ThreeStarRule.h"
#include "platform/physics/BoxCollider2D.h"
#include "ui/ButtonHandler.h"
#include "ui/CaptionFit.h"
#include "ui/UIController.h"

namespace kelvane::test {
namespace {

// Adapts ShotName to the signature GoogleTest wants for naming cases, so a test and its picture
// share a name.
std::string Name(const ::testing::TestParamInfo<ShotCase>& info) { return ShotName(info.param); }

class HudShots : public ::testing::TestWithParam<ShotCase> {};

// The level's indicators during play on each supported screen shape, in each language: every one inside
// the frame, none over another. The frames are kept in build/hud_shots/ to look at.
TEST_P(HudShots, TheIndicatorsStayInsideTheFrameAndApart)
{
    const ShotCase c = GetParam();
    TempFolder data;
    CommandLine options = OffscreenRun(data, c.width, c.height);
    options.level = std::make_pair(1, 3);
    options.bot = "follow";
    options.language = c.language;
    {
        Game game(options, [](const std::string&) {});
        Graphics& graphics = Graphics::Of(game.runtime());
        if (!game.window() || !graphics.available()) {
            GTEST_SKIP() << "no offscreen GL ES context here";
        }
        ASSERT_TRUE(game.Start());
        Runtime& run = game.runtime();
        for (int i = 0; i < 60 * 25; ++i) { // the fly-in, a launch and some points
            run.Frame(run.time().fixedDeltaTime());
        }
        graphics.DrawFrame();
        Image frame;
        ASSERT_TRUE(graphics.ReadFrame(frame));
        const std::filesystem::path folder = std::filesystem::path(KELVANE_BIN_DIR) / ".." / "hud_shots";
        std::filesystem::create_directories(folder);
        EXPECT_TRUE(frame.WritePng((folder / (ShotName(c) + ".png")).string()));

        UIController* ui = UIController::instance();
        Camera* camera = Camera::main();
        ASSERT_NE(ui, nullptr);
        ASSERT_NE(camera, nullptr);
        // Proves that the bot really scored, so the indicators are measured with values from play.
        EXPECT_GT(ui->score(), 0);
        // The lit stars are the three-star rule's, as the result line and the record count them.
        const GameManager& manager = *GameManager::instance();
        EXPECT_EQ(ui->GetStars(), ThreeStarRule::EarnedStars(manager.score(), manager.totalBricksBaseScorePoints(),
                                                             manager.totalExplosiveBricksSpawned()));
        std::vector<Box> boxes;
        // An ASSERT in a lambda leaves only the lambda: a missing renderer fails the test under
        // its label, no box is added, and the remaining indicators are still checked.
        const auto add = [&](const std::string& what, const Renderer* renderer) {
            ASSERT_NE(renderer, nullptr) << what;
            boxes.push_back(OnScreen(what, *renderer, *camera, frame.height));
        };
        add("lives", ui->livesText.get());
        // A missing field is passed on as null, so that add reports it instead of the test
        // dereferencing it.
        add("level", ui->levelField ? ui->levelField->gameObject().GetComponent<TextRenderer>() : nullptr);
        add("score", ui->scoreText.get());
        // front() and back() are undefined on an empty list, so this must stop the test first.
        ASSERT_FALSE(ui->stars.empty());
        add("first star", ui->stars.front().get());
        add("last star", ui->stars.back().get());
        add("coins", ui->coinsText.get());
        add("speed bar", ui->speedBarInactive.get());
        for (const Box& box : boxes) {
            EXPECT_GE(box.min.x, 0.0f) << box.what;
            EXPECT_GE(box.min.y, 0.0f) << box.what;
            EXPECT_LE(box.max.x, static_cast<float>(frame.width)) << box.what;
            EXPECT_LE(box.max.y, static_cast<float>(frame.height)) << box.what;
            // An empty box could pass the border checks and overlap nothing, so a width above 2
            // pixels is required as well.
            EXPECT_GT(box.max.x - box.min.x, 2.0f) << box.what; // something is drawn
        }
        // Every button of the level's menus holds its caption in the run's language.
        for (ButtonHandler* button : run.activeScene().FindObjectsOfType<ButtonHandler>(true)) {
            TextRenderer* caption = button->textMesh.get();
            const BoxCollider2D* body = button->gameObject().GetComponent<BoxCollider2D>();
            if (!caption || !body || caption->GetText().empty()) {
                continue;
            }
            // A menu not opened yet has not shown its language: show it as it will, fitted as it opens.
            if (auto* field = caption->gameObject().GetComponent<MultilanguageField>()) {
                // The order matters: the language sets the text, the fit works on that text, and
                // the mesh is rebuilt last so that textSize() measures the final caption.
                field->Prepare();
                field->SetLanguage(std::string(c.language) == "es" ? Languages::Spanish : Languages::English);
            }
            if (auto* fit = caption->gameObject().GetComponent<CaptionFit>()) {
                fit->Fit();
            }
            caption->ForceMeshUpdate();
            // Caption and body each carry their own world scale, so both widths are scaled before
            // they are compared: a text 3.0 wide at scale 0.5 takes 1.5 units.
            const float captionWidth = caption->textSize().x * caption->transform().lossyScale().x;
            const float bodyWidth = body->size.x * button->transform().lossyScale().x;
            EXPECT_LE(captionWidth, bodyWidth) << button->id << " \"" << caption->GetText() << "\"";
        }
        for (std::size_t i = 0; i < boxes.size(); ++i) {
            // Starting at i + 1 tests each pair once and no box against itself; the seven boxes
            // give 21 pairs.
            for (std::size_t j = i + 1; j < boxes.size(); ++j) {
                EXPECT_FALSE(boxes[i].Overlaps(boxes[j])) << boxes[i].what << " over " << boxes[j].what;
            }
        }
    }
    // Runs after the block has destroyed the Game, so the next case does not start with handlers
    // left from this one.
    EventHandler::ClearAll();
}

INSTANTIATE_TEST_SUITE_P(Screens, HudShots,
                         ::testing::Values(ShotCase{1080, 1920, "en"}, ShotCase{1080, 1920, "es"},
                                           ShotCase{1080, 2340, "en"}, ShotCase{1080, 2340, "es"},
                                           ShotCase{1536, 2048, "en"}, ShotCase{1536, 2048, "es"}),
                         Name);

} // namespace
} // namespace kelvane::test
