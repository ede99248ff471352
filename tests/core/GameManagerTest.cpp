#include <gtest/gtest.h>

#include <cmath>

#include "BrickFixtures.h"
#include "core/Brick.h"
#include "core/BrickTemplates.h"
#include "core/BrickMovementsController.h"
#include "core/Coin.h"
#include "core/GameManager.h"
#include "core/InvisibleBricksPulse.h"
#include "foundation/ParticleSystemPool.h"
#include "foundation/PoolManager.h"
#include "foundation/ScreenController.h"
#include "foundation/PlaySession.h"
#include "foundation/ServiceSlot.h"
#include "platform/physics/BoxCollider.h"
#include "platform/render/Camera.h"
#include "platform/objects/GameObject.h"
#include "platform/objects/Time.h"
#include "progress/SettingsManager.h"
#include "support/RunFixture.h"

namespace kelvane {
namespace {

using Links = GameManagerLinks;

// ---- recording doubles of the parts the game manager calls ----

struct FakeProgress : Links::Progress {
    LevelData& levelData() override { return catalogue; }
    bool IsExtraLifePurchased() const override { return extraLife; }
    ClearResult RecordLevelCleared(const LevelClear& c) override
    {
        calls.push_back("cleared d" + std::to_string(static_cast<int>(SettingsManager::instance()->difficulty())) +
                        " " + std::to_string(c.worldId) + "-" + std::to_string(c.levelId) + " stars " +
                        std::to_string(c.stars) + " score " + std::to_string(c.score) + " combo " +
                        std::to_string(c.maxCombo) + (c.isPerfect ? " perfect" : " imperfect") + " coins " +
                        std::to_string(c.coins) + " bricks " + std::to_string(c.bricksDestroyed));
        return {true, 120};
    }

    LevelData catalogue;
    bool extraLife = false;
    std::vector<std::string> calls;
};

struct FakeUI : Links::UI {
    void StopActiveCombo() override { calls.push_back("stop combo"); }
    bool isComboVisible() const override { return comboVisible; }
    void ShowLevelClearedMenu(bool isHighScore, int previous) override
    {
        calls.push_back(std::string("cleared menu ") + (isHighScore ? "high " : "") + std::to_string(previous));
    }
    bool CanContinue() const override { return canContinue; }
    void ShowContinueMenu() override { calls.push_back("continue menu"); }
    void ShowLevelFailedMenu() override { calls.push_back("failed menu"); }

    bool comboVisible = false;
    bool canContinue = false;
    std::vector<std::string> calls;
};

struct FakeBalls : Links::Balls {
    bool HasActiveBalls() const override { return active > 0; }
    int SpawnedBallCount() const override { return spawned; }
    bool AnySpawnedFireball() const override { return fireball; }
    void SpawnBallOnPaddle() override { ++served; }
    bool IsAttachedToPaddle(const Ball*) const override { return attached; }
    float Radius(const Ball*) const override { return 0.4f; }
    float PositionX(const Ball*) const override { return x; }
    void CloneMovingBall(Ball*) override { ++movingClones; }
    void CloneAttachedBall(Ball*, float offsetX) override { offsets.push_back(offsetX); }
    void TurnBallsIntoCoins() override { ++turnedIntoCoins; }

