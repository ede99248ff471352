/*
 * Runs the level catalogue through the game's own lookups and grid layout without spawning
 * anything, so that these report faults as they would in play. ResolveEveryCell visits the raw
 * cells and counts bricks, LayOutEveryLevel walks the fitted grids with CheckedCells standing in
 * for the spawning side, and CheckRowCounts supplies the row limit for the catalogue's integrity
 * check. The last two try the same series of camera aspects, since the fit depends on the screen's
 * shape.
 */
#include "core/LevelCatalogueCheck.h"

#include "progress/BrickConfiguration.h"
#include "progress/BrickTables.h"
#include <algorithm>
#include "core/BrickGridLayout.h"
#include "progress/BrickPreset.h"
#include "progress/LevelData.h"
#include "core/LevelLayout.h"

namespace kelvane {
namespace {

// The level start's walk of the grid, with the template lookups of spawning and nothing spawned.
class CheckedCells final : public BrickGridLayout::Cells {
public:
    CheckedCells(LevelData::Level& level, const BrickTables& tables, const LevelCatalogueCheck::TemplateExists& exists,
                 const std::string& teleporterTemplate)
        : m_level(level), m_tables(tables), m_exists(exists), m_teleporterTemplate(teleporterTemplate)
    {
    }

    std::optional<float> ResolveBrick(int row, int column) override
    {
        // Kept for PlaceBrick, whose placement is used only for row and column. The walk must
        // therefore place a cell's brick before it resolves the next cell.
        m_resolved = m_level.GetBrickConfiguration(row, column, m_tables);
        return m_resolved ? std::optional<float>(m_resolved->rotation) : std::nullopt;
    }
    const LevelData::Teleporter* ResolveTeleporter(int row, int column) override
    {
        return m_level.GetTeleporterConfiguration(row, column);
    }
    void PlaceBrick(const BrickGridLayout::BrickPlacement& placement) override
    {
        // A brick without a preset is passed over here; for the others the template name is
        // derived from the whole configuration.
        if (m_resolved && m_resolved->preset && !m_exists(LevelLayout::BrickTemplateName(*m_resolved))) {
            LevelLayout::LogMissingBrickTemplate(LevelLayout::BrickTemplateName(*m_resolved), placement.row,
                                                 placement.column);
        }
    }
    void PlaceTeleporter(const BrickGridLayout::TeleporterPlacement&) override
    {
        if (!m_exists(m_teleporterTemplate)) {
            LevelLayout::LogMissingTeleporterTemplate(m_teleporterTemplate);
        }
    }

private:
    // The references are borrowed from the caller and must outlive this object, which lives for a
    // single walk.
    LevelData::Level& m_level;
    const BrickTables& m_tables;
    const LevelCatalogueCheck::TemplateExists& m_exists;
    const std::string& m_teleporterTemplate;
    std::optional<BrickConfiguration> m_resolved;
};

// Camera aspects tried between the design aspect and 3:4 (narrower screens are fitted as the design).
constexpr int ASPECT_STEPS = 256;

} // namespace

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
                    // The results are dropped: these three calls are made for the lookups
                    // themselves, and none of them affects the summary.
                    level.GetTeleporterConfiguration(r, c);
                    level.GetMovement(r, c);
                    level.GetPowerUp(r, c);
                }
            }
        }
    }
    return summary;
}

void LevelCatalogueCheck::LayOutEveryLevel(LevelData& catalogue, const BrickTables& tables,
                                           const TemplateExists& templateExists, const std::string& teleporterTemplate)
{
    if (!catalogue.worlds) {
        return;
    }
    const BrickPlayField reference; // the 9:16 design aspect; sizes do not change what is logged
    for (LevelData::World& world : *catalogue.worlds) {
        for (LevelData::Level& level : world.levels) {
            // No column count is negative, so the first aspect is always walked.
            int lastCount = -1;
            for (int step = 0; step <= ASPECT_STEPS; ++step) {
                BrickPlayField field = reference;
                field.screenWidth = 9.0f;
                field.xMin = -4.5f;
                // Steps evenly from the design aspect to the full-grid one, both ends included,
                // which makes 257 shapes. With 9:16 and 3:4, step 128 gives 0.5625 + 0.1875 x 0.5
                // = 0.65625.
                field.cameraAspect = reference.designAspect + (BrickGridLayout::FULL_GRID_ASPECT - reference.designAspect) *
                                                                  static_cast<float>(step) / ASPECT_STEPS;
                const int count = BrickGridLayout::GetColumnsToRemove(level.ColumnCount(), level, field.cameraAspect,
                                                                      field.designAspect)
                                      .count;
                // Compares with the previous step only. That is enough to walk a count once as
                // long as the count moves in one direction while the aspect grows; a count that
                // came back later would be walked and logged again.
                if (count == lastCount) {
                    continue;
                }
                lastCount = count;
                const BrickGridLayout grid(level, field);
                // Made anew for every walk, so no brick resolved under another column count is
                // carried over.
                CheckedCells cells(level, tables, templateExists, teleporterTemplate);
                grid.Walk(cells);
            }
        }
    }
}

void LevelCatalogueCheck::CheckRowCounts(const LevelData& catalogue, const BrickPlayField& reference)
{
    // The callback answers how many rows fit for a column count, and the catalogue does the
    // comparing. Taking the maximum means that a level passes if at least one shape has room:
    // limits of 12, 14 and 13 rows would give 14.
    catalogue.CheckIntegrity_OnGameStarted([&reference](int columns, const LevelData::Level& level) {
        int most = 0;
        for (int step = 0; step <= ASPECT_STEPS; ++step) {
            // Only the camera aspect varies; the other measures stay those of the caller's
            // reference plane.
            BrickPlayField field = reference;
            field.cameraAspect = reference.designAspect + (BrickGridLayout::FULL_GRID_ASPECT - reference.designAspect) *
                                                              static_cast<float>(step) / ASPECT_STEPS;
            most = std::max(most, BrickGridLayout::GetMaxBrickRows(columns, level, field));
        }
        return most;
    });
}

} // namespace kelvane
