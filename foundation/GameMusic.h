#pragma once
#include <string>

namespace kelvane {

// What the music source plays (AudioController::Play(GameMusic, fadeout)).
enum class GameMusic : int {
    None = -1,        // no music
    MainMenu = 0,
    LevelStart = 1,   // the current level's track
    LevelCleared = 2,
};

// The value's name as written above; a value outside the list gives its number.
inline std::string GameMusicName(GameMusic music)
{
    switch (music) {
    case GameMusic::None: return "None";
    case GameMusic::MainMenu: return "MainMenu";
    case GameMusic::LevelStart: return "LevelStart";
    case GameMusic::LevelCleared: return "LevelCleared";
    }
    return std::to_string(static_cast<int>(music));
}

} // namespace kelvane