    int active = 0;
    int spawned = 1;
    bool fireball = false;
    int served = 0;
    bool attached = false;
    float x = 0.0f;
    int movingClones = 0;
    int turnedIntoCoins = 0;
    std::vector<float> offsets;
};

struct FakeAudio : Links::Audio {
    void PlayBallLost() override { calls.push_back("ball lost"); }
    void PlayLevelStartMusic() override { calls.push_back("start music"); }
    void StopMusic() override { calls.push_back("stop music"); }
    void PlayDetonateSwitch() override { calls.push_back("detonate"); }
    void PlayBrickExplode() override { calls.push_back("explode"); }
    std::vector<std::string> calls;
};

struct FakeSceneFlow : Links::SceneFlow {
    void LoadDefaultScene() override { calls.push_back("menu"); }
    void ReloadCurrentScene() override { calls.push_back("reload"); }
    std::vector<std::string> calls;
};

struct FakeGameServices : Links::GameServices {
    void UnlockAchievement(Achievement a) override { unlocked.push_back(a); }
    void ReportAllProgress(const ClearedLevelReport&) override { ++reports; }
    std::vector<Achievement> unlocked;
    int reports = 0;
};

// A brick that can be told its destruction has begun, as a hit would.
class TestBrick : public Brick {
public:
    void BeginDestructionForTest() { BeginDestruction(); }
};

class ExplosiveTestBrick : public Cloneable<ExplosiveTestBrick, Brick> {
public:
    bool IsExplosive() const override { return true; }
};

class GameManagerTest : public test::RunFixture {
protected:
    GameManagerTest()
    {
        progress = PlugAs<Links::Progress, FakeProgress>();
        ui = PlugAs<Links::UI, FakeUI>();
        balls = PlugAs<Links::Balls, FakeBalls>();
        audio = PlugAs<Links::Audio, FakeAudio>();
        flow = PlugAs<Links::SceneFlow, FakeSceneFlow>();
        services = PlugAs<Links::GameServices, FakeGameServices>();
        progress->catalogue = test::PlainWorlds({10, 2});
        GameManager::SetCurrentLevel(1, 1);
    }

    template <class I, class T>
    std::shared_ptr<T> PlugAs()
    {
        auto fake = std::make_shared<T>();
        ServiceSlot<I>::Set(fake);
        return fake;
    }

    // The play scene's game manager with the small brick tables, through its first frame.
    GameManager& StartLevel()
    {
        GameObject& object = Make("GameManager");
        object.SetActive(false);
        GameManager& manager = object.AddComponent<GameManager>();
        manager.brickPresets = test::SmallPresets();
        manager.brickColorConfiguration = test::SmallColors();
        object.SetActive(true);
        Frames(2);
        return manager;
    }

    TestBrick& SpawnBrick(GameManager& manager, const char* preset, int lives)
    {
        std::vector<BrickColorConfiguration*> colors(static_cast<std::size_t>(lives),
                                                     manager.GetBrickColorConfiguration(std::string("Red")));
        TestBrick& brick = Make("Brick").AddComponent<TestBrick>();
        brick.Configure(BrickConfiguration(0, manager.GetBrickPreset(preset), colors, nullptr, nullptr, 0.0f, 1.0f, false),
                        1.0f, 0.0f);
        manager.RegisterSpawnedBrick(brick);
        return brick;
    }

    // A unit brick with its collider at (x, y), of brick definition `id`, as the spawner places it.
    template <class Kind = TestBrick>
    Ref<Brick> PlaceBrick(GameManager& manager, const char* preset, int lives, int id, glm::vec3 position)
    {
        std::vector<BrickColorConfiguration*> colors(static_cast<std::size_t>(lives),
                                                     manager.GetBrickColorConfiguration(std::string("Red")));
        GameObject& object = Make("Brick");
        object.SetTag(Brick::TAG);
        object.transform().SetPosition(position);
        object.AddComponent<BoxCollider>();
        Kind& brick = object.AddComponent<Kind>();
        brick.Configure(BrickConfiguration(id, manager.GetBrickPreset(preset), colors, nullptr, nullptr, 0.0f, 1.0f, false),
                        1.0f, 0.0f);
        manager.RegisterSpawnedBrick(brick);
        return brick.template refAs<Brick>();
    }

    static bool Gone(const Ref<Brick>& brick) { return !brick || brick->IsBeingDestroyed(); }

    // Frames of 1/60 s until the time scale is back to 1; the count, or -1 after `limit`.
    int FramesUntilFullSpeed(int limit = 200)
    {
        for (int i = 1; i <= limit; ++i) {
            Frames(1);
            if (run->time().timeScale() == 1.0f) {
                return i;
            }
        }
        return -1;
    }

