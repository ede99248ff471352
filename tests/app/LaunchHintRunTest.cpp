#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ScriptedLevel.h"
#include "TempFolder.h"
#include "app/Game.h"
#include "foundation/EventHandler.h"
#include "foundation/ScreenController.h"
#include "platform/objects/GameObject.h"
#include "platform/objects/Runtime.h"
#include "platform/objects/Scene.h"
#include "platform/objects/Transform.h"
#include "platform/text/TextRenderer.h"
#include "play/BallController.h"
#include "play/Paddle.h"
#include "ui/LaunchHint.h"

namespace kelvane::test {
namespace {

// 1-1 played by the script alone: the hint under the resting ball's paddle, until the first launch of
// the run, in both languages.
class LaunchHintRun : public ::testing::TestWithParam<const char*> {
protected:
    struct Look {
        bool shown = false;
        std::string text;
        float alpha = 0.0f;
        float left = 0.0f;  // the text's edges, world x
        float right = 0.0f;
        float x = 0.0f; // the text's place
        float y = 0.0f;
        float paddleX = 0.0f;
        float paddleY = 0.0f;
        bool ballResting = false;
    };

    static Look Read(Runtime& run)
    {
        Look look;
        std::vector<LaunchHint*> hints = run.activeScene().FindObjectsOfType<LaunchHint>();
        const Paddle* paddle = BallController::IsInstanced() ? BallController::instance()->paddle() : nullptr;
        if (hints.size() != 1 || !paddle) {
            ADD_FAILURE() << "no hint or no paddle";
            return look;
        }
        TextRenderer& text = *hints.front()->text.get();
        look.shown = text.enabled() && text.gameObject().activeInHierarchy();
        look.text = text.GetText();
        look.alpha = text.color.a;
        const float x = text.transform().position().x;
        const float scale = text.transform().lossyScale().x;
        look.left = x + (text.textCenter().x - text.textSize().x * 0.5f) * scale;
        look.right = x + (text.textCenter().x + text.textSize().x * 0.5f) * scale;
        look.x = x;
        look.y = text.transform().position().y;
        look.paddleX = paddle->transform().position().x;
        look.paddleY = paddle->transform().position().y;
        look.ballResting = paddle->HasAttachedBalls();
        return look;
    }

    TempFolder data;
};

TEST_P(LaunchHintRun, PulsesUnderTheRestingBallUntilTheFirstLaunchOfTheRun)
{
    const std::string language = GetParam();
    // Rest, move the paddle to the left edge (the mouse, unpressed), launch, then restart the level from the pause menu.
    CommandLine options = ScriptedLevel(data, "",
                                        "2.0 move 5 900\n"
                                        "3.0 key space\n"
                                        "4.0 key escape\n5.0 tap-button Restart\n");
    options.language = language;
    {
        Game game(options, [](const std::string&) {});
        ASSERT_TRUE(game.Start());
        Runtime& run = game.runtime();
        PlayFor(run, 1.5); // the rows have flown in, the ball rests
        const Look resting = Read(run);
        ASSERT_TRUE(resting.ballResting);
        EXPECT_TRUE(resting.shown);
        EXPECT_EQ(resting.text, language == "es" ? "Toca para lanzar" : "Tap to launch");
        EXPECT_LT(resting.y, resting.paddleY) << "under the paddle, away from the aimer and the bricks";
        EXPECT_FLOAT_EQ(resting.x, resting.paddleX) << "centred on the paddle";
        PlayFor(run, 0.5);
        EXPECT_GT(std::abs(Read(run).alpha - resting.alpha), 0.05f) << "it pulses";

        PlayFor(run, 0.5); // 2.5 s: the paddle is at the left edge
        const Look atEdge = Read(run);
        ASSERT_TRUE(atEdge.ballResting);
        EXPECT_TRUE(atEdge.shown);
        const ScreenController& screen = *ScreenController::instance();
        EXPECT_GE(atEdge.left, screen.GetScreenBoundaryXMin() + LaunchHint::EDGE_MARGIN - 1e-3f);
        EXPECT_LE(atEdge.right, screen.GetScreenBoundaryXMax() - LaunchHint::EDGE_MARGIN + 1e-3f);
        EXPECT_LT(atEdge.paddleX, resting.paddleX);

        PlayFor(run, 1.0); // 3.5 s: launched
        const Look flying = Read(run);
        EXPECT_FALSE(flying.ballResting);
        EXPECT_FALSE(flying.shown);

        PlayFor(run, 4.0); // the level again, its ball resting on the paddle: the run has launched before
        const Look again = Read(run);
        EXPECT_TRUE(again.ballResting);
        EXPECT_FALSE(again.shown);
    }
    EventHandler::ClearAll();
}

std::string LanguageName(const ::testing::TestParamInfo<const char*>& language) { return language.param; }

INSTANTIATE_TEST_SUITE_P(Languages, LaunchHintRun, ::testing::Values("en", "es"), LanguageName);

} // namespace
} // namespace kelvane::test
