/*
 * Plays level 1-1 up to the loss of its last ball with scripted input, and checks what the
 * continue offer does to the coins, the ball and the level-resume file. Each test hands Play a
 * coin balance, a script and a run length; Play stores the balance, runs a game over the fixture's
 * folder, then fills an Outcome from the live objects and from the files left behind. The folder
 * links these stages, so the balance is saved before the game starts and the files are read once
 * it is gone. The tests vary mainly in balance: 1000 coins buy a continue, 999 do not, and 2000
 * still buy just one.
 */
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
#include "play/BallController.h"
#include "play/Paddle.h"
#include "progress/DataManager.h"
#include "progress/LevelResume.h"

namespace kelvane::test {
namespace {

std::vector<std::string> Lines(const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        lines.push_back(line);
    }
    return lines;
}

// Counts the lines that hold `what` anywhere, each line once at most. The match is a plain
// substring, so the trailing space in "button Continue " keeps an id that merely begins with
// Continue from counting.
int Count(const std::vector<std::string>& lines, const std::string& what)
{
    int n = 0;
    for (const std::string& line : lines) {
        n += line.find(what) != std::string::npos ? 1 : 0;
    }
    return n;
}

// A player who never moves (the idle bot) loses 1-1's last ball after about nine seconds; the script taps
// the offer's buttons as a player would.
class ContinueOffer : public ::testing::Test {
protected:
    // The -1 defaults match no value the tests expect, so a number that was never filled in fails
    // its comparison.
    struct Outcome {
        std::vector<std::string> uiLog;
        std::vector<std::string> analytics;
        int savedCoins = -1;
        bool newBall = false;
        int lives = -1;
        bool failed = false;
        std::optional<LevelResumeState> kept; // the level-resume file the run left
    };

    Outcome Play(int savedCoins, const std::string& script, double seconds)
    {
        SaveCoins(savedCoins);
        const CommandLine options = ScriptedLevel(data, "idle", script);
        Outcome outcome;
        {
            // The block sets the game's lifetime: ball, lives and failure are read through the
            // singletons while it exists, the logs and the save only after it is destroyed.
            Game game(options, [](const std::string&) {});
            EXPECT_TRUE(game.Start());
            Runtime& run = game.runtime();
            PlayFor(run, seconds);
            const Paddle* paddle = BallController::instance()->paddle();
            // The idle player launches every ball it gets, but never moves.
            outcome.newBall = (paddle && paddle->attachedBalls().size() == 1) || BallController::instance()->HasActiveBalls();
            outcome.lives = GameManager::instance()->lives();
            outcome.failed = GameManager::instance()->IsLevelFailed();
        }
        EventHandler::ClearAll();
        outcome.uiLog = Lines(data.ReadFile("ui.log"));
        // With no analytics file the list stays empty, so Count gives 0 and nothing tries to read
        // a missing file.
        outcome.analytics = data.Exists("analytics.jsonl") ? Lines(data.ReadFile("analytics.jsonl")) : std::vector<std::string>{};
        outcome.savedCoins = SavedCoins();
        // `kept` stays empty when the run leaves no resume file, which is what the failed-level
        // test looks for.
        if (data.Exists(LevelResume::FILE_NAME)) {
            outcome.kept = LevelResumeState::Decode(data.ReadFile(LevelResume::FILE_NAME)).state;
        }
        return outcome;
    }

    void SaveCoins(int coins)
    {
        Runtime run(Options());
        DataManager::instance()->saveData().coins = coins;
        ASSERT_TRUE(DataManager::instance()->Save());
        run.activeScene(); // the record is written; the run ends here
    }
    int SavedCoins()
    {
        // Reads the balance through a new Runtime on the same folder, so the figure is what was
        // saved and not what the finished game held in memory. The block ends that Runtime before
        // the event handlers are cleared.
        int coins = -1;
        {
            Runtime run(Options());
            coins = DataManager::instance()->saveData().GetCoins();
        }
        EventHandler::ClearAll();
        return coins;
    }
    Runtime::Options Options() const
    {
        Runtime::Options options;
        options.resourceDir = KELVANE_DATA_DIR;
        options.persistentDataDir = data.path();
        return options;
    }

