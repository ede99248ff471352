#pragma once
#include <cstdint>
#include <map>
#include <set>
#include <string>

#include "foundation/Singleton.h"
#include "platform/services/GameServices.h"
#include "progress/ClearedLevelReport.h"

namespace kelvane {

// The game's link to the online game services: sign-in (silent at start, interactive from a button or a
// request that needs a player), the one cloud saved game "Gamesave" holding the progress record, and the
// achievements and leaderboards. One per scene; what must last the whole run (achievements already
// unlocked, best scores already posted) is kept by the run, so each achievement is sent at most once and
// each leaderboard only when it improves, per run.
//
// The service is the run's GameServices; its answers come on the main thread in a later frame. Messages
// and the loading indicator go through ServiceSlot<GameServiceMessages>.
class GPGManager : public Singleton<GPGManager> {
public:
    enum class PendingAction : int { None = 0, Load = 1, Save = 2, ShowLeaderboards = 3, ShowAchievements = 4 };
    enum class LoadErrorReason : int { None = 0, NoSaveFileFound = 1, SaveFileIsEmpty = 2, JSONParsingError = 3 };

    static constexpr bool GOOGLE_PLAY_GAMES_ENABLE_DEBUGGING = false;
    static constexpr const char* SAVE_NAME = "Gamesave";

    // The run-wide tables: achievements unlocked, increments waiting, best scores posted, this run.
    struct RunRecord {
        std::set<std::string> unlockedAchievements;
        std::map<std::string, int> pendingIncrements;
        std::map<std::string, std::int64_t> highestPostedScores;
    };

    bool Authenticated() const;
    bool Authenticating() const { return m_authenticating; }
    PendingAction pendingAction() const { return m_onAuthenticatePendingAction; }
    // A cloud load or save is waiting for the service's answers.
    bool CloudOperationUnderWay() const { return m_loadingIndicatorShown; }

    // At the start of the run: a silent sign-in when the silent-login setting is on, else an interactive
    // one that shows no error.
    void SignInAtStart();
    // At start, when the silent-login setting is on.
    void SilentAuthenticate();
    // At start (showLoginError false) when the silent-login setting is off; from the sign-in button and
    // from requests that need a player (true).
    void Authenticate(bool showLoginError);
    void SignOut();

    // Opens and reads the cloud copy; its text goes to the data manager as the candidate record.
    void LoadFromCloud(bool supressNoSavegameFoundErrorMessage);
    // Writes the live record (saved locally first) as the cloud copy.
    void SaveToCloud();
    void ShowLeaderboardUI();
    void ShowAchievementsUI();

    // Called by the game manager after every cleared level, after the save.
    void ReportAllProgress(const ClearedLevelReport& level);
    void UnlockAchievement(const std::string& achievementId);
    void PostToLeaderboard(const std::string& leaderboardId, std::int64_t score);
    void UnlockCoinBasedAchievements();
    // Called when a cloud text gave no record (and by the load itself when the cloud had nothing).
    void ShowGameLoadErrorMessage(LoadErrorReason reason);

    static RunRecord& Run();

private:
    void Initialize();
    // Runs `action` now when signed in; otherwise keeps it for after a sign-in and starts one.
    bool NeedsSignIn(PendingAction action);
    void RunPendingAction();
    void OpenSavedGame();
    void OnSavedGameOpened(GameServices::Status status, const GameServices::SavedGame& game);
    void OnSavedGameRead(GameServices::Status status, const std::string& bytes);
    void OnSavedGameWritten(GameServices::Status status, const GameServices::SavedGame& game,
                            const std::string& description);
    void ProcessCloudBytes(const std::string& bytes);
    void ShowStatusMessage(GameServices::Status status);
    void OnBackgroundOperationStart();
    void OnBackgroundOperationEnd();

    bool m_saving = false;
    bool m_authenticating = false;
    PendingAction m_onAuthenticatePendingAction = PendingAction::None;
    bool m_initialized = false;
    bool m_loadingIndicatorShown = false;
    bool m_supressNoSavegameFoundErrorMessage = false;
};

} // namespace kelvane
