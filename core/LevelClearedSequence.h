#pragma once
#include "platform/objects/Ref.h"
#include "platform/objects/Sequence.h"

namespace kelvane {

class GameManager;

// What follows the last brick of a level, owned by the game manager: wait for the combo messages to
// leave the screen (at most GameManager::LEVEL_CLEARED_COMBO_MESSAGE_TIMEOUT), then for the coins still
// falling (at most LEVEL_CLEARED_COIN_WAIT_TIMEOUT), then record the clear, report it to analytics and
// the game services, and open the level-cleared menu. Runs as sequences of the game manager.
class LevelClearedSequence {
public:
    // The level is cleared: the paddle keeps catching coins until the result is saved.
    void MarkCleared() { m_waiting = true; }
    // Then, once the combo is reset: `comboVisible`, a combo number or message is still on screen.
    void Run(GameManager& owner, bool comboVisible);
    // The UI controller: the combo messages have left the screen.
    void OnComboMessageDisappears(GameManager& owner);
    // From the clear until its result is saved.
    bool waiting() const { return m_waiting; }

private:
    void Start(GameManager& owner);
    static Sequence ComboMessageWatchdog(Ref<GameManager> owner);
    static Sequence Save(Ref<GameManager> owner);

    bool m_waiting = false;
    bool m_waitingForComboMessage = false;
};

} // namespace kelvane
