#pragma once
#include "core/GameManagerLinks.h"

namespace kelvane {

class Runtime;

// The game manager's seams this app fills until the menus and the scene flow of their own exist: the
// level catalogue and the saved record through the data manager, and the reload of the play scene for
// a restart or the next level.
class PlayLinks {
public:
    PlayLinks() = delete;

    class Progress final : public GameManagerLinks::Progress {
    public:
        LevelData& levelData() override;
        bool IsExtraLifePurchased() const override;
        void AddLevelClearedCoins(int coins) override { m_coins = coins; }
        void OnLevelCleared(long long bricksDestroyed, int maxCombo) override;
        ClearResult SetLevelCleared(int difficulty, int worldId, int levelId, int stars, int score, int maxCombo,
                                    bool isPerfect) override;
        void Save() override {}

    private:
        bool m_parsed = false;
        LevelData m_levelData;
        int m_coins = 0;
        long long m_bricksDestroyed = 0;
    };

    class SceneFlow final : public GameManagerLinks::SceneFlow {
    public:
        // The main menu does not exist yet: quitting a level ends the run.
        void LoadDefaultScene() override;
        void ReloadCurrentScene() override;
    };

    // Into the current run's slots.
    static void Plug();
};

} // namespace kelvane
