#pragma once
#include <array>
#include <string>

namespace kelvane {

// The identifiers of the game's achievements and leaderboards, issued by the game-services console and
// kept in the data file "gameids.json", and the thresholds the achievements are unlocked at. Arrays
// indexed by difficulty run Easy, Normal, Hard.
class GameIds {
public:
    static constexpr const char* RESOURCE = "gameids.json";
    static constexpr int DIFFICULTIES = 3;

    struct Leaderboards {
        std::string MaxCombo;
        std::string CoinsCollected;
        std::string TimePlayed; // whole milliseconds
        std::string LevelsCleared;
        std::string BricksDestroyed;
        std::array<std::string, DIFFICULTIES> HighscoreDifficulty;
        std::string HighscoreAll;
        std::array<std::string, DIFFICULTIES> StarsDifficulty;
        std::string StarsAll;
        std::array<std::string, DIFFICULTIES> PerfectStarsDifficulty;
        std::string PerfectStarsAll;
    };

    struct Achievements {
        static constexpr int PYROMANIAC_MINIMUM_BALLS = 3;
        static constexpr int ELECTRIFYING_MINIMUM_BALLS = 3;
        static constexpr int LASER_RAMPAGE_REQUIREMENT = 75; // bricks destroyed by laser in one level
        static constexpr int FAST_HANDS_MINIMUM_COINS = 25;  // coins spawned in one level, all picked up
        static constexpr std::array<long long, 5> RANK_REQUIREMENT{1000, 10000, 25000, 50000, 100000};
        static constexpr std::array<int, 3> COIN_BASED_REQUIREMENT{1000, 10000, 100000};

        std::string FirstUpgrade;
        std::string MaximumUpgrade;
        std::string Astronomical;
        std::string Pyromaniac;
        std::string Electrifying;
        std::string LaserRampage;
        std::string FastHands;
        std::array<std::string, RANK_REQUIREMENT.size()> Rank;
        std::array<std::string, COIN_BASED_REQUIREMENT.size()> CoinBased;
        std::array<std::string, DIFFICULTIES> AllStarsDifficultyBased;
        std::string AllPerfectStarsAllDifficulties;
    };

    Leaderboards leaderboards;
    Achievements achievements;

    // The run's identifiers, read from the data folder on first use. A missing or faulty file is logged
    // and its missing identifiers stay empty, which the game-services manager never sends.
    static const GameIds& Current();
    // Reads identifiers from JSON text; every fault is logged with `source` and the rest kept. False
    // when the text is not a JSON object.
    bool Load(const std::string& json, const std::string& source);

private:
    bool m_loadAttempted = false;
};

} // namespace kelvane
