#pragma once
#include <chrono>
#include <cstdint>
#include <functional>
#include <string>

namespace kelvane {

// The online game services: player sign-in, saved games, achievements and leaderboards, and the
// service's own achievements and leaderboards screens. The game-services manager is its only caller.
// Every answer arrives through its callback on the main thread in a later frame (never from inside
// the call); a callback may be empty. A callback that captures a component must check that the
// component still lives (Ref<>), since a scene may end before the answer comes.
class GameServices {
public:
    // Request outcomes; the numbers are the ones the game compares.
    enum class Status : int {
        Success = 1,
        TimeoutError = -1,
        InternalError = -2,
        AuthenticationError = -3,
        BadInputError = -4,
    };

    struct Config {
        bool savedGames = true;
        bool debugLogging = false; // log every request and answer
    };

    // A saved game's description. `name` identifies it; the rest is its metadata.
    struct SavedGame {
        std::string name;
        std::string description;
        std::chrono::milliseconds playedTime{0};
        std::int64_t lastModifiedUnixMilliseconds = 0; // 0 for a saved game never written
        bool isOpen = false;
    };
    struct SavedGameUpdate {
        std::string description;
        std::chrono::milliseconds playedTime{0};
    };

    using SignInCallback = std::function<void(bool signedIn)>;
    using SavedGameCallback = std::function<void(Status status, const SavedGame& game)>;
    using ReadCallback = std::function<void(Status status, const std::string& bytes)>;
    using ReportCallback = std::function<void(bool ok)>;

    virtual ~GameServices() = default;

    // Once per manager, before its first sign-in.
    virtual void Initialize(const Config& config) = 0;
    // The local player is signed in now.
    virtual bool IsSignedIn() const = 0;
    // At start-up: signs in without showing anything, only when an account is already at hand.
    virtual void SignInSilently(SignInCallback callback) = 0;
    // From a button or a request needing a player: may show the service's sign-in screen.
    virtual void SignInInteractively(SignInCallback callback) = 0;
    virtual void SignOut() = 0;

    // Opens (creating when missing) the saved game `name`; among conflicting copies the one with the
    // longest played time wins. A saved game must be open to be read or committed.
    virtual void OpenSavedGame(const std::string& name, SavedGameCallback callback) = 0;
    // A saved game never written reads as zero bytes.
    virtual void ReadSavedGame(const SavedGame& game, ReadCallback callback) = 0;
    // Writes the bytes with the new metadata, and closes the saved game.
    virtual void CommitSavedGame(const SavedGame& game, const SavedGameUpdate& update, const std::string& bytes,
                                 SavedGameCallback callback) = 0;

    // Reports progress 100 for the achievement.
    virtual void UnlockAchievement(const std::string& achievementId, ReportCallback callback) = 0;
    // Adds steps to an incremental achievement.
    virtual void IncrementAchievement(const std::string& achievementId, int steps, ReportCallback callback) = 0;
    virtual void ReportScore(const std::string& leaderboardId, std::int64_t score, ReportCallback callback) = 0;

    // The service's own screens (main menu buttons).
    virtual void ShowAchievementsUI() = 0;
    virtual void ShowLeaderboardsUI() = 0;

    // "Success", "TimeoutError", ... as logged by the game.
    static const char* StatusName(Status status);
    // Names the services accept for saved games: 1..100 of letters, digits, '-', '_' and '.', not
    // starting with '.'.
    static bool IsValidSavedGameName(const std::string& name);
};

} // namespace kelvane
