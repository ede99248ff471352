#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/Brick.h"
#include "progress/BrickConfiguration.h"
#include "core/GameManager.h"
#include "core/LevelAnalytics.h"
#include "foundation/AudioController.h"
#include "foundation/AudioControllerBuilder.h"
#include "foundation/AudioSettings.h"
#include "foundation/EventHandler.h"
#include "foundation/PlaySession.h"
#include "foundation/ServiceSlot.h"
#include "foundation/VibrationManager.h"
#include "platform/audio/headless/HeadlessAudioSystem.h"
#include "platform/services/recording/RecordingAnalytics.h"
#include "platform/services/recording/RecordingVibrator.h"
#include "progress/DataManager.h"
#include "progress/ProgressLinks.h"
#include "progress/SettingsManager.h"
#include "support/RunFixture.h"
#include "support/TempFolder.h"

namespace kelvane {
namespace {

using Difficulty = SettingsManager::Difficulty;
using Kind = HeadlessAudioSystem::EventKind;

// A brick that can be told its destruction has begun, as a hit would.
class TestBrick : public Brick {
public:
    // Makes the inherited BeginDestruction callable from the fixture, which is not a Brick itself.
    void BeginDestructionForTest() { BeginDestruction(); }
};

Runtime::Options GameFolders(const test::TempFolder& save)
{
    Runtime::Options options;
    options.resourceDir = KELVANE_DATA_DIR; // the game's own data: scramble key, catalogue, bricks, sounds
    options.persistentDataDir = save.path();
    options.headless = true;
    return options;
}

// The save folder, made before the run that uses it and removed after it.
struct SaveFolder {
    // It sits in a base class because C++ builds bases in the order they are listed and before the
    // members. That way m_save exists when RunFixture's constructor is given its path, and it is
    // destroyed after RunFixture. As a member of ShippedDataRun it would be made too late.
    test::TempFolder m_save;
};

// Runs of the whole game's data on one save folder, with the game's own parts, the generated sounds on
// the recording audio back-end and the analytics recorded. The UI is the do-nothing one.
class ShippedDataRun : protected SaveFolder, public test::RunFixture {
protected:
    ShippedDataRun() : RunFixture(GameFolders(m_save)) { StartRun(); }

    // A new run on the same folders, as after quitting and starting the game again.
    void Restart()
    {
        // The old run is destroyed first. A plain assignment would build the new Runtime while the
        // old one still existed, with both on the same save folder.
        run.reset();
        // The handlers are kept statically, outside the run, so those of the old run have to be
        // dropped before the next one begins.
        EventHandler::ClearAll();
        run = std::make_unique<Runtime>(GameFolders(m_save));
        StartRun();
    }

    void StartRun()
    {
        // AddSystem registers the object under the AudioSystem type. The cast back is valid
        // because the object made in this very statement is a HeadlessAudioSystem, and the tests
        // need that type to read its events.
        audio = &static_cast<HeadlessAudioSystem&>(run->AddSystem<AudioSystem>(
            std::make_unique<HeadlessAudioSystem>(run->time(), run->resources().folder())));
        analytics = &run->services().Install(std::make_unique<RecordingAnalytics>(run->services().results()));
        ui = std::make_shared<GameManagerLinks::UI>();
        ServiceSlot<GameManagerLinks::UI>::Set(ui);
        BuildAudioController(scene());
        // The result is not used. The call stands before log.Clear so that what it may log does
        // not reach the tests.
        DataManager::instance();
        // The last step, so a test that expects an empty log counts from the end of the start-up.
        log.Clear();
    }

    // Needs the level chosen before the component is added, as the manager takes it from the
    // static setting. The two frames let it start up before the test uses it.
    GameManager& StartLevel(int worldId, int levelId)
    {
        GameManager::SetCurrentLevel(worldId, levelId);
        GameManager& manager = Make("GameManager").AddComponent<GameManager>();
        Frames(2);
        return manager;
    }

