#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>

#include "platform/storage/FileStorage.h"
#include "platform/services/GameServices.h"
#include "platform/objects/MainThreadQueue.h"

namespace kelvane {

// Game services kept in local files under "gameservices/" in the data folder, so sign-in, cloud save
// and load, achievements and leaderboards can all be played through on a desktop:
//   account.json       {"signedIn": true, "player": "Local player", "declineSignIn": false}
//   achievements.json  {"<id>": {"unlocked": true, "steps": 0, "unlockedAtUnixMilliseconds": ...}}
//   leaderboards.json  {"<id>": {"best": 1200, "submissions": 3}}
//   saves/<name>.save  one line of metadata JSON, then the saved game's bytes
// The saved games are the "cloud": with a cloud folder of their own (--cloud-dir) they are kept there as
// saves/<name>.save, so several data folders can share one cloud.
// The interactive sign-in always succeeds unless account.json says "declineSignIn": true (edit it to
// play the refused sign-in). The silent sign-in succeeds only when the last session ended signed in.
// The "screens" write their contents to the log. All answers come through the main-thread queue.
class LocalGameServices final : public GameServices {
public:
    static constexpr const char* ACCOUNT_FILE = "gameservices/account.json";
    static constexpr const char* ACHIEVEMENTS_FILE = "gameservices/achievements.json";
    static constexpr const char* LEADERBOARDS_FILE = "gameservices/leaderboards.json";
    static constexpr const char* SAVES_FOLDER = "gameservices/saves/";
    static constexpr const char* CLOUD_SAVES_FOLDER = "saves/"; // inside a cloud folder of its own
    static constexpr const char* SAVE_EXTENSION = ".save";
    static constexpr const char* PLAYER_NAME = "Local player";

    struct Achievement {
        bool unlocked = false;
        int steps = 0;
        std::int64_t unlockedAtUnixMilliseconds = 0;
    };
    struct Leaderboard {
        std::int64_t best = 0;
        int submissions = 0;
    };

    // `cloud`: where saved games are kept; none, inside `storage` with the rest.
    LocalGameServices(FileStorage storage, MainThreadQueue& results, std::optional<FileStorage> cloud = std::nullopt);

    void Initialize(const Config& config) override;
    bool IsSignedIn() const override { return m_signedIn; }
    void SignInSilently(SignInCallback callback) override;
    void SignInInteractively(SignInCallback callback) override;
    void SignOut() override;
    void OpenSavedGame(const std::string& name, SavedGameCallback callback) override;
    void ReadSavedGame(const SavedGame& game, ReadCallback callback) override;
    void CommitSavedGame(const SavedGame& game, const SavedGameUpdate& update, const std::string& bytes,
                         SavedGameCallback callback) override;
    void UnlockAchievement(const std::string& achievementId, ReportCallback callback) override;
    void IncrementAchievement(const std::string& achievementId, int steps, ReportCallback callback) override;
    void ReportScore(const std::string& leaderboardId, std::int64_t score, ReportCallback callback) override;
    void ShowAchievementsUI() override;
    void ShowLeaderboardsUI() override;

    const std::map<std::string, Achievement>& achievements() const { return m_achievements; }
    const std::map<std::string, Leaderboard>& leaderboards() const { return m_leaderboards; }

private:
    struct SaveFile {
        Status status = Status::Success;
        SavedGame game;
        std::string bytes;
    };

    void SignIn(bool silent, SignInCallback callback);
    SaveFile LoadSave(const std::string& name) const;
    std::string SavePath(const std::string& name) const;
    bool StoreAccount();
    bool StoreAchievements();
    bool StoreLeaderboards();
    void Answer(const ReportCallback& callback, bool ok, const std::string& what);
    void Trace(const std::string& text) const;

    FileStorage m_storage;
    FileStorage m_cloud;
    std::string m_savesFolder;
    MainThreadQueue& m_results;
    Config m_config;
    bool m_signedIn = false;
    bool m_accountSignedIn = false; // as stored: the last session ended signed in
    bool m_declineSignIn = false;
    std::set<std::string> m_openSaves;
    std::map<std::string, Achievement> m_achievements;
    std::map<std::string, Leaderboard> m_leaderboards;
    // Sign-in answers still queued when the service is gone only reach their callbacks.
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};

} // namespace kelvane
