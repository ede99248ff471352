/*
 * Signs the player in to Google Play Games, moves the progress record to and from the cloud, and
 * reports achievements and leaderboard scores. A request that needs a sign-in is stored as the one
 * pending action, which a successful interactive sign-in runs. Cloud loads and saves share one
 * path: open the saved game, then read or commit it depending on m_saving, each step continuing in
 * a service callback. Bytes that were read go to DataManager, whose event lets CloudQuery decide
 * what follows. The loading indicator spans the whole operation, so a path that ends it must call
 * OnBackgroundOperationEnd.
 */
#include "progress/GPGManager.h"

#include "foundation/EventHandler.h"
#include "foundation/ServiceSlot.h"
#include "foundation/TextTable.h"
#include "platform/objects/Clock.h"
#include "platform/objects/Log.h"
#include "platform/objects/Runtime.h"
#include "progress/DataManager.h"
#include "progress/GameIds.h"
#include "progress/GameServiceMessages.h"
#include "progress/SettingsManager.h"

namespace kelvane {
namespace {
using Status = GameServices::Status;

GameServices& Service() { return Runtime::Current().services().gameServices(); }
GameServiceMessages& Messages() { return ServiceSlot<GameServiceMessages>::Get(); }

// The switch has no default, so a compiler can warn about a status without a text; a value outside
// the list gets the Unknown text.
const char* StatusTextId(Status status)
{
    switch (status) {
    case Status::BadInputError: return "GPGManager.statusMessages.BadInputError";
    case Status::AuthenticationError: return "GPGManager.statusMessages.AuthenticationError";
    case Status::InternalError: return "GPGManager.statusMessages.InternalError";
    case Status::TimeoutError: return "GPGManager.statusMessages.TimeoutError";
    case Status::Success: return "GPGManager.statusMessages.Success";
    }
    return "GPGManager.statusMessages.Unknown";
}

const char* LoadErrorTextId(GPGManager::LoadErrorReason reason)
{
    switch (reason) {
    case GPGManager::LoadErrorReason::NoSaveFileFound: return "GPGManager.loadErrors.NoSaveFileFound";
    case GPGManager::LoadErrorReason::SaveFileIsEmpty: return "GPGManager.loadErrors.SaveFileIsEmpty";
    case GPGManager::LoadErrorReason::JSONParsingError: return "GPGManager.loadErrors.JSONParsingError";
    case GPGManager::LoadErrorReason::None: break;
    }
    return "GPGManager.loadErrors.Unknown";
}

std::string StatusName(Status status) { return GameServices::StatusName(status); }
} // namespace

// Asks the runtime for the record instead of keeping it in the manager, which may end with its
// scene, so a later manager still knows what this run has already sent.
GPGManager::RunRecord& GPGManager::Run() { return Runtime::Current().Extension<RunRecord>(); }

bool GPGManager::Authenticated() const { return Service().IsSignedIn(); }

void GPGManager::Initialize()
{
    if (m_initialized) {
        return;
    }
    GameServices::Config config;
    config.savedGames = true;
    config.debugLogging = GOOGLE_PLAY_GAMES_ENABLE_DEBUGGING;
    Service().Initialize(config);
    m_initialized = true;
}

void GPGManager::SignInAtStart()
{
    // A failed interactive sign-in or a sign-out selects the silent path for the next start, and a
    // successful interactive one switches it back. The player did not ask for this sign-in, so a
    // failure shows no error.
    if (SettingsManager::instance()->useGPGSilentLogin()) {
        SilentAuthenticate();
    } else {
        Authenticate(false);
    }
}

void GPGManager::SilentAuthenticate()
{
    if (Authenticated() || m_authenticating) {
        Log::Warning("Ignoring repeated call to Authenticate().");
        return;
    }
    Initialize();
    if (Authenticated()) {
        return;
    }
    // Set before the request and cleared in the callback, so further sign-in calls are ignored
    // while one is running.
    m_authenticating = true;
    // The callback holds a handle and not the bare pointer: get() gives null once the manager no
    // longer exists, and the event is raised all the same.
    Service().SignInSilently([self = ref()](bool signedIn) {
        auto* manager = static_cast<GPGManager*>(self.get());
        if (manager) {
            manager->m_authenticating = false;
        }
        if (!signedIn) {
            Log::Info("GPG Silent login failed.");
            return;
        }
        EventHandler::GooglePlayGamesAuthenticationChange();
        Log::Info("GPG Silent login successful!");
    });
}

void GPGManager::Authenticate(bool showLoginError)
{
    if (Authenticated() || m_authenticating) {
        Log::Warning("Ignoring repeated call to Authenticate().");
        return;
    }
    Initialize();
    m_authenticating = true;
    Service().SignInInteractively([self = ref(), showLoginError](bool signedIn) {
        // The scene may have ended before the answer: the sign-in still counts, only the pending action
        // (kept by the manager of that scene) is gone with it.
        auto* manager = static_cast<GPGManager*>(self.get());
        if (manager) {
            // Cleared before the pending action runs, because that action may call Authenticate
            // again, which does nothing while the flag is set.
            manager->m_authenticating = false;
        }
        if (signedIn) {
            Log::Info("Login successful!");
            EventHandler::GooglePlayGamesAuthenticationChange();
            if (manager) {
                manager->RunPendingAction();
            }
            SettingsManager::instance()->SetUseGPGSilentLogin(false);
            return;
        }
        Log::Warning("Failed to sign in with Google Play Games.");
        if (showLoginError) {
            Messages().ShowError(TextTable::Text("GPGManager.signInFailed"));
        }
        // After a failure the next start takes the silent path, so the player is not prompted at
        // launch again.
        SettingsManager::instance()->SetUseGPGSilentLogin(true);
    });
}

void GPGManager::SignOut()
{
    if (!Authenticated()) {
        return;
    }
    Service().SignOut();
    // The next start signs in only silently, so it does not sign the player straight back in.
    SettingsManager::instance()->SetUseGPGSilentLogin(true);
    EventHandler::GooglePlayGamesAuthenticationChange();
}

bool GPGManager::NeedsSignIn(PendingAction action)
{
    if (Authenticated()) {
        return false;
    }
    // Stored before Authenticate, whose callback reads it. There is one slot, so a later request
    // replaces an earlier one. Returning true tells the caller to stop, since the player is not
    // signed in yet.
    m_onAuthenticatePendingAction = action;
    Authenticate(true);
    return true;
}

void GPGManager::RunPendingAction()
{
    // Taken out before it runs: the action goes through NeedsSignIn again and may store itself
    // anew, which clearing afterwards would erase.
    const PendingAction action = m_onAuthenticatePendingAction;
    m_onAuthenticatePendingAction = PendingAction::None;
    switch (action) {
    case PendingAction::Load: LoadFromCloud(m_supressNoSavegameFoundErrorMessage); break;
    case PendingAction::Save: SaveToCloud(); break;
    case PendingAction::ShowLeaderboards: ShowLeaderboardUI(); break;
    case PendingAction::ShowAchievements: ShowAchievementsUI(); break;
    case PendingAction::None: break;
    }
}

void GPGManager::LoadFromCloud(bool supressNoSavegameFoundErrorMessage)
{
    // Kept in a member because later steps need it: RunPendingAction when the load resumes after a
    // sign-in, and ShowGameLoadErrorMessage when the cloud turns out to be empty.
    m_supressNoSavegameFoundErrorMessage = supressNoSavegameFoundErrorMessage;
    // One operation at a time: the callbacks read the shared m_saving, so a second request could
    // turn an open meant for reading into a commit.
    if (CloudOperationUnderWay()) {
        Log::Warning("[LoadFromCloud] A cloud request is already under way; this one is ignored");
        return;
    }
    if (NeedsSignIn(PendingAction::Load)) {
        return;
    }
    Log::Info("Loading game progress from the cloud.");
    m_saving = false;
    OpenSavedGame();
}

void GPGManager::SaveToCloud()
{
    if (CloudOperationUnderWay()) {
        Log::Warning("[SaveToCloud] A cloud request is already under way; this one is ignored");
        return;
    }
    if (NeedsSignIn(PendingAction::Save)) {
        return;
    }
    Log::Info(std::string("Saving progress to the cloud... filename: ") + SAVE_NAME);
    // Set just before opening, because OnSavedGameOpened uses it to choose between commit and
    // read. The record is collected there too, so the cloud receives the progress of that moment.
    m_saving = true;
    OpenSavedGame();
}

void GPGManager::OpenSavedGame()
{
    // Shown before the request, so an answer that comes at once still finds an indicator to hide.
    OnBackgroundOperationStart();
    Service().OpenSavedGame(SAVE_NAME, [self = ref()](Status status, const GameServices::SavedGame& game) {
        if (auto* manager = static_cast<GPGManager*>(self.get())) {
            manager->OnSavedGameOpened(status, game);
        }
    });
}

void GPGManager::OnSavedGameOpened(Status status, const GameServices::SavedGame& game)
{
    if (status != Status::Success) {
        // An error ends the operation here; on success the indicator stays up for the read or
        // commit that follows.
        OnBackgroundOperationEnd();
        Log::Warning("Error opening game: " + StatusName(status));
        ShowStatusMessage(status);
        return;
    }
    if (!m_saving) {
        Service().ReadSavedGame(game, [self = ref()](Status readStatus, const std::string& bytes) {
            if (auto* manager = static_cast<GPGManager*>(self.get())) {
                manager->OnSavedGameRead(readStatus, bytes);
            }
        });
        return;
    }
    DataManager* data = DataManager::instance();
    if (!data) {
        OnBackgroundOperationEnd();
        Log::Error("[SaveToCloud] No data manager: nothing to save");
        return;
    }
    const std::string bytes = data->GetSaveDataForCloud();
    const std::int64_t playedTicks = data->saveData().GetTotalPlayingTime();
    GameServices::SavedGameUpdate update;
    // TICKS_PER_SECOND / 1000 is the number of ticks in a millisecond; the whole-number division
    // drops any remainder.
    update.playedTime = std::chrono::milliseconds(playedTicks / (Clock::TICKS_PER_SECOND / 1000));
    update.description = "Game Saved at " + Clock::FormatTicksReadable(Clock::LocalNowTicks());
    // The description is copied into the callback, because the local update may be gone when the
    // answer arrives.
    Service().CommitSavedGame(game, update, bytes,
                              [self = ref(), description = update.description](Status written, const GameServices::SavedGame& saved) {
                                  if (auto* manager = static_cast<GPGManager*>(self.get())) {
                                      manager->OnSavedGameWritten(written, saved, description);
                                  }
                              });
}

void GPGManager::OnSavedGameRead(Status status, const std::string& bytes)
{
    // The indicator goes down before the bytes are processed: an empty cloud can make CloudQuery
    // start a save right away, whose own OnBackgroundOperationStart must find the indicator
    // hidden.
    OnBackgroundOperationEnd();
    if (status != Status::Success) {
        Log::Warning("Error reading game from cloud: " + StatusName(status));
        ShowStatusMessage(status);
        return;
    }
    Log::Info("SaveGameLoaded, success=" + StatusName(status));
    ProcessCloudBytes(bytes);
}

void GPGManager::ProcessCloudBytes(const std::string& bytes)
{
    // A saved game that opens and reads without error but holds no bytes counts as no save at all,
    // so it takes the not-found path and not DataManager's empty-text error.
    if (bytes.empty()) {
        Log::Info("No data saved to the cloud yet...");
        ShowGameLoadErrorMessage(LoadErrorReason::NoSaveFileFound);
        return;
    }
    Log::Info("Decoding cloud data from bytes.");
    Log::Info("Merging with existing game progress.");
    // The bytes become DataManager's candidate record; the live progress stays as it is until the
    // load is confirmed.
    if (DataManager* data = DataManager::instance()) {
        data->PreloadSaveDataFromCloud(bytes);
    }
}

void GPGManager::OnSavedGameWritten(Status status, const GameServices::SavedGame& /*game*/, const std::string& description)
{
    OnBackgroundOperationEnd();
    if (status != Status::Success) {
        Log::Warning("Error saving game to cloud: " + StatusName(status));
        ShowStatusMessage(status);
        return;
    }
    Log::Info("Game " + description + " saved to cloud");
    // The device keeps what the cloud now has.
    if (DataManager* data = DataManager::instance()) {
        data->Save();
    }
    Messages().CloseCurrentMessage();
    Messages().ShowInformation(TextTable::Text("GPGManager.cloudSaveSuccess"));
}

void GPGManager::ShowGameLoadErrorMessage(LoadErrorReason reason)
{
    if (reason == LoadErrorReason::NoSaveFileFound) {
        // Raised even when the message is suppressed: during a save, CloudQuery waits for this
        // event to write the first cloud copy, and an error would only confuse the player. A load
        // started by CloudQuery passes false and shows the message.
        EventHandler::CloudSaveDataNotFound();
        if (m_supressNoSavegameFoundErrorMessage) {
            return;
        }
    }
    Messages().ShowError(TextTable::Text(LoadErrorTextId(reason)));
}

void GPGManager::ShowStatusMessage(Status status) { Messages().ShowError(TextTable::Text(StatusTextId(status))); }

void GPGManager::OnBackgroundOperationStart()
{
    // The indicator is a flag, not a counter: a second start is just logged, and a single end
    // hides it.
    if (m_loadingIndicatorShown) {
        Log::Warning("[OnBackgroundOperationStart] loading indicator already created!");
        return;
    }
    m_loadingIndicatorShown = true;
    Messages().ShowLoadingIndicator();
}

void GPGManager::OnBackgroundOperationEnd()
{
    if (!m_loadingIndicatorShown) {
        Log::Warning("[OnBackgroundOperationEnd] loading indicator is null!");
        return;
    }
    m_loadingIndicatorShown = false;
    Messages().HideLoadingIndicator();
}

void GPGManager::ShowLeaderboardUI()
{
    if (!NeedsSignIn(PendingAction::ShowLeaderboards)) {
        Service().ShowLeaderboardsUI();
    }
}

void GPGManager::ShowAchievementsUI()
{
    if (!NeedsSignIn(PendingAction::ShowAchievements)) {
        Service().ShowAchievementsUI();
    }
}

void GPGManager::UnlockAchievement(const std::string& achievementId)
{
    RunRecord& run = Run();
    // The run's record lets an achievement through once. Without a sign-in nothing is remembered,
    // so a later report can still send it.
    if (!Authenticated() || achievementId.empty() || run.unlockedAchievements.count(achievementId)) {
        return;
    }
    Service().UnlockAchievement(achievementId, {});
    run.unlockedAchievements.insert(achievementId);
}

void GPGManager::PostToLeaderboard(const std::string& leaderboardId, std::int64_t score)
{
    RunRecord& run = Run();
    if (!Authenticated() || leaderboardId.empty()) {
        return;
    }
    // Lower and equal scores are dropped: after 500 was posted, 400 and 500 are skipped and 600 is
    // sent. A board without an entry takes its first score, even zero.
    if (const auto posted = run.highestPostedScores.find(leaderboardId);
        posted != run.highestPostedScores.end() && posted->second >= score) {
        return;
    }
    Service().ReportScore(leaderboardId, score, {});
    run.highestPostedScores[leaderboardId] = score;
}

void GPGManager::UnlockCoinBasedAchievements()
{
    const DataManager* data = DataManager::instance();
    if (!data) {
        return;
    }
    const GameIds::Achievements& ids = GameIds::Current().achievements;
    const int coins = data->saveData().GetCoins();
    // Both arrays are read with one index, so their order must match and each id needs a
    // requirement. The loop does not stop at the first hit, so enough coins can unlock several
    // achievements at once.
    for (std::size_t i = 0; i < ids.CoinBased.size(); ++i) {
        if (coins >= GameIds::Achievements::COIN_BASED_REQUIREMENT[i]) {
            UnlockAchievement(ids.CoinBased[i]);
        }
    }
}

// Reads the record as it stands, so the cleared level has to be recorded first. A repeated call
// does little, since achievements and scores already sent in this run are filtered out.
void GPGManager::ReportAllProgress(const ClearedLevelReport& level)
{
    RunRecord& run = Run();
    // The list is cleared once sent, or the same steps would be added again next time; without a
    // sign-in it is kept for a later report.
    if (Authenticated()) {
        for (const auto& [id, steps] : run.pendingIncrements) {
            Service().IncrementAchievement(id, steps, {});
        }
        run.pendingIncrements.clear();
    }
    UnlockCoinBasedAchievements();

    DataManager* data = DataManager::instance();
    if (!data) {
        return;
    }
    SaveData& record = data->saveData();
    const GameIds& ids = GameIds::Current();
    const GameIds::Achievements& achieved = ids.achievements;
    for (std::size_t i = 0; i < achieved.Rank.size(); ++i) {
        if (record.totalBricksDestroyed >= GameIds::Achievements::RANK_REQUIREMENT[i]) {
            UnlockAchievement(achieved.Rank[i]);
        }
    }
    const int difficulty = static_cast<int>(SettingsManager::instance()->difficulty());
    // Guards the per-difficulty arrays below, which are indexed with this number. With an unknown
    // difficulty those reports are skipped, and the overall ones are still offered.
    const bool knownDifficulty = difficulty >= 0 && difficulty < GameIds::DIFFICULTIES;
    // Asking every difficulty may make slots, which moves them: each slot is fetched where it is read.
    if (knownDifficulty && record.GetDataSlot().AreAllStarsAcquired(false)) {
        UnlockAchievement(achieved.AllStarsDifficultyBased[static_cast<std::size_t>(difficulty)]);
    }
    // Asks for perfect stars on all difficulties, unlike the check above, which covers the current
    // one and accepts imperfect clears.
    if (record.AreAllStarsAcquired(true)) {
        UnlockAchievement(achieved.AllPerfectStarsAllDifficulties);
    }
    if (level.laserKills >= GameIds::Achievements::LASER_RAMPAGE_REQUIREMENT) {
        UnlockAchievement(achieved.LaserRampage);
    }
    // A level without coins also leaves none behind, so the minimum number spawned keeps it from
    // earning this.
    if (level.coinsNotPickedUp == 0 && level.coinsSpawned >= GameIds::Achievements::FAST_HANDS_MINIMUM_COINS) {
        UnlockAchievement(achieved.FastHands);
    }

    const GameIds::Leaderboards& boards = ids.leaderboards;
    PostToLeaderboard(boards.MaxCombo, level.maxCombo);
    // Counts coins credited as LevelCleared, the source RecordLevelCleared uses, and not those
    // from other sources.
    PostToLeaderboard(boards.CoinsCollected, record.GetTotalCoinsGained(SaveData::CoinsSource::LevelCleared));
    // Goes out in milliseconds, converted like the played time of a cloud save.
    PostToLeaderboard(boards.TimePlayed, record.GetTotalPlayingTime() / (Clock::TICKS_PER_SECOND / 1000));
    PostToLeaderboard(boards.LevelsCleared, record.totalLevelsCleared);
    PostToLeaderboard(boards.BricksDestroyed, record.totalBricksDestroyed);
    if (knownDifficulty) {
        PostToLeaderboard(boards.HighscoreDifficulty[static_cast<std::size_t>(difficulty)], record.GetDataSlot().GetTotalHighscore());
    }
    PostToLeaderboard(boards.HighscoreAll, record.GetTotalHighscoreAll());
    if (knownDifficulty) {
        PostToLeaderboard(boards.StarsDifficulty[static_cast<std::size_t>(difficulty)], record.GetDataSlot().GetStarsAcquired(false));
    }
    PostToLeaderboard(boards.StarsAll, record.GetStarsAcquiredAll(false));
    if (knownDifficulty) {
        PostToLeaderboard(boards.PerfectStarsDifficulty[static_cast<std::size_t>(difficulty)], record.GetDataSlot().GetStarsAcquired(true));
    }
    PostToLeaderboard(boards.PerfectStarsAll, record.GetStarsAcquiredAll(true));
}

} // namespace kelvane