    // Gives the level a single brick with one colour, taken from the manager's own tables, so the
    // manager has to be started first. Registering it tells the manager which brick to wait for;
    // destroying it then clears the level.
    TestBrick& SpawnBrick(GameManager& manager)
    {
        std::vector<BrickColorConfiguration*> colors{manager.GetBrickColorConfiguration(std::string("Red"))};
        TestBrick& brick = Make("Brick").AddComponent<TestBrick>();
        brick.Configure(BrickConfiguration(0, manager.GetDefaultBrickPreset(), colors, nullptr, nullptr, 0.0f, 1.0f, false),
                        1.0f, 0.0f);
        manager.RegisterSpawnedBrick(brick);
        return brick;
    }

    // Clears the level by destroying its only brick, then lets the level-cleared sequence save.
    void Clear(GameManager& manager, TestBrick& brick)
    {
        // The brick has to be in destruction before the manager is told, the order a real hit
        // would follow.
        brick.BeginDestructionForTest();
        manager.OnBrickDestroyed(&brick, false);
        Frames(2);
    }

    // Lists the recorded events whose clip name contains music/, in the order they happened, so
    // sound effects do not disturb a comparison. Without a music source the list is empty.
    std::vector<std::pair<Kind, std::string>> MusicEvents() const
    {
        std::vector<std::pair<Kind, std::string>> seen;
        const AudioSource* music = AudioController::instance()->musicSource();
        for (const auto& e : audio->events()) {
            if (music && e.clip.find("music/") != std::string::npos) {
                seen.emplace_back(e.kind, e.clip);
            }
        }
        return seen;
    }