    std::shared_ptr<FakeProgress> progress;
    std::shared_ptr<FakeUI> ui;
    std::shared_ptr<FakeBalls> balls;
    std::shared_ptr<FakeAudio> audio;
    std::shared_ptr<FakeSceneFlow> flow;
    std::shared_ptr<FakeGameServices> services;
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
    progress->extraLife = true;
    GameManager::SetCurrentLevel(2, 1);
    GameManager& manager = StartLevel();
    EXPECT_EQ(manager.lives(), 2);
    EXPECT_EQ(manager.GetCurrentLevelIndex(), 11);
}

TEST_F(GameManagerTest, OneSpareLifeGivesTwoBallsPerLevel)
{
    GameManager& manager = StartLevel();
    manager.OnBallLost(nullptr);
    Frames(2);
    EXPECT_EQ(manager.lives(), 0);
    EXPECT_EQ(balls->served, 2);
    EXPECT_FALSE(manager.IsGameOver());
    EXPECT_EQ(audio->calls, (std::vector<std::string>{"ball lost", "start music"}));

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
    balls->active = 2;
    manager.OnBallLost(nullptr);
    EXPECT_EQ(manager.comboCount(), 5);
    EXPECT_EQ(manager.lives(), 1);
    EXPECT_EQ(audio->calls, std::vector<std::string>{"ball lost"});
    EXPECT_TRUE(ui->calls.empty());

    manager.OnBallLost(nullptr); // the last ball: the combo ends, a life is used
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
    log.Clear();
    manager.SetGameOver(GameManager::GameOver::LevelFailed);
    EXPECT_TRUE(log.Lines().empty());
    manager.SetGameOver(GameManager::GameOver::LevelCleared);
    EXPECT_TRUE(manager.IsLevelFailed());
    EXPECT_EQ(log.Texts(LogLevel::Error), std::vector<std::string>{"Game is already over (LevelFailed) but it's trying "
                                                                   "to change GameOver state to LevelCleared"});
}

TEST_F(GameManagerTest, TimeRestartsOverShorterSpansWithEachResumeAndAtOnceFromTheFifteenth)
{
    GameManager& manager = StartLevel();
    balls->active = 1;
    for (int resume = 1; resume <= 16; ++resume) {
        manager.OnPressPauseButton();
        EXPECT_EQ(run->time().timeScale(), 0.0f);
        Frames(3);
        manager.OnPressPauseButton();
        if (resume == 1 || resume == 10) {
            Frames(30);
            const float duration = 1.5f - 0.1f * static_cast<float>(resume);
            EXPECT_NEAR(run->time().timeScale(), 30.0f / 60.0f / duration, 0.03f) << resume;
            const int rest = FramesUntilFullSpeed();
            EXPECT_NEAR(30 + rest, std::lround(duration * 60.0f), 1) << resume;
        } else if (resume == 15) {
            EXPECT_EQ(FramesUntilFullSpeed(), 1);
        } else if (resume == 16) {
            EXPECT_EQ(run->time().timeScale(), 1.0f);
        } else {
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

TEST_F(GameManagerTest, ClearingWaitsForFallingCoinsAtMostFiveSeconds)
{
    GameManager& manager = StartLevel();
    SpawnBrick(manager, "Standard", 1); // ten base points: 108 earn the three stars
    manager.SetScore(108);
    // A burst of coins still falling: they live twelve seconds, far past the wait.
    Coin::Register(run->templates());
    PoolManager::instance();
    ASSERT_NE(Coin::SpawnBurst(glm::vec3(0.0f), Coin::CoinBurst::Ball), nullptr);
    manager.SetCoins(7);
    manager.SetGameOver(GameManager::GameOver::LevelCleared);
    EXPECT_TRUE(manager.LevelClearedWaiting());
    Frames(290);
    EXPECT_TRUE(ui->calls.empty());
    EXPECT_TRUE(progress->calls.empty());
    Frames(20);
    EXPECT_FALSE(manager.LevelClearedWaiting());
    EXPECT_EQ(log.Texts(LogLevel::Error), std::vector<std::string>{"[OnLevelCleared] Coin wait timed out!"});
    EXPECT_EQ(progress->calls,
              std::vector<std::string>{"cleared d0 1-1 stars 3 score 108 combo 0 perfect coins 7 bricks 0"});
    EXPECT_EQ(ui->calls, std::vector<std::string>{"cleared menu high 120"});
    EXPECT_EQ(services->reports, 1);
}

TEST_F(GameManagerTest, AClearTurnsTheBallsIntoCoinsAndStopsTheMovingBricksAFailureDoesNeither)
{
    for (const GameManager::GameOver end : {GameManager::GameOver::LevelCleared, GameManager::GameOver::LevelFailed}) {
        GameManager& manager = StartLevel();
        BrickMovementsController& movements = *BrickMovementsController::instance();
        movements.Execute();
        balls->turnedIntoCoins = 0;
        manager.SetGameOver(end);
        const bool cleared = end == GameManager::GameOver::LevelCleared;
        EXPECT_EQ(balls->turnedIntoCoins, cleared ? 1 : 0) << cleared;
        EXPECT_EQ(movements.IsFrozen(), cleared) << cleared;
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
    EXPECT_TRUE(progress->calls.empty());
    manager.OnComboMessageDisappears();
    Frames(1);
    EXPECT_EQ(progress->calls.size(), 1u);
    Frames(200); // the watchdog has nothing left to do
    EXPECT_EQ(progress->calls.size(), 1u);
    EXPECT_TRUE(log.Texts(LogLevel::Warning).empty());
}

TEST_F(GameManagerTest, ClearingGoesOnWhenTheComboMessagesNeverReportBack)
{
    ui->comboVisible = true;
    GameManager& manager = StartLevel();
    manager.SetGameOver(GameManager::GameOver::LevelCleared);
    Frames(170);
    EXPECT_TRUE(progress->calls.empty());
    Frames(20);
    EXPECT_EQ(progress->calls.size(), 1u);
    EXPECT_EQ(log.Texts(LogLevel::Warning),
              std::vector<std::string>{
                  "[OnLevelCleared] Combo messages still shown 3 s after the clear; saving the result anyway"});
    manager.OnComboMessageDisappears(); // late: nothing more happens
    Frames(2);
    EXPECT_EQ(progress->calls.size(), 1u);
}

TEST_F(GameManagerTest, AContinuedLevelKeepsItsRecordsAndIsNeverPerfect)
{
    ui->canContinue = true;
    GameManager& manager = StartLevel();
    SpawnBrick(manager, "Standard", 1); // ten base points: 400 earn the three stars
    manager.SetScore(400);
    manager.SetComboCount(6);
    manager.OnBallLost(nullptr);
    manager.OnBallLost(nullptr);
    EXPECT_TRUE(manager.IsLevelFailed());
    EXPECT_EQ(ui->calls.back(), "continue menu");
    manager.ResurrectGame();
    Frames(2);
    EXPECT_FALSE(manager.IsGameOver());
    EXPECT_EQ(manager.lives(), 0);
    EXPECT_EQ(balls->served, 3);
    EXPECT_EQ(manager.score(), 400);
    EXPECT_FALSE(manager.IsPerfectGame());
    manager.SetGameOver(GameManager::GameOver::LevelCleared);
    Frames(1);
    EXPECT_EQ(progress->calls.at(0), "cleared d0 1-1 stars 3 score 400 combo 6 imperfect coins 0 bricks 0");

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
    const Case cases[] = {
        {1, 4, true, 1, 5, "reload"},  {1, 10, true, 2, 1, "reload"}, {2, 2, true, 2, 2, "menu"},
        {2, 1, false, 1, 10, "reload"}, {1, 1, false, 1, 1, "menu"},
    };
    GameManager& manager = StartLevel();
    for (const Case& c : cases) {
        GameManager::SetCurrentLevel(c.world, c.level);
        flow->calls.clear();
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
    EXPECT_EQ(manager.totalBricksBaseScorePoints(), 20);
    brick.BeginDestructionForTest();
    manager.OnBrickDestroyed(&brick, true);
    EXPECT_FALSE(manager.IsGameOver()); // the switch keeps the level going
    button.BeginDestructionForTest();
    manager.OnBrickDestroyed(&button, false);
    EXPECT_TRUE(manager.IsLevelCleared());
    EXPECT_EQ(manager.BricksDestroyed(), 2);
    EXPECT_EQ(manager.BricksDestroyedByLaser(), 1);
    EXPECT_EQ(manager.GetSpawnedBricksList().size(), 1u);
    EXPECT_EQ(manager.GetSpawnedBricksList().front().get(), &wall);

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
    wall.BeginDestructionForTest();
    brick.BeginDestructionForTest();
    manager.OnBrickDestroyed(&brick, false);
    EXPECT_FALSE(manager.IsGameOver());
    manager.OnBrickDestroyed(&wall, false);
    EXPECT_TRUE(manager.IsLevelCleared());
}

TEST_F(GameManagerTest, ClearingWithMoreThanTwoBallsAndAFireballUnlocksPyromaniac)
{
    balls->fireball = true;
    balls->spawned = 2;
    GameManager& two = StartLevel();
    two.SetGameOver(GameManager::GameOver::LevelCleared);
    EXPECT_TRUE(services->unlocked.empty());
    Destroy(two.gameObject());
    Frames(1);

    balls->spawned = 3;
    GameManager& three = StartLevel();
    three.SetGameOver(GameManager::GameOver::LevelCleared);
    EXPECT_EQ(services->unlocked, std::vector<Links::GameServices::Achievement>{
                                      Links::GameServices::Achievement::Pyromaniac});
}

TEST_F(GameManagerTest, CountsExplosiveCellsAndSaysWhenThereIsNoExplosivePreset)
{
    progress->catalogue = test::OneLevel(R"("layoutVersion":2,"bricks":[{"type":"Explosive","color":"Red"}],
        "layout":[[1,0,-1,0],[0,0,0,0]])");
    GameManager& manager = StartLevel();
    EXPECT_EQ(manager.GetExplosiveBricksAmountInThisLevel(), 2);

    Destroy(manager.gameObject());
    Frames(1);
    GameObject& object = Make("GameManager");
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
    manager.CloneBall(nullptr, 2);
    balls->x = -1.0f;
    manager.CloneBall(nullptr, 1);
    ASSERT_EQ(balls->offsets.size(), 3u);
    for (std::size_t i = 0; i < 3; ++i) {
        const float sign = i < 2 ? -1.0f : 1.0f;
        EXPECT_GE(balls->offsets[i] * sign, 0.2f);
        EXPECT_LE(balls->offsets[i] * sign, 0.4f);
    }
    balls->attached = false;
    manager.CloneBall(nullptr, 2);
    EXPECT_EQ(balls->movingClones, 2);
}

} // namespace
} // namespace kelvane

namespace kelvane {
namespace {

TEST_F(GameManagerTest, PressingTheLastSwitchOfADefinitionBlowsUpAllOfItOnly)
{
    // The main camera below "Cameras", as the play scene has it, for the screen controller to shake.
    GameObject& mainCamera = scene().CreateObject("Main Camera", &Make("Cameras").transform());
    mainCamera.SetTag("MainCamera");
    mainCamera.AddComponent<Camera>().orthographic = true;
    ScreenController& screen = *ScreenController::instance();
    GameManager& manager = StartLevel();
    const BrickHitBall ball{};
    std::vector<Ref<Brick>> pressed;
    for (int i = 0; i < 3; ++i) {
        pressed.push_back(PlaceBrick(manager, "Switch", 2, 7, {2.0f * i, 0.0f, 0.0f}));
    }
    const Ref<Brick> other = PlaceBrick(manager, "Switch", 2, 8, {0.0f, 4.0f, 0.0f});
    const Ref<Brick> wall = PlaceBrick(manager, "Unbreakable", 1, 9, {0.0f, 8.0f, 0.0f});

    pressed[0]->OnHit(&ball, {}, false);
    pressed[1]->OnHit(&ball, {}, false);
    EXPECT_TRUE(pressed[1]->IsSwitchActivated());
    EXPECT_FALSE(Gone(pressed[0]) || Gone(pressed[1]));
    EXPECT_FALSE(manager.IsSwitchDetonationExecuted());

    pressed[2]->OnHit(&ball, {}, false);
    for (const Ref<Brick>& button : pressed) {
        EXPECT_TRUE(Gone(button));
    }
    EXPECT_FALSE(Gone(other));
    EXPECT_FALSE(other->IsSwitchActivated());
    EXPECT_FALSE(Gone(wall));
    EXPECT_TRUE(manager.IsSwitchDetonationExecuted());
    EXPECT_EQ(audio->calls, (std::vector<std::string>{"detonate", "explode"}));
    EXPECT_TRUE(screen.isShaking());
    EXPECT_EQ(manager.comboCount(), 6); // three presses, three switches blown up
    EXPECT_FALSE(manager.IsGameOver()); // the switch of the other definition is left

    other->OnHit(&ball, {}, false); // the only one of its definition: pressing it is enough
    EXPECT_TRUE(Gone(other));
    EXPECT_TRUE(manager.IsLevelCleared());
    EXPECT_FALSE(Gone(wall));
}

TEST_F(GameManagerTest, ExplosiveBricksGoOffOneRingEveryExplosionDelay)
{
    GameManager& manager = StartLevel();
    std::vector<Ref<Brick>> row;
    for (int i = 0; i < 4; ++i) {
        row.push_back(PlaceBrick<ExplosiveTestBrick>(manager, "Explosive", 1, 3, {1.0f * i, 0.0f, 0.0f}));
    }
    // Within reach of the last one: an explosion takes unbreakable bricks and switches too.
    const Ref<Brick> wall = PlaceBrick(manager, "Unbreakable", 1, 4, {3.0f, 1.0f, 0.0f});
    const Ref<Brick> button = PlaceBrick(manager, "Switch", 3, 5, {4.0f, 0.0f, 0.0f});
    const Ref<Brick> far = PlaceBrick(manager, "Standard", 1, 6, {0.0f, 6.0f, 0.0f});

    const BrickHitBall ball{};
    row[0]->OnHit(&ball, {}, false);
    // The brick hit explodes at once; its neighbour goes with it and queues its own explosion.
    EXPECT_TRUE(Gone(row[0]) && Gone(row[1]));
    EXPECT_FALSE(Gone(row[2]));
    EXPECT_EQ(manager.PendingBrickExplosions(), 1);
    EXPECT_EQ(audio->calls, (std::vector<std::string>{"explode"}));

    Frames(10); // 0.167 s
    EXPECT_FALSE(Gone(row[2]));
    Frames(1); // 0.183 s
    EXPECT_TRUE(Gone(row[2]));
    EXPECT_FALSE(Gone(row[3]));
    Frames(9); // 0.333 s
    EXPECT_FALSE(Gone(row[3]));
    Frames(2); // 0.367 s
    EXPECT_TRUE(Gone(row[3]));
    EXPECT_FALSE(Gone(wall));
    Frames(12); // 0.567 s: the last explosive brick has gone off
    EXPECT_TRUE(Gone(wall));
    EXPECT_TRUE(Gone(button));
    EXPECT_FALSE(Gone(far));
    EXPECT_EQ(manager.PendingBrickExplosions(), 0);
    EXPECT_EQ(audio->calls, (std::vector<std::string>{"explode", "explode", "explode"}));
    EXPECT_FALSE(manager.IsSwitchDetonationExecuted());
}

TEST_F(GameManagerTest, AClearByAnExplosionRecordsEveryPointShown)
{
    GameManager& manager = StartLevel();
    const Ref<Brick> explosive = PlaceBrick<ExplosiveTestBrick>(manager, "Explosive", 1, 3, {0.0f, 0.0f, 0.0f});
    const Ref<Brick> last = PlaceBrick(manager, "Standard", 1, 6, {1.0f, 0.0f, 0.0f});

    const BrickHitBall ball{};
    explosive->OnHit(&ball, {}, false);
    ASSERT_TRUE(Gone(last));
    ASSERT_TRUE(manager.IsLevelCleared());
    Frames(2);
    ASSERT_EQ(progress->calls.size(), 1u);
    // The explosive brick is scored after the brick its blast took; its points are in the record too.
    EXPECT_NE(progress->calls[0].find(" score " + std::to_string(manager.score()) + " "), std::string::npos)
        << progress->calls[0] << " against " << manager.score();
    EXPECT_GT(manager.score(), 0);
}

TEST_F(GameManagerTest, ADelayedExplosionDueAfterTheGameIsOverDoesNothing)
{
    GameManager& manager = StartLevel();
    const Ref<Brick> first = PlaceBrick<ExplosiveTestBrick>(manager, "Explosive", 1, 3, {0.0f, 0.0f, 0.0f});
    const Ref<Brick> second = PlaceBrick<ExplosiveTestBrick>(manager, "Explosive", 1, 3, {1.0f, 0.0f, 0.0f});
    const Ref<Brick> third = PlaceBrick(manager, "Standard", 1, 6, {2.0f, 0.0f, 0.0f});

    const BrickHitBall ball{};
    first->OnHit(&ball, {}, false);
    ASSERT_TRUE(Gone(second));
    manager.SetGameOver(GameManager::GameOver::LevelFailed);
    Frames(20);
    EXPECT_FALSE(Gone(third));
    EXPECT_EQ(manager.PendingBrickExplosions(), 0);
}

TEST_F(GameManagerTest, AFireballBlastOfPlainBricksIsSilentAndDoesNotSpread)
{
    GameManager& manager = StartLevel();
    std::vector<Ref<Brick>> row;
    for (int i = 0; i < 3; ++i) {
        row.push_back(PlaceBrick(manager, "Standard", 3, 1, {1.0f * i, 0.0f, 0.0f}));
    }
    BrickHitBall fireball{};
    fireball.fireball = true;
    row[0]->OnHit(&fireball, {}, false);
    Frames(20);
    EXPECT_TRUE(Gone(row[0]) && Gone(row[1]));
    EXPECT_FALSE(Gone(row[2]));
    EXPECT_TRUE(audio->calls.empty());
}

TEST_F(GameManagerTest, BricksAFireballDestroysBurstIntoTheFireballParticles)
{
    GameManager& manager = StartLevel();
    BrickTemplates::Register(run->templates());
    manager.fireballHitParticles = run->templates().Get(BrickTemplates::FIREBALL_HIT_PARTICLES)->ref();
    const Ref<Brick> brick = PlaceBrick(manager, "Standard", 1, 1, {0.0f, 0.0f, 0.0f});
    brick->CreatePools();
    const auto* pool =
        dynamic_cast<const ParticleSystemPool*>(PoolManager::instance()->GetPool(*manager.fireballHitParticles));
    ASSERT_NE(pool, nullptr);
    BrickHitBall fireball{};
    fireball.fireball = true;
    brick->OnHit(&fireball, {}, false);
    EXPECT_EQ(pool->pendingCount(), 1u) << "the burst plays where the brick was";
}

} // namespace
} // namespace kelvane

namespace kelvane {
namespace {

TEST(InvisibleBricksPulse, RisesToItsPeakAndFallsBack)
{
    // One rise takes 0.67 / 0.875 = 0.7657 s.
    EXPECT_FLOAT_EQ(InvisibleBricksPulse::AlphaAt(0.0f), 0.0f);
    EXPECT_NEAR(InvisibleBricksPulse::AlphaAt(0.7657f), 0.67f, 1e-4f);
    EXPECT_NEAR(InvisibleBricksPulse::AlphaAt(1.5314f), 0.0f, 1e-4f);
    EXPECT_NEAR(InvisibleBricksPulse::AlphaAt(0.38285f), 0.335f, 1e-4f);
    EXPECT_NEAR(InvisibleBricksPulse::AlphaAt(1.5314f + 0.7657f), 0.67f, 1e-4f);
}

TEST_F(GameManagerTest, InvisibleBricksPulseOnceOnlyTheyAreLeftUntilTheLastOfAColourIsFound)
{
    GameObject& object = Make("GameManager");
    object.SetActive(false);
    GameManager& manager = object.AddComponent<GameManager>();
    manager.brickPresets = test::SmallPresets();
    manager.brickPresets.push_back({"Invisible", "Brick3D", "Brick3DDynamic", true, true, true, false});
    manager.brickColorConfiguration = test::SmallColors();
    object.SetActive(true);
    Frames(2);
    Ref<Brick> visible = PlaceBrick(manager, "Standard", 1, 1, {0.0f, 0.0f, 0.0f});
    Ref<Brick> first = PlaceBrick(manager, "Invisible", 1, 2, {2.0f, 0.0f, 0.0f});
    Ref<Brick> second = PlaceBrick(manager, "Invisible", 1, 2, {4.0f, 0.0f, 0.0f});
    PlaceBrick(manager, "Unbreakable", 1, 3, {-2.0f, 0.0f, 0.0f});
    EXPECT_TRUE(manager.HasInvisibleSpawnedBricks());
    EXPECT_FALSE(manager.IsShowingInvisibleBricks());
    EXPECT_FALSE(first->isRendererEnabled());

    // The last visible breakable brick goes: the invisible ones pulse at once, in one shared material.
    visible->OnHitByExplosion(visible->transform().position(), ExplosionHit::FireballIndirectHit);
    ASSERT_TRUE(manager.IsShowingInvisibleBricks());
    ASSERT_TRUE(first->HasAlphaMaterial());
    EXPECT_TRUE(first->isRendererEnabled());
    EXPECT_EQ(first->shownMaterial(), second->shownMaterial());
    Material* shared = first->GetAlphaBrickMaterialTemplate();
    Frames(1);
    EXPECT_LT(shared->color.a, 0.05f);
    Frames(45); // 0.767 s: the peak
    EXPECT_NEAR(shared->color.a, 0.67f, 0.02f);
    EXPECT_EQ(glm::vec3(shared->color), glm::vec3(1.0f, 0.0f, 0.0f)) << "the colour is kept";

    // Finding one of the two keeps the pulse on the other; finding the second ends it.
    const BrickHitBall ball;
    first->OnHit(&ball, first->transform().position(), false);
    EXPECT_FALSE(first->isInvisible());
    EXPECT_TRUE(manager.IsShowingInvisibleBricks());
    second->OnHit(&ball, second->transform().position(), false);
    EXPECT_FALSE(manager.IsShowingInvisibleBricks());
    EXPECT_FALSE(manager.HasInvisibleSpawnedBricks());
    const float stopped = shared->color.a;
    Frames(10);
    EXPECT_FLOAT_EQ(shared->color.a, stopped) << "the pulse sequence has ended";
}

} // namespace
} // namespace kelvane
