/*
 * Runs the desktop game services over a temporary folder and checks sign-in, saved games,
 * achievements and leaderboards, both by the answers that callbacks receive and by what a later
 * service finds on disk. Answers wait in a main-thread queue, so each helper makes a request,
 * delivers the queue and returns what the callback stored. Saved games follow a fixed order: sign
 * in, open, then read or commit; a request out of that order is answered with an error status.
 * Failures that leave a trace are also checked against the captured log.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>

#include <nlohmann/json.hpp>

#include "platform/objects/Log.h"
#include "platform/services/desktop/LocalGameServices.h"
#include "support/TempFolder.h"

namespace kelvane {
namespace {

using test::TempFolder;
using Status = GameServices::Status;
using SavedGame = GameServices::SavedGame;
using namespace std::chrono_literals;

// One data folder; Restart() makes a new service over it, as the next launch of the game would.
class LocalGameServicesTest : public ::testing::Test {
protected:
    LocalGameServicesTest() { Restart(); }

    void Restart()
    {
        // Destroys the old service before the new one is built. Assigning alone would construct
        // the new one first, leaving two services over the same folder for a moment.
        services.reset();
        services = std::make_unique<LocalGameServices>(storage, queue);
    }

    // Returns the service's answer and checks its timing too: nothing may arrive during the call,
    // and something must arrive once the queue is delivered.
    bool SignIn(bool silent)
    {
        std::optional<bool> answer;
        auto keep = [&](bool signedIn) { answer = signedIn; };
        silent ? services->SignInSilently(keep) : services->SignInInteractively(keep);
        EXPECT_FALSE(answer.has_value()) << "answered during the call";
        queue.Deliver();
        EXPECT_TRUE(answer.has_value());
        // A missing answer has already failed the expectation above and then counts as a refusal,
        // so the calling test can go on.
        return answer.value_or(false);
    }

    std::pair<Status, SavedGame> Open(const std::string& name)
    {
        // The starting value makes a callback that never ran look like a failure, so Success can
        // only come from the service. InternalError alone does not prove an answer, which is why
        // the tests expecting it also check the log.
        std::pair<Status, SavedGame> result{Status::InternalError, {}};
        services->OpenSavedGame(name, [&](Status status, const SavedGame& game) { result = {status, game}; });
        queue.Deliver();
        return result;
    }

    std::pair<Status, std::string> Read(const SavedGame& game)
    {
        std::pair<Status, std::string> result{Status::InternalError, {}};
        services->ReadSavedGame(game, [&](Status status, const std::string& bytes) { result = {status, bytes}; });
        queue.Deliver();
        return result;
    }

    std::pair<Status, SavedGame> Commit(const SavedGame& game, const std::string& bytes)
    {
        std::pair<Status, SavedGame> result{Status::InternalError, {}};
        // 90061 seconds is one day, one hour, one minute and one second, so a played time that
        // lost its days or its seconds would not compare equal.
        services->CommitSavedGame(game, {"Game Saved at noon", 90061s}, bytes,
                                  [&](Status status, const SavedGame& saved) { result = {status, saved}; });
        queue.Deliver();
        return result;
    }

    // Takes the request as a function so that unlocking, incrementing and score reporting share
    // one delivery step. An unanswered request counts as refused.
    bool Report(const std::function<void(GameServices::ReportCallback)>& request)
    {
        bool ok = false;
        request([&](bool answer) { ok = answer; });
        queue.Deliver();
        return ok;
    }

    LogCapture log;
    TempFolder folder;
    // Declaration order matters: storage takes its path from folder, and services, declared last,
    // is destroyed before the storage and queue it was given.
    FileStorage storage{folder.path()};
    MainThreadQueue queue;
    std::unique_ptr<LocalGameServices> services;
};

TEST_F(LocalGameServicesTest, SilentSignInWorksOnlyAfterAnInteractiveOneUntilSignOut)
{
    EXPECT_FALSE(SignIn(true));
    EXPECT_FALSE(services->IsSignedIn());

    EXPECT_TRUE(SignIn(false));
    EXPECT_TRUE(services->IsSignedIn());

    // The new service starts signed out even though the account is remembered; the silent sign-in
    // is what uses the stored state.
    Restart();
    EXPECT_FALSE(services->IsSignedIn());
    EXPECT_TRUE(SignIn(true));

    services->SignOut();
    EXPECT_FALSE(services->IsSignedIn());
    // Signing out has to reach the disk as well, or the next launch would sign in silently again.
    Restart();
    EXPECT_FALSE(SignIn(true));
    EXPECT_TRUE(log.Lines().empty());
}

TEST_F(LocalGameServicesTest, TheAccountFileCanDeclineTheSignIn)
{
    // The stored signedIn flag alone would let a silent sign-in succeed, so this shows that
    // declineSignIn outranks it, for the interactive way too.
    folder.WriteFile(LocalGameServices::ACCOUNT_FILE, R"({"signedIn": true, "declineSignIn": true})");
    Restart();
    EXPECT_FALSE(SignIn(true));
    EXPECT_FALSE(SignIn(false));
    EXPECT_FALSE(services->IsSignedIn());
}

TEST_F(LocalGameServicesTest, ASavedGameKeepsItsBytesDescriptionAndPlayedTime)
{
    ASSERT_TRUE(SignIn(false));
    auto [opened, fresh] = Open("Gamesave");
    ASSERT_EQ(opened, Status::Success);
    EXPECT_TRUE(fresh.isOpen);
    // Opening a name that was never saved succeeds, and a modification time of 0 marks it as new.
    EXPECT_EQ(fresh.lastModifiedUnixMilliseconds, 0);
    EXPECT_EQ(Read(fresh), std::make_pair(Status::Success, std::string())); // never written: zero bytes

    // The explicit length keeps the zero byte and what follows: 13 characters of JSON, a newline,
    // the zero byte and "tail" make 19. Without it the string would end after 14, and a save cut
    // at a zero byte would go unnoticed.
    const std::string bytes("{\"coins\": 12}\n\0tail", 19);
    auto [committed, saved] = Commit(fresh, bytes);
    ASSERT_EQ(committed, Status::Success);
    EXPECT_FALSE(saved.isOpen);
    EXPECT_EQ(saved.description, "Game Saved at noon");
    EXPECT_EQ(saved.playedTime, 90061s);

    Restart();
    ASSERT_TRUE(SignIn(true));
    auto [reopened, game] = Open("Gamesave");
    ASSERT_EQ(reopened, Status::Success);
    EXPECT_EQ(game.description, "Game Saved at noon");
    EXPECT_EQ(game.playedTime, 90061s);
    // Equal to what the commit returned, so the time is stored with the save and not taken anew
    // when it is opened.
    EXPECT_EQ(game.lastModifiedUnixMilliseconds, saved.lastModifiedUnixMilliseconds);
    EXPECT_EQ(Read(game), std::make_pair(Status::Success, bytes));
}

TEST_F(LocalGameServicesTest, SavedGameRequestsAreCheckedBeforeAnythingIsTouched)
{
    // The name is valid here, so the refusal comes from the missing sign-in alone.
    EXPECT_EQ(Open("Gamesave").first, Status::AuthenticationError);
    ASSERT_TRUE(SignIn(false));

    for (const char* name : {"", "../escape", "a/b", ".hidden", "with space"}) {
        EXPECT_EQ(Open(name).first, Status::BadInputError) << name;
    }
    // Carries a valid name but never went through Open, so reading and committing are refused for
    // that reason and not for the name.
    SavedGame notOpened;
    notOpened.name = "Gamesave";
    EXPECT_EQ(Read(notOpened).first, Status::BadInputError);
    EXPECT_EQ(Commit(notOpened, "x").first, Status::BadInputError);

    // This copy is never updated and still says it is open at the second commit, so the service
    // has to keep its own record of which games are open.
    const SavedGame game = Open("Gamesave").second;
    EXPECT_EQ(Commit(game, "first").first, Status::Success);
    EXPECT_EQ(Commit(game, "second").first, Status::BadInputError); // a commit closes it
    // Saves live in gameservices/saves, so "../escape" would have landed here, one folder up.
    EXPECT_FALSE(folder.Exists("gameservices/escape.save"));
}

TEST_F(LocalGameServicesTest, AFailedCommitKeepsTheOldSavedGame)
{
    ASSERT_TRUE(SignIn(false));
    ASSERT_EQ(Commit(Open("Gamesave").second, "old").first, Status::Success);

    // A second storage over the same folder carries the fail point, so the fixture's own storage
    // stays usable for checking the result.
    FileStorage stopping(folder.path());
    // Stops the write just before the rename, the step that would put the new bytes in place of
    // the old save.
    stopping.SetFailPointForTests(FileStorage::FailPoint::BeforeRename);
    services = std::make_unique<LocalGameServices>(stopping, queue);
    ASSERT_TRUE(SignIn(true));
    EXPECT_EQ(Commit(Open("Gamesave").second, "new").first, Status::InternalError);
    ASSERT_EQ(log.Texts(LogLevel::Warning).size(), 1u);
    // Searching from position 0 and expecting 0 is a prefix test; the reason after the colon is
    // left open.
    EXPECT_EQ(log.Texts(LogLevel::Warning)[0].rfind("[GameServices] Cannot write the saved game Gamesave: ", 0), 0u);

    // Returns to the fixture's storage, which has no fail point, and reads what really remained on
    // disk.
    Restart();
    ASSERT_TRUE(SignIn(true));
    EXPECT_EQ(Read(Open("Gamesave").second).second, "old");
}

TEST_F(LocalGameServicesTest, ADamagedSavedGameIsAnInternalError)
{
    // This is the path where a save named Gamesave is kept. The damage shows at Open already,
    // before any bytes are asked for.
    folder.WriteFile("gameservices/saves/Gamesave.save", "not a header");
    ASSERT_TRUE(SignIn(false));
    EXPECT_EQ(Open("Gamesave").first, Status::InternalError);
    EXPECT_EQ(log.Texts(LogLevel::Warning),
              std::vector<std::string>{"[GameServices] The saved game Gamesave is damaged: " +
                                       folder / "gameservices/saves/Gamesave.save"});
}

TEST_F(LocalGameServicesTest, AchievementsAndScoresLastAcrossLaunches)
{
    EXPECT_FALSE(Report([&](auto done) { services->UnlockAchievement("first_upgrade", done); }));
    ASSERT_TRUE(SignIn(false));
    EXPECT_TRUE(Report([&](auto done) { services->UnlockAchievement("first_upgrade", done); }));
    EXPECT_TRUE(Report([&](auto done) { services->IncrementAchievement("rank", 2, done); }));
    EXPECT_TRUE(Report([&](auto done) { services->IncrementAchievement("rank", 3, done); }));
    // A step count of 0 is refused and adds nothing, so the total checked below stays 2 + 3 = 5.
    EXPECT_FALSE(Report([&](auto done) { services->IncrementAchievement("rank", 0, done); }));
    // The 50 is accepted and counted but does not lower the best score: after 100, 50 and 120 the
    // best is 120 out of 3 submissions.
    for (std::int64_t score : {100, 50, 120}) {
        EXPECT_TRUE(Report([&](auto done) { services->ReportScore("max_combo", score, done); }));
    }

    Restart();
    // No sign-in follows the restart, so the records must be loaded without one.
    ASSERT_EQ(services->achievements().size(), 2u);
    EXPECT_TRUE(services->achievements().at("first_upgrade").unlocked);
    EXPECT_GT(services->achievements().at("first_upgrade").unlockedAtUnixMilliseconds, 0);
    EXPECT_FALSE(services->achievements().at("rank").unlocked);
    EXPECT_EQ(services->achievements().at("rank").steps, 5);
    EXPECT_EQ(services->leaderboards().at("max_combo").best, 120);
    EXPECT_EQ(services->leaderboards().at("max_combo").submissions, 3);
}

TEST_F(LocalGameServicesTest, TheScreensListWhatThePlayerHas)
{
    services->ShowAchievementsUI();
    services->ShowLeaderboardsUI();
    // The parentheses around the vector keep the comma between its strings from splitting the
    // macro's arguments.
    EXPECT_EQ(log.Texts(LogLevel::Warning),
              (std::vector<std::string>{"[GameServices] Not signed in: no achievements to show",
                                        "[GameServices] Not signed in: no leaderboards to show"}));
    log.Clear();

    ASSERT_TRUE(SignIn(false));
    Report([&](auto done) { services->UnlockAchievement("pyromaniac", done); });
    Report([&](auto done) { services->IncrementAchievement("rank", 4, done); });
    Report([&](auto done) { services->ReportScore("stars_all", 42, done); });
    services->ShowAchievementsUI();
    services->ShowLeaderboardsUI();
    // The first line counts unlocked achievements only, so it says 1 although rank is listed too
    // with its steps.
    EXPECT_EQ(log.Texts(LogLevel::Info), (std::vector<std::string>{
                                             "[GameServices] Achievements of Local player: 1 unlocked",
                                             "[GameServices]   pyromaniac: unlocked",
                                             "[GameServices]   rank: 4 steps",
                                             "[GameServices] Leaderboards of Local player: 1",
                                             "[GameServices]   stars_all: best 42 of 1 scores",
                                         }));
}

TEST_F(LocalGameServicesTest, ABrokenAchievementsFileIsKeptAsideAndStartedAgain)
{
    // Cut off in the middle of a value, as an interrupted write might leave it. The service from
    // the fixture's constructor already exists, so a new one must be made to load this file.
    folder.WriteFile(LocalGameServices::ACHIEVEMENTS_FILE, "{\"first\": {\"unlocked\": tr");
    Restart();
    EXPECT_TRUE(services->achievements().empty());
    EXPECT_EQ(log.Texts(LogLevel::Warning),
              std::vector<std::string>{"[GameServices] " + folder / LocalGameServices::ACHIEVEMENTS_FILE +
                                       " is not valid; kept as gameservices/achievements.json.broken; starting "
                                       "without it"});
    EXPECT_EQ(folder.ReadFile("gameservices/achievements.json.broken"), "{\"first\": {\"unlocked\": tr");

    ASSERT_TRUE(SignIn(false));
    EXPECT_TRUE(Report([&](auto done) { services->UnlockAchievement("second", done); }));
    // Parsing throws on malformed text, so this also proves that the replacement file is complete
    // JSON.
    EXPECT_TRUE(nlohmann::json::parse(folder.ReadFile(LocalGameServices::ACHIEVEMENTS_FILE)).contains("second"));
}

TEST_F(LocalGameServicesTest, AnAnswerStillQueuedWhenTheServiceEndsReachesOnlyItsCallback)
{
    std::optional<bool> answer;
    services->SignInInteractively([&](bool signedIn) { answer = signedIn; });
    // The answer is still queued when the service is destroyed, so delivering it must not touch
    // the service, only the callback and its value.
    services.reset();
    queue.Deliver();
    EXPECT_EQ(answer, true);
}

} // namespace
} // namespace kelvane
