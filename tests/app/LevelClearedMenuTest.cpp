/*
 * Runs the whole game in process, with the follow bot playing a level to its end, and checks what
 * the level-cleared menu shows and when. The first test reads the score off the menu, lets the
 * script tap Next, and compares the score with the game's result line. The other two go through
 * WatchTheClearedMenu, which samples the menu after every frame and returns first-seen times, so
 * they compare the gaps between parts rather than absolute moments. Each run destroys its Game at
 * the end of an inner scope before EventHandler::ClearAll() is called.
 */
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <type_traits>
#include <vector>

#include "ScriptedLevel.h"
#include "TempFolder.h"
#include "app/CommandLine.h"
#include "app/Game.h"
#include "core/GameManager.h"
#include "foundation/EventHandler.h"
#include "platform/objects/GameObject.h"
#include "platform/objects/Runtime.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/text/TextRenderer.h"
#include "ui/LevelClearedMenu.h"
#include "ui/UIController.h"
#include "ui/UISharedConfiguration.h"

namespace kelvane::test {
namespace {

// The bot clears 1-1 (about 86 s of play); the script then taps the level-cleared menu's Next.
TEST(LevelClearedMenu, CountsTheResultAndNextStartsTheFollowingLevel)
{
    TempFolder data;
    const CommandLine options = ScriptedLevel(data, "follow", "96 tap-button Next\n");
    std::string result;
    std::string shownScore;
    int levelAfter = 0;
    {
        // The callback overwrites result on each call, so it ends up holding the last line the
        // game wrote.
        Game game(options, [&result](const std::string& line) { result = line; });
        ASSERT_TRUE(game.Start());
        Runtime& run = game.runtime();
        // Stops between the clear at about 86 s and the tap at 96 s, while the menu is still open
        // to be read; the 3 s played below carry the run past the tap.
        PlayFor(run, 95.0);
        UIController* ui = UIController::instance();
        ASSERT_NE(ui->levelClearedMenu.get(), nullptr);
        EXPECT_TRUE(ui->levelClearedMenu->mainAnimationFinished());
        shownScore = ui->levelClearedMenu->scoreText->GetText();
        PlayFor(run, 3.0);
        levelAfter = GameManager::CurrentLevelId();
    }
    EventHandler::ClearAll();
    std::vector<std::string> log;
    std::istringstream lines(data.ReadFile("ui.log"));
    for (std::string line; std::getline(lines, line);) {
        // Cuts each line at its second space, so "screen LevelCleared open" is kept as "screen
        // LevelCleared"; a line with fewer than two spaces is kept whole.
        log.push_back(line.substr(0, line.find(' ', line.find(' ') + 1)));
    }
    const auto has = [&log](const std::string& what) { return std::find(log.begin(), log.end(), what) != log.end(); };
    EXPECT_TRUE(has("screen LevelCleared")) << data.ReadFile("ui.log");
    EXPECT_TRUE(has("button Next"));
    EXPECT_TRUE(has("button Retry"));
    EXPECT_TRUE(has("button Menu"));
    // "2,330" on the menu for "score=2330" in the result line.
    std::string digits;
    for (char c : shownScore) {
        if (c != ',') {
            digits += c;
        }
    }
    // The spaces around the search text make it match the whole number: 233 on the menu would not
    // pass for "score=2330".
    EXPECT_NE(result.find(" score=" + digits + " "), std::string::npos) << result << " / " << shownScore;
    EXPECT_EQ(levelAfter, 2);
}

// When each part of the level-cleared menu first showed, in seconds after the menu opened (-1: never).
struct Showing {
    // One entry per star slot, sized when the menu opens; it stays empty if the menu never does.
    std::vector<double> stars;
    double perfect = -1.0;
    double buttons = -1.0;
    double rays = -1.0;
    // At the end: the stars in the difficulty's colour, and the lit perfect sheens.
    int starsInTheDifficultysColour = 0;
    int whiteStars = 0;
    int perfectSheens = 0;
};

// The bot plays `level` at 1536x2048 until its level-cleared menu has played all of its animation.
Showing WatchTheClearedMenu(std::pair<int, int> level)
{
    TempFolder data;
    // With an empty script nothing taps the menu, so it stays open while its animation plays.
    CommandLine options = ScriptedLevel(data, "follow", "");
    options.level = level;
    options.width = 1536;
    options.height = 2048;
    Showing seen;
    {
        Game game(options, [](const std::string&) {});
        // ASSERT_TRUE returns without a value, which a function returning Showing cannot do, hence
        // the non-fatal check.
        EXPECT_TRUE(game.Start());
        Runtime& run = game.runtime();
        // A GameObject is asked directly, a component through the object it sits on. An empty
        // reference counts as not shown.
        const auto shown = [](const auto& ref) {
            if constexpr (std::is_same_v<std::decay_t<decltype(ref)>, Ref<GameObject>>) {
                return ref.get() && ref->activeInHierarchy();
            } else {
                return ref.get() && ref->gameObject().activeInHierarchy();
            }
        };
        double opened = -1.0;
        // Gives up after 12000 frames, 200 s at 60 frames a second, so a level that is never
        // cleared cannot hang the test.
        for (int frame = 0; frame < 200 * 60; ++frame) {
            run.Frame(run.time().fixedDeltaTime());
            LevelClearedMenu* menu = UIController::IsInstanced() ? UIController::instance()->levelClearedMenu.get() : nullptr;
            if (!menu) {
                continue;
            }
            const double now = frame / 60.0;
            if (opened < 0.0) {
                if (!menu->gameObject().activeInHierarchy()) {
                    continue;
                }
                opened = now;
                seen.stars.assign(menu->stars.size(), -1.0);
            }
            // Writes a time just once, while the entry is still negative. Times count from the
            // opening and so are never below zero, which keeps them distinct from the -1 of a part
            // not yet seen.
            const auto mark = [&](double& at, bool on) {
                if (at < 0.0 && on) {
                    at = now - opened;
                }
            };
            for (std::size_t i = 0; i < menu->stars.size(); ++i) {
                mark(seen.stars[i], shown(menu->stars[i].starEnabled));
            }
            mark(seen.perfect, shown(menu->perfectText));
            mark(seen.buttons, shown(menu->subMenu));
            mark(seen.rays, shown(menu->lightRays));
            // Sampling goes on for a second after the buttons show, so light rays arriving a
            // little late would still be noted. With buttons at 4.0 the final counts are taken
            // once the menu has been open for more than 5.0 s.
            if (menu->mainAnimationFinished() && now - opened > seen.buttons + 1.0) {
                const glm::vec4 difficulty = UISharedConfiguration::instance()->GetDifficultyColorSettings().color;
                for (const LevelClearedMenu::Star& star : menu->stars) {
                    if (shown(star.starEnabled)) {
                        // The comparison is exact, so a star still partway between two colours
                        // counts for neither.
                        seen.starsInTheDifficultysColour += star.starEnabled->color == difficulty ? 1 : 0;
                        seen.whiteStars += star.starEnabled->color == glm::vec4(1.0f) ? 1 : 0;
                    }
                    seen.perfectSheens += shown(star.starPerfectGlow) ? 1 : 0;
                }
                break;
            }
        }
        // On failure the returned stars are empty, and the callers' size assertion stops them
        // before they index into it.
        EXPECT_GE(opened, 0.0) << "the level was not cleared";
    }
    EventHandler::ClearAll();
    return seen;
}

constexpr double FRAME = 1.0 / 60.0;

TEST(LevelClearedMenu, ThreeStarsFlyInThenThePerfectBannerThenTheButtonsWithTheLightRays)
{
    const Showing seen = WatchTheClearedMenu({1, 1}); // three stars, no ball lost
    ASSERT_EQ(seen.stars.size(), 3u);
    ASSERT_GT(seen.stars[0], 0.0);
    // Both times are rounded to whole frames, so their difference may be off by a frame or so; two
    // frames allow about 0.033 s.
    EXPECT_NEAR(seen.stars[1] - seen.stars[0], LevelClearedMenu::STARS_ANIMATION_INTERVAL, 2 * FRAME);
    EXPECT_NEAR(seen.stars[2] - seen.stars[1], LevelClearedMenu::STARS_ANIMATION_INTERVAL, 2 * FRAME);
    EXPECT_NEAR(seen.perfect - seen.stars[2], LevelClearedMenu::STARS_ANIMATION_INTERVAL, 2 * FRAME);
    // The banner's flight, its sound and a pause before the buttons come.
    EXPECT_NEAR(seen.buttons - seen.perfect, LevelClearedMenu::STARS_ANIMATION_INTERVAL + LevelClearedMenu::PERFECT_DURATION + 0.5,
                2 * FRAME);
    EXPECT_NEAR(seen.rays, seen.buttons, FRAME);
    EXPECT_EQ(seen.starsInTheDifficultysColour, 3) << "a perfect game turns the white stars to the difficulty's colour";
    EXPECT_EQ(seen.perfectSheens, 3);
}

TEST(LevelClearedMenu, TwoStarsFlyInThenTheButtonsWithNoBannerAndNoRays)
{
    const Showing seen = WatchTheClearedMenu({1, 5}); // two stars
    // The menu has three slots whatever was earned; the unearned third keeps its -1.
    ASSERT_EQ(seen.stars.size(), 3u);
    ASSERT_GT(seen.stars[0], 0.0);
    EXPECT_NEAR(seen.stars[1] - seen.stars[0], LevelClearedMenu::STARS_ANIMATION_INTERVAL, 2 * FRAME);
    EXPECT_EQ(seen.stars[2], -1.0);
    EXPECT_EQ(seen.perfect, -1.0);
    EXPECT_NEAR(seen.buttons - seen.stars[1], LevelClearedMenu::STARS_ANIMATION_INTERVAL, 2 * FRAME);
    EXPECT_EQ(seen.rays, -1.0);
    EXPECT_EQ(seen.whiteStars, 2);
    EXPECT_EQ(seen.perfectSheens, 0);
}

} // namespace
} // namespace kelvane::test