    // This pointer and the next do not own their objects, which belong to the run. Restart leaves
    // them dangling until StartRun sets them again.
    HeadlessAudioSystem* audio = nullptr;
    RecordingAnalytics* analytics = nullptr;
    std::shared_ptr<GameManagerLinks::UI> ui;
};

TEST_F(ShippedDataRun, TheGameStartsWithTheShippedCatalogueAndSaysNothing)
{
    LevelData& catalogue = DataManager::instance()->levelData();
    EXPECT_GE(catalogue.GetTotalLevels(), 20);
    // Compares addresses, so an equal copy of the catalogue would fail.
    EXPECT_EQ(&ProgressLinks::Catalogue(), &catalogue); // the record asks the same catalogue
    EXPECT_TRUE(log.Lines().empty());
    EXPECT_EQ(StartLevel(1, 1).GetCurrentLevelData(), catalogue.GetLevel(1, 1)); // the game manager's too
}

TEST_F(ShippedDataRun, AClearedLevelIsSavedInTheDifficultysSlotAndOpensTheNextInTheNextRun)
{
    // Set before the level starts, so that the clear is stored in the Normal slot checked after
    // the restart.
    SettingsManager::instance()->SetDifficulty(Difficulty::Normal);
    GameManager& manager = StartLevel(1, 1);
    TestBrick& brick = SpawnBrick(manager);
    manager.SetScore(1234);
    manager.SetCoins(7);
    manager.SetComboCount(4);
    Clear(manager, brick);
    ASSERT_TRUE(manager.IsLevelCleared());
    // The level-cleared sequence has to be over by now, because Restart throws away the run that
    // would finish it.
    EXPECT_FALSE(manager.LevelClearedWaiting());

    Restart();
    // Fetched again after the restart, so the values below come from the save folder and not from
    // the old run's memory.
    SaveData& record = DataManager::instance()->saveData();
    EXPECT_TRUE(log.Lines().empty());
    EXPECT_EQ(record.GetCoins(), 7);
    EXPECT_EQ(record.totalLevelsCleared, 1);
    DataSlot& normal = record.GetDataSlot();
    EXPECT_EQ(normal.difficulty, Difficulty::Normal); // the setting was stored too
    const DataSlot::Level* cleared = normal.GetWorldLevel(1, 1);
    ASSERT_NE(cleared, nullptr);
    EXPECT_EQ(cleared->stars, 3);
    EXPECT_EQ(cleared->highscore, 1234);
    EXPECT_EQ(cleared->maxCombo, 4);
    EXPECT_TRUE(cleared->isPerfect);
    EXPECT_FALSE(normal.IsLevelLocked(1, 2));
    // Clearing 1-1 opens one level and no more.
    EXPECT_TRUE(normal.IsLevelLocked(1, 3));
    EXPECT_EQ(normal.GetNewestUnplayedLevel(), (LevelData::LevelID{1, 2}));
    // Progress is kept per difficulty: the clear on Normal leaves 1-2 locked on Easy.
    EXPECT_TRUE(record.GetDataSlot(Difficulty::Easy).IsLevelLocked(1, 2));
}

TEST_F(ShippedDataRun, AReplayReportsTheStoredHighScoreToTheMenu)
{
    struct MenuUI : GameManagerLinks::UI {
        void ShowLevelClearedMenu(bool isHighScore, int previous) override { shown.push_back({isHighScore, previous}); }
        std::vector<std::pair<bool, int>> shown;
    };
    auto menu = std::make_shared<MenuUI>();
    // Replaces the do-nothing UI from StartRun before the first level starts, so both clears
    // report to this menu.
    ServiceSlot<GameManagerLinks::UI>::Set(menu);
    for (int score : {500, 800}) {
        GameManager& manager = StartLevel(1, 1);
        TestBrick& brick = SpawnBrick(manager);
        manager.SetScore(score);
        Clear(manager, brick);
        // The first manager has to be gone before the next StartLevel makes another; the frame
        // after it lets the destruction take effect.
        Destroy(manager.gameObject());
        Frames(1);
    }
    // The first clear has nothing to beat, so it reports no high score and a previous value of 0.
    // The second, with 800, beats the stored 500 and reports that older score, not the new one.
    EXPECT_EQ(menu->shown, (std::vector<std::pair<bool, int>>{{false, 0}, {true, 500}}));
}

TEST_F(ShippedDataRun, TheExtraLifeUpgradeFromTheRecordGivesASpareLife)
{
    // Changed before StartLevel, because the manager works out its lives when the level starts.
    DataManager::instance()->saveData().GetPurchasedUpgrade(UpgradeTypes::ExtraLife, true)->level = 1;
    EXPECT_EQ(StartLevel(1, 1).lives(), GameManager::INITIAL_LIVES + 1);
}

TEST_F(ShippedDataRun, TheLevelsMusicPlaysPausesAndFadesThroughTheAudioController)
{
    GameManager& manager = StartLevel(2, 3);
    EXPECT_TRUE(PlaySession::Current().gameManagerExists);
    // Drops what was recorded during the start, so the list compared below begins with the Play of
    // the next statement.
    audio->ClearEvents();
    manager.PlayLevelStartMusic();
    const AudioSource* music = AudioController::instance()->musicSource();
    ASSERT_TRUE(music->isPlaying());
    const std::string track = music->clip()->name();
    EXPECT_NE(track.find("world_2"), std::string::npos) << track; // the level the game manager was told

    manager.OnPressPauseButton();
    EXPECT_TRUE(music->isPaused());
    // The music switch turned off in the pause menu waits for the resume.
    SettingsManager::instance()->SetEnableMusic(false);
    EXPECT_TRUE(music->isPaused());
    // The same method pauses and resumes. This second press finds the music switch off, so the
    // track is stopped instead of carrying on.
    manager.OnPressPauseButton();
    EXPECT_FALSE(music->isPlaying());
    SettingsManager::instance()->SetEnableMusic(true);
    manager.PlayLevelStartMusic();
    // Four events and no resume among them: the Stop comes from the second press, and the last
    // Play from the new start of the music.
    EXPECT_EQ(MusicEvents(), (std::vector<std::pair<Kind, std::string>>{
                                 {Kind::Play, track}, {Kind::Pause, track}, {Kind::Stop, track}, {Kind::Play, track}}));

    manager.SetGameOver(GameManager::GameOver::LevelFailed);
    EXPECT_TRUE(AudioController::instance()->isMusicFadingOut());
    // The fade runs over several frames, and 70 are enough for it to end and stop the source.
    Frames(70);
    EXPECT_FALSE(music->isPlaying());

    Destroy(manager.gameObject());
    Frames(1);
    EXPECT_FALSE(PlaySession::Current().gameManagerExists);
}

TEST_F(ShippedDataRun, LevelEventsReachTheAnalyticsServiceWithTheirFields)
{
    SettingsManager::instance()->SetDifficulty(Difficulty::Hard);
    GameManager& manager = StartLevel(2, 3);
    TestBrick& brick = SpawnBrick(manager);
    manager.SetScore(108); // the one ten-point brick's three stars
    Clear(manager, brick);
    // Called directly with the level index, world, level and difficulty, since this level was
    // cleared and not failed. The index 13 is one world of ten levels plus 3.
    LevelAnalytics().LevelFail(13, 2, 3, 2);

    using P = Analytics::Parameters;
    // The numbers are given as std::int64_t so that they compare equal in type as well as in value
    // with the recorded parameters. Hard is reported as 2.
    const P fields{{"worldId", std::int64_t{2}}, {"levelId", std::int64_t{3}}, {"difficulty", std::int64_t{2}}};
    P completion = fields;
    completion.push_back({"stars", std::int64_t{3}});
    completion.push_back({"perfect", true});
    // Stops here on a different count, since the loop indexes the events. The size check inside
    // the loop guards the parameters likewise.
    ASSERT_EQ(analytics->events.size(), 3u);
    const std::vector<std::pair<std::string, P>> expected{
        {"level_start", fields}, {"level_complete", completion}, {"level_fail", fields}};
    for (std::size_t i = 0; i < expected.size(); ++i) {
        const RecordingAnalytics::Event& event = analytics->events[i];
        EXPECT_EQ(event.name, expected[i].first);
        EXPECT_EQ(event.levelIndex, 13);
        ASSERT_EQ(event.parameters.size(), expected[i].second.size()) << event.name;
        // Compared position by position, so the order in which parameters are sent matters too.
        for (std::size_t p = 0; p < event.parameters.size(); ++p) {
            EXPECT_EQ(event.parameters[p].name, expected[i].second[p].name);
            EXPECT_EQ(event.parameters[p].value, expected[i].second[p].value) << event.parameters[p].name;
        }
    }
}

TEST_F(ShippedDataRun, TheRatePromptsEventsReachTheAnalyticsService)
{
    DataManager::instance()->saveData().rateData.SendAnalytics("RateUsMessageDisplay", false);
    ASSERT_EQ(analytics->events.size(), 1u);
    EXPECT_EQ(analytics->events[0].name, "RateUsMessageDisplay");
    // This event belongs to no level, so its index has to be unset, unlike the 13 of the level
    // events.
    EXPECT_FALSE(analytics->events[0].levelIndex);
    ASSERT_FALSE(analytics->events[0].parameters.empty());
    EXPECT_EQ(analytics->events[0].parameters[0].name, "timesDisplayed");
    EXPECT_EQ(analytics->events[0].parameters[0].value, Analytics::Value{std::int64_t{1}});
}

TEST_F(ShippedDataRun, TheSwitchesTheSettingsStoreAreTheOnesTheServicesRead)
{
    SettingsManager& settings = *SettingsManager::instance();
    settings.SetEnableSoundFX(false);
    settings.SetEnableVoices(false);
    settings.SetEnableMusic(false);
    EXPECT_FALSE(AudioSettings::EnableSoundFX());
    EXPECT_FALSE(AudioSettings::EnableVoices());
    EXPECT_FALSE(AudioSettings::EnableMusic());
    // Turning one switch back on shows that the service follows changes in both directions.
    settings.SetEnableVoices(true);
    EXPECT_TRUE(AudioSettings::EnableVoices());

    auto& vibrator = run->services().Install(std::make_unique<RecordingVibrator>());
    VibrationManager& vibration = *VibrationManager::instance();
    vibration.Vibrate(7, 255);
    settings.SetEnableVibration(false);
    vibration.Vibrate(15, 255);
    // The two calls use different lengths, so the list shows which one got through: the pulse of 7
    // from before the switch was turned off, and not the 15 after it.
    EXPECT_EQ(vibrator.pulses, (std::vector<RecordingVibrator::Pulse>{{7, 255}}));
}

} // namespace
} // namespace kelvane
