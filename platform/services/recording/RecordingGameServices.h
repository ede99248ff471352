#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/services/GameServices.h"
#include "platform/objects/MainThreadQueue.h"

namespace kelvane {

// Game services held in memory with answers the test chooses. Like a real service it answers through
// the main-thread queue (so a test sees the request under way until the next frame), refuses saved
// games and reports while signed out, and keeps saved games by name. `calls` lists every request in
// order ("SignInInteractively", "OpenSavedGame Gamesave", "ReportScore board 120", ...).
class RecordingGameServices final : public GameServices {
public:
    enum class Screen : int { Achievements = 0, Leaderboards = 1 };
    struct Stored {
        SavedGame game;
        std::string bytes;
    };

    explicit RecordingGameServices(MainThreadQueue& results) : m_results(results) {}

    void Initialize(const Config& config) override;
    bool IsSignedIn() const override { return signedIn; }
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

    // What the fake answers.
    bool silentSignInAnswer = false;      // an account is already at hand
    bool interactiveSignInAnswer = false; // the player completes the sign-in screen
    Status openStatus = Status::Success;
    Status readStatus = Status::Success;
    Status commitStatus = Status::Success;

    // Its state, which a test may also set up (a cloud copy already there, a player already in).
    bool signedIn = false;
    std::map<std::string, Stored> savedGames;

    // What it saw.
    std::vector<std::string> calls;
    int initializeCount = 0;
    Config config;
    std::vector<std::string> unlocked;
    std::vector<std::pair<std::string, int>> increments;
    std::vector<std::pair<std::string, std::int64_t>> scores;
    std::vector<Screen> screensShown;

private:
    void Answer(const ReportCallback& callback, bool ok);

    MainThreadQueue& m_results;
    // Answers still queued when the fake is gone only reach their callbacks.
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};

} // namespace kelvane
