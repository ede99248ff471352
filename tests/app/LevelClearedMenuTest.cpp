#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "TempFolder.h"
#include "app/CommandLine.h"
#include "app/Game.h"
#include "core/GameManager.h"
#include "foundation/EventHandler.h"
#include "platform/objects/Runtime.h"
#include "platform/text/TextRenderer.h"
#include "ui/LevelClearedMenu.h"
#include "ui/UIController.h"

namespace kelvane::test {
namespace {

// The bot clears 1-1 (about 86 s of play); the script then taps the level-cleared menu's Next.
TEST(LevelClearedMenu, CountsTheResultAndNextStartsTheFollowingLevel)
{
    TempFolder data;
    data.WriteFile("script.txt", "96 tap-button Next\n");
    CommandLine options;
    options.headless = true;
    options.level = std::make_pair(1, 1);
    options.bot = "follow";
    options.dataDir = data.path();
    options.inputScript = data / "script.txt";
    options.uiLog = data / "ui.log";
    std::string result;
    std::string shownScore;
    int levelAfter = 0;
    {
        Game game(options, [&result](const std::string& line) { result = line; });
        ASSERT_TRUE(game.Start());
        Runtime& run = game.runtime();
        for (int frame = 0; frame < 95 * 60; ++frame) {
            run.Frame(run.time().fixedDeltaTime());
        }
        UIController* ui = UIController::instance();
        ASSERT_NE(ui->levelClearedMenu.get(), nullptr);
        EXPECT_TRUE(ui->levelClearedMenu->mainAnimationFinished());
        shownScore = ui->levelClearedMenu->scoreText->GetText();
        for (int frame = 0; frame < 3 * 60; ++frame) {
            run.Frame(run.time().fixedDeltaTime());
        }
        levelAfter = GameManager::CurrentLevelId();
    }
    EventHandler::ClearAll();
    std::vector<std::string> log;
    std::istringstream lines(data.ReadFile("ui.log"));
    for (std::string line; std::getline(lines, line);) {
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
    EXPECT_NE(result.find(" score=" + digits + " "), std::string::npos) << result << " / " << shownScore;
    EXPECT_EQ(levelAfter, 2);
}

TEST(LevelClearedMenu, CountsInSixtyFiveFramesAtMost)
{
    EXPECT_EQ(LevelClearedMenu::CountStep(1300), 20);
    EXPECT_EQ(LevelClearedMenu::CountStep(64), 1);
    EXPECT_EQ(LevelClearedMenu::CountStep(130), 2);
}

} // namespace
} // namespace kelvane::test
