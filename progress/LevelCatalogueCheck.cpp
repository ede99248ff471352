/*
 * Runs each cell through the level's own queries for the sake of the faults they log, and counts
 * the cells that give a brick. The catalogue is not const because resolving can correct its
 * records.
 */
#include "progress/LevelCatalogueCheck.h"

#include "progress/BrickConfiguration.h"
#include "progress/BrickTables.h"
#include "progress/LevelData.h"

namespace kelvane {

LevelCatalogueCheck::Summary LevelCatalogueCheck::ResolveEveryCell(LevelData& catalogue, const BrickTables& tables)
{
    Summary summary;
    summary.levels = catalogue.GetTotalLevels();
    if (!catalogue.worlds) {
        return summary;
    }
    for (LevelData::World& world : *catalogue.worlds) {
        for (LevelData::Level& level : world.levels) {
            for (int r = 0; r < level.RowCount(); ++r) {
                for (int c = 0; c < level.ColumnCount(); ++c) {
                    if (level.GetBrickConfiguration(r, c, tables)) {
                        ++summary.bricks;
                    }
                    // The answers are dropped; only the log lines made on the way matter.
                    level.GetTeleporterConfiguration(r, c);
                    level.GetMovement(r, c);
                    level.GetPowerUp(r, c);
                }
            }
        }
    }
    return summary;
}

} // namespace kelvane