    TempFolder data;
};

// The ball is lost at about 9 s, so the tap at 11.5 s lands while the offer is open, and stopping
// at 16 s leaves 4.5 s for the play to resume. The price of 1000 takes the balance from 1000 to 0.
TEST_F(ContinueOffer, PayingTheLastThousandCoinsResumesWithANewBall)
{
    const Outcome outcome = Play(1000, "11.5 tap-button Continue\n", 16.0);
    EXPECT_EQ(Count(outcome.uiLog, "screen Continue open"), 1);
    EXPECT_EQ(Count(outcome.uiLog, "button Continue "), 1);
    EXPECT_EQ(Count(outcome.uiLog, "screen Continue closed"), 1);
    EXPECT_EQ(Count(outcome.uiLog, "screen LevelFailed open"), 0);
    EXPECT_EQ(outcome.savedCoins, 0);
    EXPECT_TRUE(outcome.newBall);
    EXPECT_EQ(outcome.lives, 0); // a continue gives a ball, not a life
    EXPECT_FALSE(outcome.failed);
    EXPECT_EQ(Count(outcome.analytics, "level_fail"), 0);
    // The failure removed the kept level; the paid continue keeps it again at once, not 10 s later.
    ASSERT_TRUE(outcome.kept);
    EXPECT_EQ(outcome.kept->continuesUsed, 1);
    EXPECT_EQ(outcome.kept->lives, 0);
}

TEST_F(ContinueOffer, APadPaysItToo)
{
    // The offer's grid: close, then continue.
    const Outcome outcome = Play(1000, "0.5 pad-connect \"Xbox 360 Controller\"\n11.5 pad down\n12.0 pad a\n", 16.0);
    EXPECT_EQ(Count(outcome.uiLog, "screen Continue closed"), 1);
    EXPECT_EQ(Count(outcome.uiLog, "screen LevelFailed open"), 0);
    EXPECT_EQ(outcome.savedCoins, 0);
    EXPECT_TRUE(outcome.newBall);
}

// The tap comes at the same moment as in the paying test, but 999 is below the price, so nothing
// is spent and the countdown goes on. The run lasts 24 s instead of 16 to let it expire and the
// failed menu open.
TEST_F(ContinueOffer, OneCoinShortTheCountdownRunsOutIntoTheLevelFailedMenu)
{
    const Outcome outcome = Play(999, "11.5 tap-button Continue\n", 24.0);
    EXPECT_EQ(Count(outcome.uiLog, "screen Continue open"), 1);
    EXPECT_EQ(Count(outcome.uiLog, "screen LevelFailed open"), 1);
    EXPECT_EQ(Count(outcome.uiLog, "button Retry "), 1);
    EXPECT_EQ(Count(outcome.uiLog, "button Menu "), 1);
    EXPECT_EQ(outcome.savedCoins, 999);
    EXPECT_TRUE(outcome.failed);
    EXPECT_EQ(Count(outcome.analytics, "level_fail"), 1);
    EXPECT_FALSE(outcome.kept) << "a failed level leaves nothing to resume";
}

// After the first continue 1000 of the 2000 coins remain, enough for another, so it is the limit
// per level and not the balance that rules out a second offer. The 60 s give the bought ball time
// to be lost as well.
TEST_F(ContinueOffer, OnlyOneContinueALevelEvenWithCoinsForASecond)
{
    // The bought ball is lost again as the first was: the level fails with no second offer.
    const Outcome outcome = Play(2000, "11.5 tap-button Continue\n", 60.0);
    EXPECT_EQ(Count(outcome.uiLog, "screen Continue open"), 1);
    EXPECT_EQ(Count(outcome.uiLog, "screen LevelFailed open"), 1);
    EXPECT_EQ(outcome.savedCoins, 1000);
    EXPECT_TRUE(outcome.failed);
    EXPECT_EQ(Count(outcome.analytics, "level_fail"), 1);
}

} // namespace
} // namespace kelvane::test
