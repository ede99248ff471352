#include "app/LevelFlow.h"

#include <cstdio>

#include "core/GameManager.h"
#include "platform/input/Input.h"
#include "platform/objects/Runtime.h"
#include "platform/objects/Time.h"
#include "progress/SettingsManager.h"

namespace kelvane {

void LevelFlow::Start() { m_startTime = time().time(); }

std::string LevelFlow::ResultLine(float seconds)
{
    const GameManager& game = *GameManager::instance();
    const char* state = game.IsLevelCleared() ? "LevelCleared" : game.IsLevelFailed() ? "LevelFailed" : "None";
    char line[256];
    std::snprintf(line, sizeof(line),
                  "result level=%d-%d difficulty=%s state=%s score=%d stars=%d perfect=%d lives=%d coins=%d "
                  "maxcombo=%d seconds=%.1f",
                  GameManager::CurrentWorldId(), GameManager::CurrentLevelId(),
                  SettingsManager::DifficultyName(SettingsManager::instance()->difficulty()), state, game.score(),
                  game.EarnedStars(), game.IsPerfectGame() ? 1 : 0, game.lives(),
                  game.coins(), game.MaxCombo(), static_cast<double>(seconds));
    return line;
}

void LevelFlow::Update()
{
    GameManager& game = *GameManager::instance();
    if (!game.IsGameOver()) {
        m_reported = false; // a paid continue plays on: the level's next end is reported again
        return;
    }
    if (m_leaving) {
        return;
    }
    if (!m_ended) {
        m_ended = true;
        // A resumed level counts the seconds played before it was kept.
        m_endSeconds = time().time() - m_startTime + static_cast<float>(game.resumeKeeper().resumedSeconds());
    }
    if (game.LevelClearedWaiting()) {
        return; // the result is not saved yet: coins still falling may be caught
    }
    if (!m_reported) {
        m_reported = true;
        const std::string line = ResultLine(m_endSeconds);
        if (writeResult) {
            writeResult(line);
        } else {
            std::printf("%s\n", line.c_str());
            std::fflush(stdout);
        }
    }
    if (exitOnGameOver) {
        m_leaving = true;
        runtime().Quit();
    }
    // Otherwise the end-of-level menus decide: next, retry or back to the menu; after a paid continue
    // the level plays on, and its next end is reported again.
}

} // namespace kelvane
