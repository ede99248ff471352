#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "ScriptedLevel.h"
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
    const CommandLine options = ScriptedLevel(data, "follow", "96 tap-button Next\n");
    std::string result;
    std::string shownScore;
    int levelAfter = 0;
    {
        Game game(options, [&result](const std::string& line) { result = line; });
        ASSERT_TRUE(game.Start());
        Runtime& run = game.runtime();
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
