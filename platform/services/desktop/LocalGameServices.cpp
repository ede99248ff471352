/*
 * Plays the part of an online game service with local files. The constructor loads account,
 * achievements and leaderboards into memory; later changes update the members first and then
 * rewrite the whole file they belong to. Saved games are not cached: they are read from and
 * written to m_cloud on request, and must be opened before they can be read or committed. Requests
 * check m_signedIn, and their results are posted to m_results instead of being called back
 * directly.
 */
#include "platform/services/desktop/LocalGameServices.h"

#include <algorithm>
#include <chrono>
#include <limits>

#include <nlohmann/json.hpp>

#include "platform/storage/JsonDocument.h"
#include "platform/objects/Log.h"

namespace kelvane {
namespace {

using Json = nlohmann::json;

// Wall-clock time, not a steady clock, because the value is stored and must still mean something
// in a later session.
std::int64_t NowUnixMilliseconds()
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

// The replace handler substitutes bytes that are not valid UTF-8. The default handler would throw
// on them, and ids come from the caller.
std::string Dump(const Json& json) { return json.dump(2, ' ', false, Json::error_handler_t::replace) + "\n"; }

// A JSON object file of the service; a missing file is an empty object, a broken one is logged and
// kept aside as "<name>.broken" so the next write cannot lose what it held.
Json LoadObject(const FileStorage& storage, const std::string& name)
{
    if (!storage.Exists(name)) {
        return Json::object();
    }
    std::string error;
    const auto text = storage.Read(name, &error);
    const std::optional<Json> json = text ? JsonDocument::Parse(*text) : std::nullopt;
    // Valid JSON of another kind, such as an array, is treated like a broken file, because the
    // callers look up keys in the result.
    if (json && json->is_object()) {
        return *json;
    }
    const std::string kept = name + ".broken";
    const FileStorage::Result moved = storage.Rename(name, kept);
    Log::Warning("[GameServices] " + storage.PathOf(name) + " is not valid" + (text ? "" : " (" + error + ")") +
                 (moved.ok ? "; kept as " + kept : "") + "; starting without it");
    return Json::object();
}

// Reads one field without throwing: a missing key or a value of the wrong type gives the fallback.
// The check is strict, so "steps": 3.5 or "steps": "3" reads as the fallback, not as 3.
template <class T>
T Field(const Json& object, const char* key, T fallback)
{
    auto it = object.find(key);
    if (it == object.end()) {
        return fallback;
    }
    if constexpr (std::is_same_v<T, bool>) {
        return it->is_boolean() ? it->get<bool>() : fallback;
    } else if constexpr (std::is_same_v<T, std::string>) {
        return it->is_string() ? it->get<std::string>() : fallback;
    } else {
        return it->is_number_integer() ? it->get<T>() : fallback;
    }
}

} // namespace

// The initializers rely on the members' declaration order. `storage` is already moved from when
// m_cloud is set, so the copy must come from m_storage. Testing `cloud` again for m_savesFolder
// still works, because moving out its content leaves the optional engaged.
LocalGameServices::LocalGameServices(FileStorage storage, MainThreadQueue& results, std::optional<FileStorage> cloud)
    : m_storage(std::move(storage)),
      m_cloud(cloud ? std::move(*cloud) : m_storage),
      m_savesFolder(cloud ? CLOUD_SAVES_FOLDER : SAVES_FOLDER),
      m_results(results)
{
    const Json account = LoadObject(m_storage, ACCOUNT_FILE);
    m_accountSignedIn = Field(account, "signedIn", false);
    m_declineSignIn = Field(account, "declineSignIn", false);
    const Json achievements = LoadObject(m_storage, ACHIEVEMENTS_FILE);
    // Entries that are not objects are skipped, and a damaged field falls back to its default
    // without losing the rest of its entry.
    for (const auto& [id, entry] : achievements.items()) {
        if (entry.is_object()) {
            m_achievements[id] = {Field(entry, "unlocked", false), Field(entry, "steps", 0),
                                  Field<std::int64_t>(entry, "unlockedAtUnixMilliseconds", 0)};
        }
    }
    const Json leaderboards = LoadObject(m_storage, LEADERBOARDS_FILE);
    for (const auto& [id, entry] : leaderboards.items()) {
        if (entry.is_object()) {
            m_leaderboards[id] = {Field<std::int64_t>(entry, "best", 0), Field(entry, "submissions", 0)};
        }
    }
}

void LocalGameServices::Initialize(const Config& config)
{
    m_config = config;
    Trace(std::string("Initialize, saved games ") + (config.savedGames ? "on" : "off"));
}

void LocalGameServices::SignInSilently(SignInCallback callback) { SignIn(true, std::move(callback)); }

void LocalGameServices::SignInInteractively(SignInCallback callback) { SignIn(false, std::move(callback)); }

// The answer is settled here, at the call, but m_signedIn changes only when the posted task runs.
// Until then IsSignedIn still gives the old state, so callers should wait for the callback.
void LocalGameServices::SignIn(bool silent, SignInCallback callback)
{
    // Silent: only an account still signed in from the last session. Interactive: the player always
    // gets through the (absent) sign-in screen, unless the account file says to decline.
    const bool answer = !m_declineSignIn && (!silent || m_accountSignedIn);
    Trace(std::string(silent ? "Silent" : "Interactive") + " sign-in -> " + (answer ? "signed in" : "refused"));
    m_results.Post([this, alive = std::weak_ptr<bool>(m_alive), answer, callback] {
        // The queue can outlive this object. The members may be touched only while m_alive still
        // exists, which is why the callback is captured by itself and called outside this check.
        if (!alive.expired() && answer) {
            m_signedIn = true;
            // The account file is written only when the stored state changes, so a silent sign-in
            // does not rewrite it.
            if (!m_accountSignedIn) {
                m_accountSignedIn = true;
                StoreAccount();
            }
        }
        if (callback) {
            callback(answer);
        }
    });
}

void LocalGameServices::SignOut()
{
    Trace("Sign-out");
    m_signedIn = false;
    // Open saves belong to the session: after the next sign-in a game must be opened again before
    // it is read or committed.
    m_openSaves.clear();
    if (m_accountSignedIn) {
        m_accountSignedIn = false;
        StoreAccount();
    }
}

// Reads a save afresh from m_cloud. The status stays Success unless the file cannot be read or its
// header line is damaged, so a missing file counts as a new, empty game.
LocalGameServices::SaveFile LocalGameServices::LoadSave(const std::string& name) const
{
    SaveFile save;
    save.game.name = name;
    const std::string path = SavePath(name);
    if (!m_cloud.Exists(path)) {
        return save; // a saved game never written: no metadata, zero bytes
    }
    std::string error;
    const auto text = m_cloud.Read(path, &error);
    if (!text) {
        Log::Warning("[GameServices] Cannot read the saved game " + name + ": " + error);
        save.status = Status::InternalError;
        return save;
    }
    // The first newline ends the header, and everything after it is the game's own bytes, which
    // may hold more newlines. A file without a newline has no complete header and counts as
    // damaged.
    const std::size_t end = text->find('\n');
    const std::optional<Json> parsed =
        end == std::string::npos ? std::nullopt : JsonDocument::Parse(std::string_view(*text).substr(0, end));
    if (!parsed || !parsed->is_object()) {
        Log::Warning("[GameServices] The saved game " + name + " is damaged: " + m_cloud.PathOf(path));
        save.status = Status::InternalError;
        return save;
    }
    const Json& header = *parsed;
    save.game.description = Field(header, "description", std::string());
    save.game.playedTime = std::chrono::milliseconds(Field<std::int64_t>(header, "playedTimeMilliseconds", 0));
    save.game.lastModifiedUnixMilliseconds = Field<std::int64_t>(header, "lastModifiedUnixMilliseconds", 0);
    save.bytes = text->substr(end + 1);
    return save;
}

void LocalGameServices::OpenSavedGame(const std::string& name, SavedGameCallback callback)
{
    SaveFile save;
    save.game.name = name;
    if (!m_signedIn) {
        save.status = Status::AuthenticationError;
    } else if (!IsValidSavedGameName(name)) {
        save.status = Status::BadInputError;
    } else {
        save = LoadSave(name);
    }
    // A game never written also gets here with Success, which lets its first commit create the
    // file.
    if (save.status == Status::Success) {
        m_openSaves.insert(name);
        save.game.isOpen = true;
    }
    Trace("OpenSavedGame " + name + " -> " + StatusName(save.status));
    if (callback) {
        m_results.Post([callback, status = save.status, game = save.game] { callback(status, game); });
    }
}

void LocalGameServices::ReadSavedGame(const SavedGame& game, ReadCallback callback)
{
    SaveFile save;
    if (!m_signedIn) {
        save.status = Status::AuthenticationError;
    } else if (m_openSaves.count(game.name) == 0) {
        save.status = Status::BadInputError; // open it first
    } else {
        save = LoadSave(game.name);
    }
    // The size has to be traced before the bytes are moved into the posted task below.
    Trace("ReadSavedGame " + game.name + " -> " + StatusName(save.status) + ", " + std::to_string(save.bytes.size()) +
          " bytes");
    if (callback) {
        m_results.Post([callback, status = save.status, bytes = std::move(save.bytes)] { callback(status, bytes); });
    }
}

// Replaces the whole save with a fresh header and the given bytes. Success closes the game, so
// another commit needs another OpenSavedGame; after a failed write it stays open and the commit
// can be tried again.
void LocalGameServices::CommitSavedGame(const SavedGame& game, const SavedGameUpdate& update, const std::string& bytes,
                                        SavedGameCallback callback)
{
    Status status = Status::Success;
    SavedGame result = game;
    if (!m_signedIn) {
        status = Status::AuthenticationError;
    } else if (m_openSaves.count(game.name) == 0) {
        status = Status::BadInputError; // open it first
    } else {
        result.description = update.description;
        result.playedTime = update.playedTime;
        result.lastModifiedUnixMilliseconds = NowUnixMilliseconds();
        const Json header = {{"description", result.description},
                             {"playedTimeMilliseconds", result.playedTime.count()},
                             {"lastModifiedUnixMilliseconds", result.lastModifiedUnixMilliseconds}};
        // Compact dump keeps the header on one line: a newline inside the description is escaped,
        // so the first real newline is the separator LoadSave looks for.
        const std::string text = header.dump(-1, ' ', false, Json::error_handler_t::replace) + "\n" + bytes;
        const FileStorage::Result written = m_cloud.Write(SavePath(game.name), text);
        if (written.ok) {
            m_openSaves.erase(game.name);
            result.isOpen = false;
        } else {
            Log::Warning("[GameServices] Cannot write the saved game " + game.name + ": " + written.error);
            status = Status::InternalError;
            // Drops the new description, played time and time stamp, so the callback does not
            // report metadata that was not stored.
            result = game;
        }
    }
    Trace("CommitSavedGame " + game.name + " -> " + StatusName(status));
    if (callback) {
        m_results.Post([callback, status, result] { callback(status, result); });
    }
}

void LocalGameServices::UnlockAchievement(const std::string& achievementId, ReportCallback callback)
{
    bool ok = m_signedIn && !achievementId.empty();
    if (ok) {
        Achievement& achievement = m_achievements[achievementId];
        // Unlocking again keeps the first unlock time and answers ok without another write.
        if (!achievement.unlocked) {
            achievement.unlocked = true;
            achievement.unlockedAtUnixMilliseconds = NowUnixMilliseconds();
            ok = StoreAchievements();
        }
    }
    Answer(callback, ok, "UnlockAchievement " + achievementId);
}

// Adds to the step count only; reaching some number of steps does not unlock the achievement here.
// Zero or negative steps are refused.
void LocalGameServices::IncrementAchievement(const std::string& achievementId, int steps, ReportCallback callback)
{
    const bool ok = m_signedIn && !achievementId.empty() && steps > 0;
    if (ok) {
        Achievement& achievement = m_achievements[achievementId];
        // Compares with the room left, since adding first could overflow. With 2147483640 steps
        // stored, 7 are left, so adding 10 stops at 2147483647.
        achievement.steps = steps > std::numeric_limits<int>::max() - achievement.steps
                                ? std::numeric_limits<int>::max()
                                : achievement.steps + steps;
    }
    Answer(callback, ok && StoreAchievements(), "IncrementAchievement " + achievementId + " " + std::to_string(steps));
}

void LocalGameServices::ReportScore(const std::string& leaderboardId, std::int64_t score, ReportCallback callback)
{
    const bool ok = m_signedIn && !leaderboardId.empty();
    if (ok) {
        // A new board starts from this score, not from 0, so a first score of -50 gives a best of
        // -50. Scores of 1200 and then 900 leave best 1200 with 2 submissions.
        auto [it, added] = m_leaderboards.try_emplace(leaderboardId, Leaderboard{score, 0});
        it->second.best = std::max(it->second.best, score);
        ++it->second.submissions;
    }
    Answer(callback, ok && StoreLeaderboards(), "ReportScore " + leaderboardId + " " + std::to_string(score));
}

void LocalGameServices::ShowAchievementsUI()
{
    if (!m_signedIn) {
        Log::Warning("[GameServices] Not signed in: no achievements to show");
        return;
    }
    const auto unlocked = std::count_if(m_achievements.begin(), m_achievements.end(),
                                        [](const auto& entry) { return entry.second.unlocked; });
    Log::Info("[GameServices] Achievements of " + std::string(PLAYER_NAME) + ": " + std::to_string(unlocked) +
              " unlocked");
    for (const auto& [id, achievement] : m_achievements) {
        Log::Info("[GameServices]   " + id + ": " +
                  (achievement.unlocked ? std::string("unlocked") : std::to_string(achievement.steps) + " steps"));
    }
}

void LocalGameServices::ShowLeaderboardsUI()
{
    if (!m_signedIn) {
        Log::Warning("[GameServices] Not signed in: no leaderboards to show");
        return;
    }
    Log::Info("[GameServices] Leaderboards of " + std::string(PLAYER_NAME) + ": " +
              std::to_string(m_leaderboards.size()));
    for (const auto& [id, board] : m_leaderboards) {
        Log::Info("[GameServices]   " + id + ": best " + std::to_string(board.best) + " of " +
                  std::to_string(board.submissions) + " scores");
    }
}

// declineSignIn is written back as loaded, because the whole file is replaced and a hand-edited
// value would otherwise be lost. The player name is written but not read again.
bool LocalGameServices::StoreAccount()
{
    const Json account = {{"signedIn", m_accountSignedIn}, {"player", PLAYER_NAME}, {"declineSignIn", m_declineSignIn}};
    const FileStorage::Result written = m_storage.Write(ACCOUNT_FILE, Dump(account));
    if (!written.ok) {
        Log::Warning("[GameServices] Cannot store the account: " + written.error);
    }
    return written.ok;
}

// Writes the full map, not just the changed entry. The returned flag becomes the answer to the
// report, so a failed write reaches the caller as false.
bool LocalGameServices::StoreAchievements()
{
    Json json = Json::object();
    for (const auto& [id, achievement] : m_achievements) {
        json[id] = {{"unlocked", achievement.unlocked},
                    {"steps", achievement.steps},
                    {"unlockedAtUnixMilliseconds", achievement.unlockedAtUnixMilliseconds}};
    }
    const FileStorage::Result written = m_storage.Write(ACHIEVEMENTS_FILE, Dump(json));
    if (!written.ok) {
        Log::Warning("[GameServices] Cannot store the achievements: " + written.error);
    }
    return written.ok;
}

bool LocalGameServices::StoreLeaderboards()
{
    Json json = Json::object();
    for (const auto& [id, board] : m_leaderboards) {
        json[id] = {{"best", board.best}, {"submissions", board.submissions}};
    }
    const FileStorage::Result written = m_storage.Write(LEADERBOARDS_FILE, Dump(json));
    if (!written.ok) {
        Log::Warning("[GameServices] Cannot store the leaderboards: " + written.error);
    }
    return written.ok;
}

// The posted task captures no `this`, so it can still run after the service is gone.
void LocalGameServices::Answer(const ReportCallback& callback, bool ok, const std::string& what)
{
    Trace(what + (ok ? " -> ok" : " -> refused"));
    if (callback) {
        m_results.Post([callback, ok] { callback(ok); });
    }
}

// Only this running trace depends on debugLogging; warnings go straight to Log and appear either
// way.
void LocalGameServices::Trace(const std::string& text) const
{
    if (m_config.debugLogging) {
        Log::Info("[GameServices] " + text);
    }
}

// Does not check the name itself: names get here after IsValidSavedGameName in OpenSavedGame, or
// through m_openSaves, which holds only names that passed it. A new caller must keep to that.
std::string LocalGameServices::SavePath(const std::string& name) const
{
    return m_savesFolder + name + SAVE_EXTENSION;
}

} // namespace kelvane
