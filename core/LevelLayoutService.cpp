/*
 * Hands the game manager's layout calls on to the LevelLayout singleton, looked up afresh on each
 * call, so the service keeps no state or pointer of its own.
 */
#include "core/LevelLayoutService.h"

#include "core/LevelLayout.h"
#include "foundation/ServiceSlot.h"

namespace kelvane {

void LevelLayoutService::SetAnimationCamerasActive(bool active) { LevelLayout::instance()->SetAnimationCamerasActive(active); }
void LevelLayoutService::StartTexturePreload() { LevelLayout::instance()->StartTexturePreload(); }
void LevelLayoutService::CreatePools(const LevelData::Level* level) { LevelLayout::instance()->CreatePools(level); }

int LevelLayoutService::GetMaxBrickRows(int columns, const LevelData::Level& level) const
{
    return LevelLayout::instance()->GetMaxBrickRows(columns, level);
}

void LevelLayoutService::BuildLevel(LevelData::Level* level, std::function<void()> onSpawnAnimationFinished)
{
    LevelLayout::instance()->BuildLevel(level, std::move(onSpawnAnimationFinished));
}

// Puts a new service in the game manager's layout slot; calls made through that slot then reach
// LevelLayout.
void LevelLayoutService::Plug() { ServiceSlot<GameManagerLinks::Layout>::Set(std::make_shared<LevelLayoutService>()); }

} // namespace kelvane
