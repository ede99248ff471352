/*
 * Passes each question about saved progress on to the data manager, and gives a harmless default
 * when there is none.
 */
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

BrickTables::Definitions DataManagerLink::BrickDefinitions()
{
    if (DataManager* data = DataManager::instance()) {
        return data->brickDefinitions();
    }
    // Falls back to the base class's definitions, as levelData does.
    return Progress::BrickDefinitions();
}

bool DataManagerLink::IsExtraLifePurchased() const
{
    const DataManager* data = DataManager::instance();
    // Without a data manager the upgrade counts as not bought.
    return data && data->saveData().IsUpgradePurchased(UpgradeTypes::ExtraLife);
}

GameManagerLinks::Progress::ClearResult DataManagerLink::RecordLevelCleared(const LevelClear& clear)
{
    DataManager* data = DataManager::instance();
    if (!data) {
        // Nothing is recorded or saved in this case; the caller gets a default result.
        return {};
    }
    return data->RecordLevelCleared(clear);
}

std::uint64_t DataManagerLink::CatalogueId() const
{
    const DataManager* data = DataManager::instance();
    // 0 stands for no data manager.
    return data ? data->catalogueId() : 0;
}

} // namespace kelvane
