/*
 * Fills the run's one GameIds object from JSON. Current makes a single load attempt on its first
 * call and hands out that same object from then on. Load parses the text and picks the two groups,
 * and ReadId and ReadIds copy each good value into its field, so a faulty member costs only
 * itself.
 */
#include "progress/GameIds.h"

#include <nlohmann/json.hpp>

#include "platform/storage/JsonDocument.h"
#include "platform/objects/Log.h"
#include "platform/objects/Runtime.h"

namespace kelvane {
namespace {
using Json = nlohmann::json;

// Writes to out only on success, so a missing or wrongly typed member leaves the field as it was
// and adds one warning.
void ReadId(const Json& group, const char* key, std::string& out, const std::string& where)
{
    const auto it = group.find(key);
    if (it == group.end() || !it->is_string()) {
        Log::Warning("[GameIds] " + where + "." + key + " is missing or not a text");
        return;
    }
    out = it->get<std::string>();
}

template <std::size_t N>
void ReadIds(const Json& group, const char* key, std::array<std::string, N>& out, const std::string& where)
{
    const auto it = group.find(key);
    // A list of the wrong length is refused as a whole, because the position carries the meaning
    // (a difficulty or a threshold). In a list of the right length, a bad entry only leaves its
    // own slot unchanged.
    if (it == group.end() || !it->is_array() || it->size() != N) {
        Log::Warning("[GameIds] " + where + "." + key + " must be a list of " + std::to_string(N) + " texts");
        return;
    }
    for (std::size_t i = 0; i < N; ++i) {
        if ((*it)[i].is_string()) {
            out[i] = (*it)[i].get<std::string>();
        } else {
            Log::Warning("[GameIds] " + where + "." + key + "[" + std::to_string(i) + "] is not a text");
        }
    }
}
} // namespace

const GameIds& GameIds::Current()
{
    Runtime& run = Runtime::Current();
    GameIds& ids = run.Extension<GameIds>();
    if (!ids.m_loadAttempted) {
        // Set before the attempt, not after a success, so a missing or faulty file is tried and
        // logged once per run and not on every call.
        ids.m_loadAttempted = true;
        if (const auto text = run.resources().LoadText(RESOURCE)) {
            ids.Load(*text, RESOURCE);
        } else {
            Log::Error(std::string("[GameIds] ") + RESOURCE + " not found in '" + run.resources().folder() +
                       "'; no achievement or score is sent");
        }
    }
    return ids;
}

bool GameIds::Load(const std::string& json, const std::string& source)
{
    std::string error;
    const std::optional<Json> parsed = JsonDocument::Parse(json, &error);
    if (!parsed || !parsed->is_object()) {
        Log::Error("[GameIds] " + source + " is not a JSON object" + (error.empty() ? "" : ": " + error));
        return false;
    }
    const Json& root = *parsed;
    // Stands in for a group that is absent or not an object. Each identifier in that group is then
    // reported missing by the readers. It is static so the references below can bind to it without
    // copying.
    static const Json EMPTY = Json::object();
    const Json& boards = root.contains("leaderboards") && root["leaderboards"].is_object() ? root["leaderboards"] : EMPTY;
    const Json& achieved = root.contains("achievements") && root["achievements"].is_object() ? root["achievements"] : EMPTY;
    const std::string b = source + " leaderboards";
    const std::string a = source + " achievements";
    Leaderboards& l = leaderboards;
    ReadId(boards, "MaxCombo", l.MaxCombo, b);
    ReadId(boards, "CoinsCollected", l.CoinsCollected, b);
    ReadId(boards, "TimePlayed", l.TimePlayed, b);
    ReadId(boards, "LevelsCleared", l.LevelsCleared, b);
    ReadId(boards, "BricksDestroyed", l.BricksDestroyed, b);
    ReadIds(boards, "HighscoreDifficulty", l.HighscoreDifficulty, b);
    ReadId(boards, "HighscoreAll", l.HighscoreAll, b);
    ReadIds(boards, "StarsDifficulty", l.StarsDifficulty, b);
    ReadId(boards, "StarsAll", l.StarsAll, b);
    ReadIds(boards, "PerfectStarsDifficulty", l.PerfectStarsDifficulty, b);
    ReadId(boards, "PerfectStarsAll", l.PerfectStarsAll, b);
    Achievements& s = achievements;
    ReadId(achieved, "FirstUpgrade", s.FirstUpgrade, a);
    ReadId(achieved, "MaximumUpgrade", s.MaximumUpgrade, a);
    ReadId(achieved, "Astronomical", s.Astronomical, a);
    ReadId(achieved, "Pyromaniac", s.Pyromaniac, a);
    ReadId(achieved, "Electrifying", s.Electrifying, a);
    ReadId(achieved, "LaserRampage", s.LaserRampage, a);
    ReadId(achieved, "FastHands", s.FastHands, a);
    ReadIds(achieved, "Rank", s.Rank, a);
    ReadIds(achieved, "CoinBased", s.CoinBased, a);
    ReadIds(achieved, "AllStarsDifficultyBased", s.AllStarsDifficultyBased, a);
    ReadId(achieved, "AllPerfectStarsAllDifficulties", s.AllPerfectStarsAllDifficulties, a);
    // True means only that the text was a JSON object; individual identifiers may still have been
    // refused.
    return true;
}

} // namespace kelvane
