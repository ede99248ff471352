#pragma once
#include "platform/objects/Ref.h"
#include "platform/objects/Sequence.h"
#include "platform/objects/SequenceScheduler.h"

namespace kelvane {

class GameManager;

// The pause of one level, owned by the game manager: time stands still while paused, and a resume with
// balls in play brings the time scale back gently, over a shorter real-time span each time (see
// GameManager::UNPAUSE_RESTORE_TIMESCALE_*), until it is given back at once.
class PauseClock {
public:
    void Toggle(GameManager& owner);
    bool isPaused() const { return m_paused; }

private:
    static Sequence RestoreTimeScale(Ref<GameManager> owner);

    bool m_paused = false;
    int m_timesPaused = 0;
    SequenceHandle m_restoreTimeScale;
};

} // namespace kelvane
