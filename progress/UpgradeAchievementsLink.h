#pragma once
#include "progress/Upgrades.h"

namespace kelvane {

// The purchase's achievements, unlocked through the scene's game-services manager with the game's ids.
// Plugged into ServiceSlot<Upgrades::Achievements> by GameLinks::Install.
class UpgradeAchievementsLink final : public Upgrades::Achievements {
public:
    void UnlockFirstUpgrade() override;
    void UnlockMaximumUpgrade() override;
};

} // namespace kelvane
