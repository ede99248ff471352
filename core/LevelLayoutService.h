#pragma once
#include "core/GameManagerLinks.h"

namespace kelvane {

// The game manager's Layout seam, answered by the play scene's LevelLayout.
class LevelLayoutService final : public GameManagerLinks::Layout {
public:
    void SetAnimationCamerasActive(bool active) override;
    void StartTexturePreload() override;
    void CreatePools(const LevelData::Level* level) override;
    int GetMaxBrickRows(int columns, const LevelData::Level& level) const override;
    void BuildLevel(LevelData::Level* level, std::function<void()> onSpawnAnimationFinished) override;

    // Into the current run's slot.
    static void Plug();
};

} // namespace kelvane
