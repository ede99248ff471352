/*
 * Drives cloud saving, signing in, achievements and leaderboards against a game service that
 * records calls and answers in later frames. The comparison rule for device and cloud records is
 * tested first on plain records, then GPGManager on its own, and last CloudQuery on top of the
 * manager and the real DataManager. A request therefore takes effect only after the test has
 * stepped frames: opening the saved game is one answer, reading or writing it another. Results are
 * read from the recorded calls and messages, the stored cloud bytes and the save file in a
 * temporary folder.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>

#include "RecordingGameServiceMessages.h"
#include "RunFixture.h"
#include "TempFolder.h"
#include "foundation/EventHandler.h"
#include "foundation/ServiceSlot.h"
#include "platform/services/recording/RecordingGameServices.h"
#include "progress/CloudProgressRule.h"
#include "progress/CloudQuery.h"
#include "progress/DataManager.h"
#include "progress/GPGManager.h"
#include "progress/GameIds.h"
#include "progress/SettingsManager.h"

namespace kelvane {
namespace {
using Status = GameServices::Status;

// The arguments go straight into the fields, so the balance can differ from the coins earned
// without any spending being played through.
SaveData Record(int earned, int coins, int cleared = 0, std::int64_t bricks = 0)
{
    SaveData record;
    record.totalCoinsGainedPlaying = earned;
    record.coins = coins;
    record.totalLevelsCleared = cleared;
    record.totalBricksDestroyed = bricks;
    return record;
}

TEST(CloudProgressRule, NeitherCopyReplacesProgressThatIsFurtherOn)
{
    struct Case {
        SaveData device;
        SaveData cloud;
        bool load;
        bool save;
    };
    // The last two values are load and save. Coins earned decide first: 90 on the device against
    // 100 in the cloud may load but not save. With equal earnings a lower balance means more was
    // spent, so a device at 20 refuses a cloud at 30; the other way round both directions are
    // allowed. Levels cleared and then bricks destroyed settle what is still equal, and identical
    // records may go both ways.
    const Case cases[] = {
        {Record(90, 0), Record(100, 0), true, false},
        {Record(100, 0), Record(90, 0), false, true},
        {Record(100, 30), Record(100, 20), true, true},  // the cloud spent more
        {Record(100, 20), Record(100, 30), false, true}, // the device spent more
        {Record(100, 20, 5), Record(100, 20, 4), false, true},
        {Record(100, 20, 4), Record(100, 20, 5), true, false},
        {Record(100, 20, 4, 10), Record(100, 20, 4, 12), true, false},
        {Record(100, 20, 4, 12), Record(100, 20, 4, 12), true, true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CloudProgressRule::CanLoad(c.device, c.cloud), c.load)
            << c.device.totalCoinsGainedPlaying << "/" << c.device.coins << "/" << c.device.totalLevelsCleared;
        EXPECT_EQ(CloudProgressRule::CanSave(c.device, c.cloud), c.save)
            << c.device.totalCoinsGainedPlaying << "/" << c.device.coins << "/" << c.device.totalLevelsCleared;
    }
}

TEST(CloudProgressRule, NoCandidateIsRefused)
{
    LogCapture log;
    Runtime run;
    EXPECT_FALSE(CloudProgressRule::CanLoad(Record(1, 1), nullptr));
    EXPECT_FALSE(CloudProgressRule::CanSave(Record(1, 1), nullptr));
    // Both directions refuse a null record and log the same error, hence the text twice.
    EXPECT_EQ(log.Texts(LogLevel::Error), (std::vector<std::string>{"Cloud save is null!", "Cloud save is null!"}));
}

// A run with the game's own texts and identifiers, a data folder, a recording game service and
// recording messages.
// The data folder, made before the run that uses it.
struct DataFolder {
    test::TempFolder folder;
};

// The order of the bases matters: C++ constructs DataFolder before RunFixture and destroys it
// after, so the folder exists when its path goes into the options and outlives the run. As a
// member of this class it would be constructed too late.
class GPGManagerTest : protected DataFolder, public test::RunFixture {
protected:
    GPGManagerTest() : RunFixture(Options(folder))
    {
        // The run owns the service; the fixture keeps a plain pointer to it, to set its answers
        // and read its records.
        services = &run->services().Install(std::make_unique<RecordingGameServices>(run->services().results()));
        messages = std::make_shared<test::RecordingGameServiceMessages>();
        // The slot and the fixture share the messages object, so what the game shows can be read
        // back here.
        ServiceSlot<GameServiceMessages>::Set(messages);
    }

    // Static because it runs while the base class is being initialised, before this class's own
    // members exist.
    static Runtime::Options Options(const test::TempFolder& data)
    {
        Runtime::Options options;
        options.resourceDir = KELVANE_DATA_DIR;
        options.persistentDataDir = data.path();
        return options;
    }

    GPGManager& manager() { return *GPGManager::instance(); }
    static GPGManager::RunRecord& Run() { return GPGManager::Run(); }
    DataManager& data() { return *DataManager::instance(); }
    // The service answers in a later frame.
    void Answer() { Frames(1); }
    // Sets the state directly, so no sign-in call is recorded and no frame is needed for an
    // answer.
    void SignedIn()
    {
        services->signedIn = true;
    }

    RecordingGameServices* services = nullptr;
    std::shared_ptr<test::RecordingGameServiceMessages> messages;
};

TEST_F(GPGManagerTest, SavingToAnEmptyCloudCommitsTheRecordWithItsDescriptionAndPlayTime)
{
    SignedIn();
    data().saveData().AddCoins(40, SaveData::CoinsSource::LevelCleared);
    data().saveData().totalPlayingTimeTicks = 12'345'678; // 1234.5678 ms before this run
    manager().SaveToCloud();
    EXPECT_TRUE(manager().CloudOperationUnderWay());
    Answer(); // opened
    // The device file must not be written while the cloud write is still open; it appears only
    // after the second answer.
    EXPECT_FALSE(folder.Exists(DataManager::SaveFileName));
    Answer(); // written
    EXPECT_FALSE(manager().CloudOperationUnderWay());

    ASSERT_EQ(services->savedGames.count(GPGManager::SAVE_NAME), 1u);
    const RecordingGameServices::Stored& stored = services->savedGames[GPGManager::SAVE_NAME];
    // The comma closes the number, so a balance of 400 would not match.
    EXPECT_NE(stored.bytes.find("\"coins\":40,"), std::string::npos) << stored.bytes;
    // A search that may only match at position 0 is a prefix test; the rest of the description
    // varies.
    EXPECT_EQ(stored.game.description.rfind("Game Saved at ", 0), 0u) << stored.game.description;
    // The time of this run is added to the 1234 ms, so only a range can be checked. The upper
    // bound also catches ticks handed over as milliseconds, which would give 12,345,678.
    EXPECT_GE(stored.game.playedTime.count(), 1234);
    EXPECT_LT(stored.game.playedTime.count(), 60'000);
    EXPECT_TRUE(folder.Exists(DataManager::SaveFileName)); // the device keeps what the cloud has
    EXPECT_EQ(messages->shown, (std::vector<std::string>{"loading", "loaded", "close",
                                                         "information Game saved to cloud successfully!"}));
}

TEST_F(GPGManagerTest, AFailedRequestShowsItsStatusClosesTheIndicatorAndLeavesTheSaveFileAlone)
{
    SignedIn();
    data().saveData().AddCoins(5, SaveData::CoinsSource::LevelCleared);
    ASSERT_TRUE(data().Save());
    const std::string before = folder.ReadFile(DataManager::SaveFileName);
    // The cloud copy is further on, 7 earned against 5, so if a failed load adopted it anyway, the
    // balance at the end would show it.
    services->savedGames[GPGManager::SAVE_NAME].bytes = R"({"coins":7,"totalCoinsGainedPlaying":7})";

    struct Failure {
        // A pointer to member names the step that fails, so one loop covers opening, reading and
        // committing.
        Status RecordingGameServices::*status;
        bool saving;
        Status answer;
        std::string message;
    };
    const Failure failures[] = {
        {&RecordingGameServices::openStatus, false, Status::TimeoutError, "Request timed-out\nPlease try again"},
        {&RecordingGameServices::readStatus, false, Status::InternalError, "Internal error\nPlease try again"},
        {&RecordingGameServices::openStatus, true, Status::AuthenticationError, "Authentication error\nPlease try again."},
        {&RecordingGameServices::commitStatus, true, Status::BadInputError, "Bad input error"},
    };
    for (const Failure& failure : failures) {
        // All three steps go back to success first; otherwise the failure of an earlier row would
        // stop the next one before its own step.
        services->openStatus = services->readStatus = services->commitStatus = Status::Success;
        services->*failure.status = failure.answer;
        messages->shown.clear();
        if (failure.saving) {
            manager().SaveToCloud();
        } else {
            manager().LoadFromCloud(false);
        }
        // Two answers at most are needed, opening and then reading or committing, so three frames
        // leave one to spare.
        Frames(3);
        // The order counts: the loading indicator ends before the error is shown.
        EXPECT_EQ(messages->shown, (std::vector<std::string>{"loading", "loaded", "error " + failure.message}))
            << failure.message;
        // After a failure the manager must be free again, or the next row's request would be
        // ignored as a second one.
        EXPECT_FALSE(manager().CloudOperationUnderWay());
        EXPECT_EQ(data().cloudSaveData(), nullptr);
        EXPECT_EQ(folder.ReadFile(DataManager::SaveFileName), before) << failure.message;
    }
    EXPECT_EQ(data().saveData().GetCoins(), 5);
}

TEST_F(GPGManagerTest, AnEmptyCloudReportsNoSavefileUnlessSuppressed)
{
    SignedIn();
    int notFound = 0;
    // A local struct with a plain pointer to the counter, because the event takes an object and a
    // member function.
    struct Listener {
        int* count;
        void OnNotFound() { ++*count; }
    } listener{&notFound};
    EventHandler::OnCloudSaveDataNotFound.Subscribe(&listener, &Listener::OnNotFound);
    manager().LoadFromCloud(false);
    Answer();
    Answer();
    manager().LoadFromCloud(true);
    Answer();
    Answer();
    // The listener lives on this test's stack while the event outlasts it, so it has to be removed
    // before the test returns.
    EventHandler::OnCloudSaveDataNotFound.Unsubscribe(&listener, &Listener::OnNotFound);
    // The event is sent for both loads; suppressing hides only the message.
    EXPECT_EQ(notFound, 2);
    EXPECT_EQ(messages->errors, (std::vector<std::string>{"No savefile found"}));
}

TEST_F(GPGManagerTest, ASecondCloudRequestWhileOneIsUnderWayIsIgnored)
{
    SignedIn();
    manager().LoadFromCloud(false);
    // No frame has passed since the load, so it is still under way when the save is asked for.
    manager().SaveToCloud();
    EXPECT_EQ(log.Texts(LogLevel::Warning),
              (std::vector<std::string>{"[SaveToCloud] A cloud request is already under way; this one is ignored"}));
    int opens = 0;
    for (const std::string& call : services->calls) {
        // Recorded calls are matched by how they begin, so whatever follows the name does not
        // matter.
        opens += call.rfind("OpenSavedGame", 0) == 0 ? 1 : 0;
    }
    EXPECT_EQ(opens, 1);
}

TEST_F(GPGManagerTest, ARequestWhileSignedOutRunsAfterTheNextSuccessfulSignIn)
{
    services->interactiveSignInAnswer = false;
    // Loading while signed out starts a sign-in first. When that fails, the load stays pending
    // together with its suppress flag, and silent login is switched on.
    manager().LoadFromCloud(true);
    Answer();
    EXPECT_EQ(manager().pendingAction(), GPGManager::PendingAction::Load);
    EXPECT_EQ(messages->errors, (std::vector<std::string>{"Failed to sign in with Google Play Games"}));
    EXPECT_TRUE(SettingsManager::instance()->useGPGSilentLogin());

    services->interactiveSignInAnswer = true;
    manager().Authenticate(true);
    Answer(); // signed in: the pending load opens the saved game
    Answer(); // opened: read
    Answer(); // read: nothing there, and the kept "suppress" hides the message
    EXPECT_EQ(manager().pendingAction(), GPGManager::PendingAction::None);
    // Still the one message from the failed sign-in: had the suppress flag been lost, "No savefile
    // found" would be the second.
    EXPECT_EQ(messages->errors.size(), 1u);
    // A successful sign-in switches silent login off again.
    EXPECT_FALSE(SettingsManager::instance()->useGPGSilentLogin());
    EXPECT_FALSE(manager().CloudOperationUnderWay());
}

TEST_F(GPGManagerTest, SigningOutMakesTheNextStartSignInOnlySilently)
{
    services->interactiveSignInAnswer = true;
    manager().SignInAtStart();
    Answer();
    ASSERT_TRUE(manager().Authenticated());
    manager().SignOut();
    EXPECT_FALSE(manager().Authenticated());
    EXPECT_TRUE(SettingsManager::instance()->useGPGSilentLogin());

    // Clearing the calls leaves only those of the second start to compare.
    services->calls.clear();
    manager().SignInAtStart();
    Answer();
    EXPECT_EQ(services->calls, (std::vector<std::string>{"SignInSilently"}));
    EXPECT_FALSE(manager().Authenticated());
    // The silent attempt is not granted here, and unlike a failed interactive one it shows no
    // error.
    EXPECT_TRUE(messages->errors.empty());
}

TEST_F(GPGManagerTest, EachAchievementOnceAndEachScoreOnlyWhenItImprovesPerRun)
{
    const GameIds& ids = GameIds::Current();
    // This attempt must not be remembered as done, or the same unlock after signing in would never
    // reach the service.
    manager().UnlockAchievement(ids.achievements.FirstUpgrade); // signed out: nothing
    SignedIn();
    manager().UnlockAchievement(ids.achievements.FirstUpgrade);
    manager().UnlockAchievement(ids.achievements.FirstUpgrade);
    manager().PostToLeaderboard(ids.leaderboards.MaxCombo, 12);
    manager().PostToLeaderboard(ids.leaderboards.MaxCombo, 12);
    // 9 is below the 12 already posted and the second 12 only equals it, so of the four posts just
    // 12 and 13 are sent.
    manager().PostToLeaderboard(ids.leaderboards.MaxCombo, 9);
    manager().PostToLeaderboard(ids.leaderboards.MaxCombo, 13);
    EXPECT_EQ(services->unlocked, (std::vector<std::string>{ids.achievements.FirstUpgrade}));
    EXPECT_EQ(services->scores, (std::vector<std::pair<std::string, std::int64_t>>{
                                    {ids.leaderboards.MaxCombo, 12}, {ids.leaderboards.MaxCombo, 13}}));

    // A new scene's manager shares the run's tables.
    Destroy(manager().gameObject());
    Frames(1);
    // 13 is already this run's best, so the count stays at two. A manager with tables of its own
    // would post it a third time.
    manager().PostToLeaderboard(ids.leaderboards.MaxCombo, 13);
    EXPECT_EQ(services->scores.size(), 2u);
}

TEST_F(GPGManagerTest, AClearedLevelReportsItsAchievementsThenTheElevenLeaderboards)
{
    SignedIn();
    SaveData& record = data().saveData();
    record.AddCoins(1200, SaveData::CoinsSource::LevelCleared);
    record.totalBricksDestroyed = 10'000;
    record.totalLevelsCleared = 4;
    // The first number is the combo that reaches the MaxCombo board as 7. The last two are the
    // coins and the coins left behind: 30 with none left earns FastHands, which comes last in the
    // list of unlocks.
    manager().ReportAllProgress({7, 80, 30, 0});
    const GameIds& ids = GameIds::Current();
    EXPECT_EQ(services->unlocked,
              (std::vector<std::string>{ids.achievements.CoinBased[0], ids.achievements.Rank[0], ids.achievements.Rank[1],
                                        ids.achievements.LaserRampage, ids.achievements.FastHands}));
    // Only the board names are collected, since the comparison below is about which boards are
    // reported and in what order.
    std::vector<std::string> boards;
    for (const auto& [board, score] : services->scores) {
        boards.push_back(board);
    }
    const GameIds::Leaderboards& l = ids.leaderboards;
    EXPECT_EQ(boards, (std::vector<std::string>{l.MaxCombo, l.CoinsCollected, l.TimePlayed, l.LevelsCleared,
                                                l.BricksDestroyed, l.HighscoreDifficulty[0], l.HighscoreAll,
                                                l.StarsDifficulty[0], l.StarsAll, l.PerfectStarsDifficulty[0],
                                                l.PerfectStarsAll}));
    EXPECT_EQ(services->scores[0].second, 7);
    EXPECT_EQ(services->scores[3].second, 4);

    // A coin left behind, or too few coins, is no fast hands.
    services->unlocked.clear();
    // The run remembers what it has unlocked. Without clearing that too, FastHands would be held
    // back as a repeat and the count of zero would prove nothing.
    Run().unlockedAchievements.clear();
    manager().ReportAllProgress({7, 0, 30, 1});
    // Nothing is left behind this time, so 24 coins alone must be too few.
    manager().ReportAllProgress({7, 0, 24, 0});
    EXPECT_EQ(std::count(services->unlocked.begin(), services->unlocked.end(), ids.achievements.FastHands), 0);
}

// The settings menu's cloud buttons, through the real data manager and the recording service.
class CloudQueryTest : public GPGManagerTest {
protected:
    // Created on first use and then reused, so a save and a load in one test go through the same
    // component. The pointer is only borrowed from the game object that holds it.
    CloudQuery& query()
    {
        if (!m_query) {
            m_query = &Make("SettingsMenu").AddComponent<CloudQuery>();
        }
        return *m_query;
    }
    // Puts the bytes straight into the service, without a commit being recorded.
    void CloudHas(const std::string& json) { services->savedGames[GPGManager::SAVE_NAME].bytes = json; }

private:
    CloudQuery* m_query = nullptr;
};

TEST_F(CloudQueryTest, SavingWithNothingInTheCloudWritesWithoutAsking)
{
    SignedIn();
    query().StartSave();
    // Four frames cover two requests of two answers each: looking for a cloud copy, then writing
    // the record.
    Frames(4);
    EXPECT_EQ(services->savedGames.count(GPGManager::SAVE_NAME), 1u);
    EXPECT_FALSE(services->savedGames[GPGManager::SAVE_NAME].bytes.empty());
    // The look into the empty cloud must not surface as "No savefile found", because here it is
    // only a step of saving.
    EXPECT_TRUE(messages->errors.empty());
    EXPECT_EQ(messages->information, (std::vector<std::string>{"Game saved to cloud successfully!"}));
}

TEST_F(CloudQueryTest, ACloudCopyFurtherOnRefusesTheSaveAndOffersTheLoad)
{
    SignedIn();
    CloudHas(R"({"coins":100,"totalCoinsGainedPlaying":100})");
    // 90 earned on the device against 100 in the cloud: saving would overwrite the record that is
    // further on.
    data().saveData().AddCoins(90, SaveData::CoinsSource::LevelCleared);
    query().StartSave();
    Frames(3);
    EXPECT_EQ(messages->errorTitles, (std::vector<std::string>{"Unable to Save"}));
    EXPECT_EQ(messages->errors,
              (std::vector<std::string>{"Gamesave already stored in the cloud is more recent than your current game progress."}));
    EXPECT_EQ(services->savedGames[GPGManager::SAVE_NAME].bytes, R"({"coins":100,"totalCoinsGainedPlaying":100})");

    query().StartLoad();
    Frames(3);
    EXPECT_EQ(messages->cloudLoadMessages, 1);
    // StartLoad only offers the copy. This call stands for the player's consent and does the
    // replacing: the balance becomes 100, not 190.
    ASSERT_TRUE(data().LoadSaveDataFromCloud());
    EXPECT_EQ(data().saveData().GetCoins(), 100);
}

TEST_F(CloudQueryTest, ProgressFurtherOnThanTheCloudIsNeverReplaced)
{
    SignedIn();
    CloudHas(R"({"coins":20,"totalCoinsGainedPlaying":100,"totalLevelsCleared":4})");
    SaveData& device = data().saveData();
    device.AddCoins(100, SaveData::CoinsSource::LevelCleared);
    // Spending 80 of 100 leaves 20, so earnings and balance equal the cloud's and the levels
    // cleared decide, 5 against 4.
    ASSERT_TRUE(device.SpendCoins(80));
    device.totalLevelsCleared = 5;
    // Written before the query, so there is a file whose content can be compared afterwards.
    ASSERT_TRUE(data().Save());
    const std::string before = folder.ReadFile(DataManager::SaveFileName);

    query().StartLoad();
    Frames(3);
    EXPECT_EQ(messages->cloudLoadMessages, 0);
    EXPECT_EQ(messages->errorTitles, (std::vector<std::string>{"Unable to Load"}));
    EXPECT_EQ(messages->errors,
              (std::vector<std::string>{"Your current game progress is more recent than the one saved in the cloud."}));
    // Asked directly, the data manager refuses too, and the file stays as it was.
    EXPECT_FALSE(data().LoadSaveDataFromCloud());
    EXPECT_EQ(folder.ReadFile(DataManager::SaveFileName), before);
    EXPECT_EQ(data().saveData().totalLevelsCleared, 5);
}

TEST_F(CloudQueryTest, AnAdoptedCloudCopyKeepsTheReplacedSaveFileAside)
{
    SignedIn();
    CloudHas(R"({"coins":300,"totalCoinsGainedPlaying":300})");
    data().saveData().AddCoins(10, SaveData::CoinsSource::LevelCleared);
    ASSERT_TRUE(data().Save());
    const std::string before = folder.ReadFile(DataManager::SaveFileName);
    query().StartLoad();
    Frames(3);
    ASSERT_EQ(messages->cloudLoadMessages, 1);
    ASSERT_TRUE(data().LoadSaveDataFromCloud());

    // The kept copy's name begins with the save file's name and the infix but is not known in
    // full, so the folder is searched by prefix.
    std::vector<std::string> kept;
    for (const auto& entry : std::filesystem::directory_iterator(folder.path())) {
        const std::string name = entry.path().filename().string();
        if (name.rfind(std::string(DataManager::SaveFileName) + DataManager::REPLACED_SAVE_FILE_INFIX, 0) == 0) {
            kept.push_back(name);
        }
    }
    ASSERT_EQ(kept.size(), 1u);
    // The copy holds the replaced file byte for byte, with the 10 coins from before.
    EXPECT_EQ(folder.ReadFile(kept[0]), before);
    EXPECT_EQ(data().saveData().GetCoins(), 300);
}

} // namespace
} // namespace kelvane
