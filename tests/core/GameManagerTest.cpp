/*
 * Drives one game manager at a time through a level's life: start, ball loss, pause and resume,
 * clear or failure, continue, navigation and scoring. Tests set their save, catalogue or double
 * state first, call StartLevel, then call the manager directly and run frames of 1/60 s, so its
 * waits are checked by frame counts on both sides of a limit. Results are read from the recording
 * doubles, the playback log, the data manager's record and the log lines. A second fixture adds a
 * recording game service for tests that look at achievements and score reports.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "GameManagerFixture.h"
#include "platform/services/recording/RecordingGameServices.h"
#include "platform/storage/FileStorage.h"
#include "progress/GameIds.h"
#include "progress/LevelResume.h"

namespace kelvane {
namespace {

using namespace game_manager_test;

// The game manager with the game's own identifiers and upgrades and the recording game service, signed
// in: what the game manager unlocks and reports reaches the service through the scene's game-services
// manager.
class GameManagerServicesTest : public GameManagerTest {
protected:
    GameManagerServicesTest()
    {
        // The identifier and upgrade files are linked before any test body starts a level, so they
        // are in the data folder by the time the level starts.
        data.LinkGameData({"gameids.json", "upgrades.json"});
        // Install takes ownership of the service; the fixture keeps only a plain pointer to it for
        // reading what was recorded.
        services = &run->services().Install(std::make_unique<RecordingGameServices>(run->services().results()));
        services->signedIn = true;
    }

    // How often the level's maximum combo was posted: once per cleared level's report.
    int Reports() const
    {
        // Counting posts to this one board, not all scores, gives one per report however many
        // other boards a clear posts to.
        const std::string& board = GameIds::Current().leaderboards.MaxCombo;
        return static_cast<int>(std::count_if(services->scores.begin(), services->scores.end(),
                                               [&](const auto& score) { return score.first == board; }));
    }

    // Not owned: the run's services hold the object, so it must not be deleted here.
    RecordingGameServices* services = nullptr;
};

TEST_F(GameManagerTest, ServesTheFirstBallWhenTheLevelIsLaidOut)
{
    GameManager& manager = StartLevel();
    EXPECT_TRUE(manager.isGameStarted());
    EXPECT_EQ(balls->served, 1);
    EXPECT_EQ(manager.lives(), GameManager::INITIAL_LIVES);
    EXPECT_TRUE(GameManager::CheckedBricksIntegrity());
    EXPECT_EQ(manager.GetCurrentLevelName(), "1-1");
}

TEST_F(GameManagerTest, AnExtraLifeUpgradeAndTheLevelIndexAcrossWorlds)
{
    // The save must be written before StartLevel, because the data manager reads it once, as it is
    // made; UseSave asserts that this has not happened yet.
    UseSave([](SaveData& record) { record.GetPurchasedUpgrade(UpgradeTypes::ExtraLife, true)->level = 1; });
    GameManager::SetCurrentLevel(2, 1);
    GameManager& manager = StartLevel();
    EXPECT_EQ(manager.lives(), 2);
    // The fixture's catalogue has ten levels in world 1 and two in world 2, so level 2-1 comes out
    // as 10 + 1 = 11.
    EXPECT_EQ(manager.GetCurrentLevelIndex(), 11);
}

TEST_F(GameManagerTest, OneSpareLifeGivesTwoBallsPerLevel)
{
    GameManager& manager = StartLevel();
    // The balls double reports no active balls by default, so each loss counts as the last ball.
    // The first one takes the lives from 1 to 0 and serves ball two.
    manager.OnBallLost(nullptr);
    Frames(2);
    EXPECT_EQ(manager.lives(), 0);
    EXPECT_EQ(balls->served, 2);
    EXPECT_FALSE(manager.IsGameOver());
    EXPECT_EQ(Sounds(), (std::vector<std::string>{"effect OnBallLost", "music LevelStart"}));

    // With no life left the same call fails the level: no third ball is served, and as canContinue
    // is false in the double, the failed menu is shown rather than the continue menu.
    manager.OnBallLost(nullptr);
    Frames(2);
    EXPECT_TRUE(manager.IsLevelFailed());
    EXPECT_EQ(balls->served, 2);
    EXPECT_EQ(ui->calls.back(), "failed menu");
}

TEST_F(GameManagerTest, LosingOneOfSeveralBallsOnlyPlaysASound)
{
    GameManager& manager = StartLevel();
    manager.SetComboCount(5);
    // With balls still active a loss costs neither combo nor life; the manager learns this from
    // HasActiveBalls, which the double answers from this count.
    balls->active = 2;
    manager.OnBallLost(nullptr);
    EXPECT_EQ(manager.comboCount(), 5);
    EXPECT_EQ(manager.lives(), 1);
    EXPECT_EQ(Sounds(), std::vector<std::string>{"effect OnBallLost"});
    EXPECT_TRUE(ui->calls.empty());

    manager.OnBallLost(nullptr); // the last ball: the combo ends, a life is used
    // From here the double reports no ball in play, so the next loss ends the combo, while
    // MaxCombo keeps the 5.
    balls->active = 0;
    manager.OnBallLost(nullptr);
    EXPECT_EQ(manager.comboCount(), 0);
    EXPECT_EQ(manager.MaxCombo(), 5);
    EXPECT_EQ(ui->calls.front(), "stop combo");
}

TEST_F(GameManagerTest, AGameOverStateCannotBeChangedToAnother)
{
    GameManager& manager = StartLevel();
    manager.SetGameOver(GameManager::GameOver::LevelFailed);
    // Drops what the first change logged, so the empty log below shows that repeating the same
    // state is silent.
    log.Clear();
    manager.SetGameOver(GameManager::GameOver::LevelFailed);
    EXPECT_TRUE(log.Lines().empty());
    // A different end state is refused: the level stays failed and an error names both states.
    manager.SetGameOver(GameManager::GameOver::LevelCleared);
    EXPECT_TRUE(manager.IsLevelFailed());
    EXPECT_EQ(log.Texts(LogLevel::Error), std::vector<std::string>{"Game is already over (LevelFailed) but it's trying "
                                                                   "to change GameOver state to LevelCleared"});
}

TEST_F(GameManagerTest, TimeRestartsOverShorterSpansWithEachResumeAndAtOnceFromTheFifteenth)
{
    GameManager& manager = StartLevel();
    // A ball must be in play, or resuming would restore full speed at once and there would be no
    // ramp to measure.
    balls->active = 1;
    for (int resume = 1; resume <= 16; ++resume) {
        manager.OnPressPauseButton();
        EXPECT_EQ(run->time().timeScale(), 0.0f);
        Frames(3);
        manager.OnPressPauseButton();
        if (resume == 1 || resume == 10) {
            Frames(30);
            // The ramp is 0.1 s shorter with each resume. Resume 1 takes 1.4 s, so after 30 frames
            // the scale is about 0.5 / 1.4 = 0.36, with full speed near frame 84; resume 10 takes
            // 0.5 s, so it is about 1 after the same 30 frames.
            const float duration = 1.5f - 0.1f * static_cast<float>(resume);
            EXPECT_NEAR(run->time().timeScale(), 30.0f / 60.0f / duration, 0.03f) << resume;
            // This runs at least one frame even when the scale is already 1, so resume 10 may give
            // 31 against 30; the tolerance of one frame allows for it.
            const int rest = FramesUntilFullSpeed();
            EXPECT_NEAR(30 + rest, std::lround(duration * 60.0f), 1) << resume;
        } else if (resume == 15) {
            // The span has shrunk to 1.5 - 15 * 0.1 = 0 s, yet full speed still comes with the
            // next frame, not within the call.
            EXPECT_EQ(FramesUntilFullSpeed(), 1);
        } else if (resume == 16) {
            // No frame has run since the button press, so the call itself must have restored the
            // scale.
            EXPECT_EQ(run->time().timeScale(), 1.0f);
        } else {
            // Lets the ramp finish, so that the check below holds and the next pause starts from
            // full speed.
            FramesUntilFullSpeed();
        }
        EXPECT_EQ(run->time().timeScale(), 1.0f) << resume;
    }
}

TEST_F(GameManagerTest, ResumingWithNoBallInPlayRestoresTimeAtOnce)
{
    GameManager& manager = StartLevel();
    manager.OnPressPauseButton();
    EXPECT_EQ(run->time().sleepTimeout(), GameManager::SLEEP_TIMEOUT_WHEN_PAUSED);
    manager.OnPressPauseButton();
    EXPECT_EQ(run->time().timeScale(), 1.0f);
    EXPECT_EQ(run->time().sleepTimeout(), -1);
    EXPECT_FALSE(manager.isGamePaused());
}

TEST_F(GameManagerServicesTest, ClearingWaitsForFallingCoinsAtMostFiveSeconds)
{
    // Cleared before with 100 points and one star.
    UseSave([](SaveData& record) {
        // These two only satisfy the call; the test does not look at them afterwards.
        bool isHighscore = false;
        int previous = 0;
        record.GetDataSlot(SettingsManager::Difficulty::Easy).SetLevelCleared(1, 1, 1, 100, 0, false, isHighscore, previous);
    });
    GameManager& manager = StartLevel();
    SpawnBrick(manager, "Standard", 1); // ten base points: 108 earn the three stars
    manager.SetScore(108);
    // A burst of coins still falling: they live twelve seconds, far past the wait.
    Coin::Register(run->templates());
    PoolManager::instance();
    ASSERT_NE(Coin::SpawnBurst(glm::vec3(0.0f), Coin::CoinBurst::Ball), nullptr);
    manager.SetCoins(7);
    // The level was kept for a resume; it stays kept until the clear is recorded, so a kill during the
    // wait loses neither.
    const std::filesystem::path kept = std::filesystem::path(data.save()) / LevelResume::FILE_NAME;
    // The level must count as started and the application be paused for it to be kept; Flush then
    // makes sure the file is on disk before the test looks for it.
    manager.SetGameStarted();
    manager.OnApplicationPause(true);
    LevelResume::Current().Flush();
    ASSERT_TRUE(std::filesystem::exists(kept));
    manager.SetGameOver(GameManager::GameOver::LevelCleared);
    EXPECT_TRUE(manager.LevelClearedWaiting());
    // 290 frames are 4.83 s, just short of the five-second limit; the 20 frames further down bring
    // it to 5.17 s, just past it.
    Frames(290);
    EXPECT_TRUE(ui->calls.empty());
    EXPECT_EQ(Clears(), 0);
    LevelResume::Current().Flush();
    EXPECT_TRUE(std::filesystem::exists(kept)) << "kept while the coins fall";
    Frames(20);
    LevelResume::Current().Flush();
    EXPECT_FALSE(std::filesystem::exists(kept)) << "gone once the clear is recorded";
    EXPECT_FALSE(manager.LevelClearedWaiting());
    EXPECT_EQ(log.Texts(LogLevel::Error), std::vector<std::string>{"[OnLevelCleared] Coin wait timed out!"});
    EXPECT_EQ(Clears(), 1);
    // Perfect because no ball was lost, and no bricks because the spawned one was never destroyed:
    // the clear was set directly.
    EXPECT_EQ(Recorded(1, 1), "d0 1-1 stars 3 score 108 combo 0 perfect coins 7 bricks 0");
    // 108 beats the stored 100, so the menu is told of a high score and given the old one.
    EXPECT_EQ(ui->calls, std::vector<std::string>{"cleared menu high 100"});
    EXPECT_EQ(Reports(), 1);
}

TEST_F(GameManagerServicesTest, AClearTheSaveFileCannotTakeLeavesTheLevelKept)
{
    GameManager& manager = StartLevel();
    SpawnBrick(manager, "Standard", 1);
    const std::filesystem::path kept = std::filesystem::path(data.save()) / LevelResume::FILE_NAME;
    manager.SetGameStarted();
    manager.OnApplicationPause(true);
    LevelResume::Current().Flush();
    ASSERT_TRUE(std::filesystem::exists(kept));
    // Set only after the kept level has been flushed, so the failure hits the save of the clear
    // and not the file this test expects to survive.
    run->storage().SetFailPointForTests(FileStorage::FailPoint::BeforeRename); // the save file's write fails
    manager.SetGameOver(GameManager::GameOver::LevelCleared);
    Frames(30);
    ASSERT_FALSE(manager.LevelClearedWaiting());
    EXPECT_EQ(Clears(), 1) << "the record in memory has the clear";
    LevelResume::Current().Flush();
    EXPECT_TRUE(std::filesystem::exists(kept)) << "a kill now still offers the level again";
}

TEST_F(GameManagerTest, AClearTurnsTheBallsIntoCoinsAndStopsTheMovingBricksAFailureDoesNeither)
{
    for (const GameManager::GameOver end : {GameManager::GameOver::LevelCleared, GameManager::GameOver::LevelFailed}) {
        GameManager& manager = StartLevel();
        BrickMovementsController& movements = *BrickMovementsController::instance();
        // Set going before each end, so that IsFrozen afterwards tells what SetGameOver did.
        movements.Execute();
        balls->turnedIntoCoins = 0;
        manager.SetGameOver(end);
        const bool cleared = end == GameManager::GameOver::LevelCleared;
        EXPECT_EQ(balls->turnedIntoCoins, cleared ? 1 : 0) << cleared;
        EXPECT_EQ(movements.IsFrozen(), cleared) << cleared;
        // The old manager has to go, with a frame to complete it, before the next pass starts
        // another.
        Destroy(manager.gameObject());
        Frames(1);
    }
}

TEST_F(GameManagerTest, ClearingWaitsForTheComboMessagesButNeverForever)
{
    ui->comboVisible = true;
    GameManager& manager = StartLevel();
    manager.SetGameOver(GameManager::GameOver::LevelCleared);
    Frames(60);
    EXPECT_EQ(Clears(), 0);
    // The double goes on saying that the messages are visible, so it is this call, one second in,
    // that releases the clear.
    manager.OnComboMessageDisappears();
    Frames(1);
    EXPECT_EQ(Clears(), 1);
    // Brings the total to 261 frames, 4.35 s, well past the three-second watchdog: a second clear
    // or a warning would show by now.
    Frames(200); // the watchdog has nothing left to do
    EXPECT_EQ(Clears(), 1);
    EXPECT_TRUE(log.Texts(LogLevel::Warning).empty());
}

TEST_F(GameManagerTest, ClearingGoesOnWhenTheComboMessagesNeverReportBack)
{
    ui->comboVisible = true;
    GameManager& manager = StartLevel();
    manager.SetGameOver(GameManager::GameOver::LevelCleared);
    // 170 frames are 2.83 s, before the three-second limit; 20 more make 3.17 s, after it.
    Frames(170);
    EXPECT_EQ(Clears(), 0);
    Frames(20);
    EXPECT_EQ(Clears(), 1);
    EXPECT_EQ(log.Texts(LogLevel::Warning),
              std::vector<std::string>{
                  "[OnLevelCleared] Combo messages still shown 3 s after the clear; saving the result anyway"});
    manager.OnComboMessageDisappears(); // late: nothing more happens
    Frames(2);
    EXPECT_EQ(Clears(), 1);
}

TEST_F(GameManagerTest, AContinuedLevelKeepsItsRecordsAndIsNeverPerfect)
{
    ui->canContinue = true;
    GameManager& manager = StartLevel();
    SpawnBrick(manager, "Standard", 1); // ten base points: 400 earn the three stars
    manager.SetScore(400);
    manager.SetComboCount(6);
    // Two losses in a row: the first uses the spare life, the second fails the level, and
    // canContinue turns the failed menu into the continue menu.
    manager.OnBallLost(nullptr);
    manager.OnBallLost(nullptr);
    EXPECT_TRUE(manager.IsLevelFailed());
    EXPECT_EQ(ui->calls.back(), "continue menu");
    manager.ResurrectGame();
    Frames(2);
    EXPECT_FALSE(manager.IsGameOver());
    EXPECT_EQ(manager.lives(), 0);
    // One ball at the start, one after the first loss and one for the continue.
    EXPECT_EQ(balls->served, 3);
    EXPECT_EQ(manager.score(), 400);
    EXPECT_FALSE(manager.IsPerfectGame());
    manager.SetGameOver(GameManager::GameOver::LevelCleared);
    Frames(1);
    EXPECT_EQ(Clears(), 1);
    // The combo of 6 ended with the first lost ball but is still recorded as the maximum; the
    // continue costs only the perfect mark.
    EXPECT_EQ(Recorded(1, 1), "d0 1-1 stars 3 score 400 combo 6 imperfect coins 0 bricks 0");

    manager.ResurrectGame(); // a cleared level stays cleared
    EXPECT_TRUE(manager.IsLevelCleared());
    log.Clear();
    manager.OnBallLost(nullptr); // a ball that falls out after the clear brings no new ball
    Frames(2);
    EXPECT_EQ(balls->served, 3);
    EXPECT_TRUE(manager.IsLevelCleared());
    EXPECT_TRUE(log.Texts(LogLevel::Error).empty());
}

TEST_F(GameManagerTest, NavigatesAcrossWorldsAndBackToTheMenuAtTheEnds)
{
    struct Case {
        int world, level;
        bool next;
        int toWorld, toLevel;
        const char* flow;
    };
    // Follows the catalogue of ten and two levels: 1-10 leads on to 2-1 and back again, while past
    // 2-2 or before 1-1 the current level stays as it is and the menu loads.
    const Case cases[] = {
        {1, 4, true, 1, 5, "reload"},  {1, 10, true, 2, 1, "reload"}, {2, 2, true, 2, 2, "menu"},
        {2, 1, false, 1, 10, "reload"}, {1, 1, false, 1, 1, "menu"},
    };
    // One manager serves all cases, since the scene flow double only notes the calls and never
    // replaces the scene.
    GameManager& manager = StartLevel();
    for (const Case& c : cases) {
        GameManager::SetCurrentLevel(c.world, c.level);
        flow->calls.clear();
        // Starts each case with time stopped, so the check for 1 proves that navigation restores
        // it, on the way to the menu too.
        run->time().SetTimeScale(0.0f);
        c.next ? manager.LoadNextLevel() : manager.LoadPreviousLevel();
        EXPECT_EQ(flow->calls, std::vector<std::string>{c.flow}) << c.world << "-" << c.level;
        EXPECT_EQ(GameManager::CurrentWorldId(), c.toWorld);
        EXPECT_EQ(GameManager::CurrentLevelId(), c.toLevel);
        EXPECT_EQ(run->time().timeScale(), 1.0f);
    }
}

TEST_F(GameManagerTest, PointsAreTenPerLifeTimesTheSpeedRateTimesTheCombo)
{
    struct Case {
        int lives, rate, combo, points;
    };
    GameManager& manager = StartLevel();
    // Combos 0 and 1 both multiply by one, so a brick hit without a combo still scores. The last
    // case is 10 * 1 life * rate 9 * combo 5 = 450.
    for (const Case& c : {Case{1, 1, 0, 10}, Case{1, 1, 1, 10}, Case{3, 4, 1, 120}, Case{2, 3, 2, 120},
                          Case{1, 9, 5, 450}}) {
        PlaySession::Current().speedRate = c.rate;
        manager.SetComboCount(c.combo);
        TestBrick& brick = SpawnBrick(manager, "Standard", c.lives);
        EXPECT_EQ(brick.GetScorePoints(), c.points)
            << c.lives << " lives, rate " << c.rate << ", combo " << c.combo;
    }
}

TEST_F(GameManagerTest, TheLevelIsClearedWhenNoBreakableBrickOrSwitchIsLeft)
{
    GameManager& manager = StartLevel();
    TestBrick& wall = SpawnBrick(manager, "Unbreakable", 1);
    TestBrick& button = SpawnBrick(manager, "Switch", 2);
    TestBrick& brick = SpawnBrick(manager, "Standard", 2);
    // Only the standard brick counts, 2 lives * 10; the switch and the unbreakable brick add
    // nothing to the base the stars are measured against.
    EXPECT_EQ(manager.totalBricksBaseScorePoints(), 20);
    brick.BeginDestructionForTest();
    // The second argument marks a laser kill, which is why one of the two destroyed bricks is
    // counted as the laser's.
    manager.OnBrickDestroyed(&brick, true);
    EXPECT_FALSE(manager.IsGameOver()); // the switch keeps the level going
    button.BeginDestructionForTest();
    manager.OnBrickDestroyed(&button, false);
    EXPECT_TRUE(manager.IsLevelCleared());
    EXPECT_EQ(manager.BricksDestroyed(), 2);
    EXPECT_EQ(manager.BricksDestroyedByLaser(), 1);
    EXPECT_EQ(manager.GetSpawnedBricksList().size(), 1u);
    EXPECT_EQ(manager.GetSpawnedBricksList().front().get(), &wall);

    // The brick has already left the list, so reporting it again is logged as an error.
    manager.OnBrickDestroyed(&brick, false);
    EXPECT_EQ(log.Texts(LogLevel::Error).back(), "[OnBrickDestroyed] Error: Brick not found in m_spawnedBricks");
}

// A fireball breaks an unbreakable brick whose blast takes the last breakable one: the level clears
// only at the unbreakable brick's own turn, after its points, so the record has every point shown.
TEST_F(GameManagerTest, AnUnbreakableBrickBeingBrokenKeepsTheLevelGoingUntilItsTurn)
{
    GameManager& manager = StartLevel();
    TestBrick& wall = SpawnBrick(manager, "Unbreakable", 1);
    TestBrick& brick = SpawnBrick(manager, "Standard", 1);
    // Its destruction begins before the other brick is reported. An intact unbreakable brick does
    // not hold up a clear, but one that is breaking does.
    wall.BeginDestructionForTest();
    brick.BeginDestructionForTest();
    manager.OnBrickDestroyed(&brick, false);
    EXPECT_FALSE(manager.IsGameOver());
    manager.OnBrickDestroyed(&wall, false);
    EXPECT_TRUE(manager.IsLevelCleared());
}

TEST_F(GameManagerServicesTest, ClearingWithMoreThanTwoBallsAndAFireballUnlocksPyromaniac)
{
    balls->fireball = true;
    // Two balls are one too few, even with a fireball among them.
    balls->spawned = 2;
    GameManager& two = StartLevel();
    two.SetGameOver(GameManager::GameOver::LevelCleared);
    EXPECT_TRUE(services->unlocked.empty());
    Destroy(two.gameObject());
    Frames(1);

    balls->spawned = 3;
    GameManager& three = StartLevel();
    three.SetGameOver(GameManager::GameOver::LevelCleared);
    // Checked without running a frame: the unlock happens within SetGameOver, not after the waits
    // for coins or messages.
    EXPECT_EQ(services->unlocked, std::vector<std::string>{GameIds::Current().achievements.Pyromaniac});
}

TEST_F(GameManagerTest, CountsExplosiveCellsAndSaysWhenThereIsNoExplosivePreset)
{
    // Must come before StartLevel, which makes the data manager and so reads the catalogue.
    UseCatalogue(test::OneLevelText(R"("layoutVersion":2,"bricks":[{"type":"Explosive","color":"Red"}],
        "layout":[[1,0,-1,0],[0,0,0,0]])"));
    GameManager& manager = StartLevel();
    EXPECT_EQ(manager.GetExplosiveBricksAmountInThisLevel(), 2);

    Destroy(manager.gameObject());
    Frames(1);
    GameObject& object = Make("GameManager");
    // Built by hand because StartLevel would fill in all the presets; the object stays inactive
    // until its tables are set, so the manager starts with the shortened list.
    object.SetActive(false);
    GameManager& bare = object.AddComponent<GameManager>();
    bare.brickPresets = {test::SmallPresets().front()};
    bare.brickColorConfiguration = test::SmallColors();
    object.SetActive(true);
    Frames(1);
    EXPECT_EQ(bare.GetExplosiveBricksAmountInThisLevel(), 0);
    EXPECT_TRUE(log.Contains("[GetExplosiveBricksAmountInThisLevel] Explosive preset not found"));
}

TEST_F(GameManagerTest, ClonesOfABallOnThePaddleSitTowardsItsCentre)
{
    GameManager& manager = StartLevel();
    balls->attached = true;
    balls->x = 1.0f; // right of the paddle's centre
    // The doubles ignore the ball pointer, so null will do; position and attachment come from
    // their fields.
    manager.CloneBall(nullptr, 2);
    balls->x = -1.0f;
    manager.CloneBall(nullptr, 1);
    ASSERT_EQ(balls->offsets.size(), 3u);
    for (std::size_t i = 0; i < 3; ++i) {
        // The first two clones came from a ball at x = 1 and must go left, the third from x = -1
        // and must go right. Multiplying by the sign lets one range, half the double's radius of
        // 0.4 up to all of it, check both sides.
        const float sign = i < 2 ? -1.0f : 1.0f;
        EXPECT_GE(balls->offsets[i] * sign, 0.2f);
        EXPECT_LE(balls->offsets[i] * sign, 0.4f);
    }
    // A ball off the paddle takes the other path: one CloneMovingBall call per clone, without an
    // offset.
    balls->attached = false;
    manager.CloneBall(nullptr, 2);
    EXPECT_EQ(balls->movingClones, 2);
}

} // namespace
} // namespace kelvane
