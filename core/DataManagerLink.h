#pragma once
#include "core/GameManagerLinks.h"

namespace kelvane {

// The game manager's view of the saved progress, answered by the run's data manager: the catalogue it
// loaded, the upgrades bought, and the cleared level written into the record and saved.
class DataManagerLink final : public GameManagerLinks::Progress {
public:
    LevelData& levelData() override;
    BrickTables::Definitions BrickDefinitions() override;
    bool IsExtraLifePurchased() const override;
    ClearResult RecordLevelCleared(const LevelClear& clear) override;
    std::uint64_t CatalogueId() const override;
};

} // namespace kelvane
