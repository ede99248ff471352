#pragma once
#include <array>
#include <string>

namespace kelvane {

// The game's sound effects, played by AudioController. The values are stored and compared as integers;
// OnHitPaddleHighSpeed must stay OnHitPaddle + 1 (a fast ball adds 1 to pick it).
enum class GameSound : int {
    None = -1,
    OnTeleport = 0,
    OnDetonateSwitch = 1,
    OnPressSwitch = 2,
    OnReachMediumSpeed = 3,
    OnReachMaxSpeed = 4,
    CoinSpawn = 5,
    CoinPickup = 6,
    Electricity = 7,
    LaserBeam = 8,
    OnPowerUpSpawn = 9,
    OnBigBallHitBrick = 10,
    OnHitBrick = 11,
    OnBrickExplode = 12,
    OnHitInvisibleBrick = 13,
    OnHitUnbreakableBrick = 14,
    OnHitWall = 15,
    OnHitPaddle = 16,
    OnHitPaddleHighSpeed = 17,
    OnBallLost = 18,
    OnShootBall = 19,
    OnPause = 20,
    OnComboMessage = 21,
    OnClickButton = 22,
    OnSelectButton = 23,
    OnChangeWorld = 24,
    OnOpenLevelSelectionMenu = 25,
};

// Number of effects, None left out.
inline constexpr int GAME_SOUND_COUNT = 26;

inline constexpr std::array<const char*, GAME_SOUND_COUNT> GAME_SOUND_NAMES{
    "OnTeleport",          "OnDetonateSwitch",   "OnPressSwitch",      "OnReachMediumSpeed",
    "OnReachMaxSpeed",     "CoinSpawn",          "CoinPickup",         "Electricity",
    "LaserBeam",           "OnPowerUpSpawn",     "OnBigBallHitBrick",  "OnHitBrick",
    "OnBrickExplode",      "OnHitInvisibleBrick", "OnHitUnbreakableBrick", "OnHitWall",
    "OnHitPaddle",         "OnHitPaddleHighSpeed", "OnBallLost",       "OnShootBall",
    "OnPause",             "OnComboMessage",     "OnClickButton",      "OnSelectButton",
    "OnChangeWorld",       "OnOpenLevelSelectionMenu",
};

// The value's name as written above ("OnHitBrick", "None"); a value outside the list gives its number.
inline std::string GameSoundName(GameSound sound)
{
    const int value = static_cast<int>(sound);
    if (value == -1) {
        return "None";
    }
    if (value >= 0 && value < GAME_SOUND_COUNT) {
        return GAME_SOUND_NAMES[static_cast<std::size_t>(value)];
    }
    return std::to_string(value);
}

} // namespace kelvane
