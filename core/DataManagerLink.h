#pragma once
#include "core/GameManagerLinks.h"

namespace kelvane {

// The game manager's view of the saved progress, answered by the run's data manager: the catalogue it
// loaded, the upgrades bought, and the cleared level written into the record and saved.
class DataManagerLink final : public GameManagerLinks::Progress {
public:
    LevelData& levelData() override;
    bool IsExtraLifePurchased() const override;
    void AddLevelClearedCoins(int coins) override;
    void OnLevelCleared(long long bricksDestroyed, int maxCombo) override;
    ClearResult SetLevelCleared(SettingsManager::Difficulty difficulty, int worldId, int levelId, int stars, int score,
                                int maxCombo, bool isPerfect) override;
    void Save() override;
};

} // namespace kelvane
