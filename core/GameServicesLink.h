#pragma once
#include "core/GameManagerLinks.h"

namespace kelvane {

// The game manager's achievements and leaderboards, sent through the scene's game-services manager.
class GameServicesLink final : public GameManagerLinks::GameServices {
public:
    void UnlockAchievement(Achievement achievement) override;
    void ReportAllProgress(const ClearedLevelReport& level) override;
};

} // namespace kelvane
