#include "core/DataManagerLink.h"

#include "progress/DataManager.h"

namespace kelvane {

LevelData& DataManagerLink::levelData()
{
    if (DataManager* data = DataManager::instance()) {
        return data->levelData();
    }
    // The run is ending: the plain empty catalogue of the base.
    return Progress::levelData();
}

bool DataManagerLink::IsExtraLifePurchased() const
{
    const DataManager* data = DataManager::instance();
    return data && data->saveData().IsUpgradePurchased(UpgradeTypes::ExtraLife);
}

void DataManagerLink::AddLevelClearedCoins(int coins)
{
    if (DataManager* data = DataManager::instance()) {
        data->saveData().AddCoins(coins, SaveData::CoinsSource::LevelCleared);
    }
}

void DataManagerLink::OnLevelCleared(long long bricksDestroyed, int maxCombo)
{
    if (DataManager* data = DataManager::instance()) {
        data->saveData().OnLevelCleared(bricksDestroyed, maxCombo);
    }
}

GameManagerLinks::Progress::ClearResult DataManagerLink::SetLevelCleared(SettingsManager::Difficulty difficulty,
                                                                          int worldId, int levelId, int stars,
                                                                          int score, int maxCombo, bool isPerfect)
{
    ClearResult result;
    if (DataManager* data = DataManager::instance()) {
        data->saveData().GetDataSlot(difficulty).SetLevelCleared(worldId, levelId, stars, score, maxCombo, isPerfect,
                                                                 result.isHighScore, result.previousHighScore);
    }
    return result;
}

void DataManagerLink::Save()
{
    if (DataManager* data = DataManager::instance()) {
        data->Save();
    }
}

} // namespace kelvane
