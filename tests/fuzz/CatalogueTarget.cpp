#include <cmath>
#include <string>

#include "FuzzTargets.h"
#include "progress/BrickConfiguration.h"
#include "core/BrickGridLayout.h"
#include "progress/BrickTables.h"
#include "core/LevelCatalogueCheck.h"
#include "progress/LevelData.h"
#include "platform/storage/FileStorage.h"
#include "platform/objects/Log.h"

namespace kelvane::fuzz {
namespace {

// Checks every placement the grid walk hands out: inside the grid, at finite places.
class CheckedWalk final : public BrickGridLayout::Cells {
public:
    CheckedWalk(LevelData::Level& level, const BrickTables& tables) : m_level(level), m_tables(tables) {}

    std::optional<float> ResolveBrick(int row, int column) override
    {
        const auto configuration = m_level.GetBrickConfiguration(row, column, m_tables);
        if (!configuration) {
            return std::nullopt;
        }
        FUZZ_EXPECT(configuration->preset != nullptr);
        FUZZ_EXPECT(configuration->rotation == 0.0f || configuration->rotation == 90.0f);
        return configuration->rotation;
    }
    const LevelData::Teleporter* ResolveTeleporter(int row, int column) override
    {
        return m_level.GetTeleporterConfiguration(row, column);
    }
    void PlaceBrick(const BrickGridLayout::BrickPlacement& placement) override
    {
        FUZZ_EXPECT(placement.row >= 0 && placement.row < m_level.RowCount());
        FUZZ_EXPECT(placement.column >= 0 && placement.column < m_level.ColumnCount());
        FUZZ_EXPECT(std::isfinite(placement.position.x) && std::isfinite(placement.position.y));
        FUZZ_EXPECT(std::isfinite(placement.scale));
    }
    void PlaceTeleporter(const BrickGridLayout::TeleporterPlacement& placement) override
    {
        FUZZ_EXPECT(placement.column >= 0 && placement.column < m_level.ColumnCount());
        FUZZ_EXPECT(std::isfinite(placement.offset.x) && std::isfinite(placement.offset.y));
    }

private:
    LevelData::Level& m_level;
    const BrickTables& m_tables;
};

} // namespace

// The catalogue as the game reads it: parse, the load-time integrity check, every cell resolved, every
// level laid out as its start does (on the shapes of a phone, a tall phone and a tablet, and by the level
// tool's sweep), and the level order walked from the first level to the last.
void CatalogueTarget(std::string_view input)
{
    LogCapture log;
    std::string error;
    auto catalogue = LevelData::Parse(input, &error);
    if (!catalogue) {
        FUZZ_EXPECT(!error.empty());
        return;
    }
    catalogue->OnAwake();
    const auto bricks = FileStorage::ReadPath(std::string(KELVANE_SOURCE_DIR) + "/data/bricks.json");
    FUZZ_EXPECT(bricks.has_value());
    auto definitions = BrickTables::ParseDefinitions(*bricks, &error);
    FUZZ_EXPECT(definitions.has_value());
    BrickTables tables;
    tables.Build(std::move(definitions->presets), std::move(definitions->colors), std::move(definitions->materials));

    const LevelCatalogueCheck::Summary summary = LevelCatalogueCheck::ResolveEveryCell(*catalogue, tables);
    FUZZ_EXPECT(summary.levels == catalogue->GetTotalLevels());
    LevelCatalogueCheck::LayOutEveryLevel(
        *catalogue, tables, [](const std::string& name) { return name.size() % 2 == 0; }, "Teleporter");

    if (catalogue->worlds) {
        for (LevelData::World& world : *catalogue->worlds) {
            for (LevelData::Level& level : world.levels) {
                for (const float aspect : {1080.0f / 1920.0f, 1080.0f / 2340.0f, 1536.0f / 2048.0f}) {
                    BrickPlayField field;
                    field.screenWidth = 9.0f;
                    field.xMin = -4.5f;
                    field.cameraAspect = aspect;
                    field.topLine = 6.0f;
                    field.bricksMinY = -3.0f;
                    const BrickGridLayout grid(level, field);
                    CheckedWalk walk(level, tables);
                    grid.Walk(walk);
                    FUZZ_EXPECT(std::isfinite(grid.ContainerHeight()));
                    FUZZ_EXPECT(BrickGridLayout::GetMaxBrickRows(level.ColumnCount(), level, field) >= 0);
                }
                for (const BrickPreset* preset : level.GetUsedBrickPresets(false, tables)) {
                    FUZZ_EXPECT(level.GetNumberOfBricksWithPreset(preset, tables) <=
                                level.RowCount() * level.ColumnCount());
                }
            }
        }
    }
    // Next level from the first one reaches the end: one step per level, and one more per world whose
    // first level's id is one below its place.
    const int worlds = catalogue->worlds ? static_cast<int>(catalogue->worlds->size()) : 0;
    int steps = 0;
    for (auto id = catalogue->GetFirstLevelID(); id; id = catalogue->GetNextLevelID(id->worldId, id->levelId)) {
        FUZZ_EXPECT(++steps <= catalogue->GetTotalLevels() + worlds);
    }
}

} // namespace kelvane::fuzz
