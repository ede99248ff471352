/*
 * Imitates an online game service in memory: requests are logged in `calls` first, then judged
 * against the sign-in state and the preset answers. Saved games follow open, read, commit: opening
 * marks the stored entry open, and a successful commit stores the bytes and closes it again.
 * Outcomes are decided, and data copied, when the request is made; the main-thread queue only
 * delivers them. Sign-in differs in that `signedIn` changes when its queued task runs.
 */
#include "platform/services/recording/RecordingGameServices.h"

namespace kelvane {

void RecordingGameServices::Initialize(const Config& newConfig)
{
    calls.push_back("Initialize");
    ++initializeCount;
    config = newConfig;
}

void RecordingGameServices::SignInSilently(SignInCallback callback)
{
    calls.push_back("SignInSilently");
    const bool answer = silentSignInAnswer;
    // The task may run after this object is gone, so `this` is touched only while the weak pointer
    // to m_alive holds; the callback is reached either way. The flag changes before the callback,
    // which therefore already sees the player signed in on success. Or-ing keeps a player who is
    // already in: `signedIn` true with an answer of false stays true.
    m_results.Post([this, alive = std::weak_ptr<bool>(m_alive), answer, callback] {
        if (!alive.expired()) {
            signedIn = signedIn || answer;
        }
        if (callback) {
            callback(answer);
        }
    });
}

void RecordingGameServices::SignInInteractively(SignInCallback callback)
{
    calls.push_back("SignInInteractively");
    const bool answer = interactiveSignInAnswer;
    m_results.Post([this, alive = std::weak_ptr<bool>(m_alive), answer, callback] {
        if (!alive.expired()) {
            signedIn = signedIn || answer;
        }
        if (callback) {
            callback(answer);
        }
    });
}

void RecordingGameServices::SignOut()
{
    calls.push_back("SignOut");
    signedIn = false;
}

void RecordingGameServices::OpenSavedGame(const std::string& name, SavedGameCallback callback)
{
    calls.push_back("OpenSavedGame " + name);
    Status status = openStatus;
    // Sign-in is checked before the name, so a bad name while signed out reports
    // AuthenticationError. Either refusal overrides the preset `openStatus`.
    if (!signedIn) {
        status = Status::AuthenticationError;
    } else if (!IsValidSavedGameName(name)) {
        status = Status::BadInputError;
    }
    SavedGame game;
    game.name = name;
    if (status == Status::Success) {
        // The lookup creates an empty entry for a name not seen before, so opening a new game
        // succeeds; an existing one keeps its bytes and metadata.
        Stored& stored = savedGames[name];
        stored.game.name = name;
        stored.game.isOpen = true;
        game = stored.game;
    }
    if (callback) {
        m_results.Post([callback, status, game] { callback(status, game); });
    }
}

void RecordingGameServices::ReadSavedGame(const SavedGame& game, ReadCallback callback)
{
    calls.push_back("ReadSavedGame " + game.name);
    Status status = readStatus;
    std::string bytes;
    // The stored entry decides whether the game is open, not the `isOpen` of the caller's copy.
    auto it = savedGames.find(game.name);
    if (!signedIn) {
        status = Status::AuthenticationError;
    } else if (it == savedGames.end() || !it->second.game.isOpen) {
        status = Status::BadInputError;
    } else if (status == Status::Success) {
        bytes = it->second.bytes;
    }
    if (callback) {
        m_results.Post([callback, status, bytes] { callback(status, bytes); });
    }
}

void RecordingGameServices::CommitSavedGame(const SavedGame& game, const SavedGameUpdate& update,
                                            const std::string& bytes, SavedGameCallback callback)
{
    calls.push_back("CommitSavedGame " + game.name);
    Status status = commitStatus;
    auto it = savedGames.find(game.name);
    SavedGame result = game;
    if (!signedIn) {
        status = Status::AuthenticationError;
    } else if (it == savedGames.end() || !it->second.game.isOpen) {
        status = Status::BadInputError;
    } else if (status == Status::Success) {
        Stored& stored = it->second;
        stored.bytes = bytes;
        stored.game.description = update.description;
        stored.game.playedTime = update.playedTime;
        stored.game.lastModifiedUnixMilliseconds += 1; // newer than before; the fake keeps no clock
        // A second commit without another open is refused with BadInputError.
        stored.game.isOpen = false;
        result = stored.game;
    }
    if (callback) {
        m_results.Post([callback, status, result] { callback(status, result); });
    }
}

void RecordingGameServices::UnlockAchievement(const std::string& achievementId, ReportCallback callback)
{
    calls.push_back("UnlockAchievement " + achievementId);
    // Nothing is added to `unlocked` while signed out, though the request still shows in `calls`
    // and the callback gets false. Repeated unlocks are appended again.
    if (signedIn) {
        unlocked.push_back(achievementId);
    }
    Answer(callback, signedIn);
}

void RecordingGameServices::IncrementAchievement(const std::string& achievementId, int steps, ReportCallback callback)
{
    calls.push_back("IncrementAchievement " + achievementId + " " + std::to_string(steps));
    if (signedIn) {
        increments.emplace_back(achievementId, steps);
    }
    Answer(callback, signedIn);
}

void RecordingGameServices::ReportScore(const std::string& leaderboardId, std::int64_t score, ReportCallback callback)
{
    calls.push_back("ReportScore " + leaderboardId + " " + std::to_string(score));
    if (signedIn) {
        scores.emplace_back(leaderboardId, score);
    }
    Answer(callback, signedIn);
}

void RecordingGameServices::ShowAchievementsUI()
{
    calls.push_back("ShowAchievementsUI");
    screensShown.push_back(Screen::Achievements);
}

void RecordingGameServices::ShowLeaderboardsUI()
{
    calls.push_back("ShowLeaderboardsUI");
    screensShown.push_back(Screen::Leaderboards);
}

void RecordingGameServices::Answer(const ReportCallback& callback, bool ok)
{
    if (callback) {
        m_results.Post([callback, ok] { callback(ok); });
    }
}

} // namespace kelvane
