#pragma once
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "progress/ProgressCatalogue.h"

namespace kelvane {

class BrickConfiguration;
class BrickTables;
struct BrickPreset;

// The level catalogue: every world, every level, its brick grid, moving bricks, hidden power-ups and
// teleporters. Parsed once from the JSON text resource "levelData" and read-only afterwards, except that
// a negative teleporter cell marks its record as aligned with vertical bricks when it is looked up, and
// a brick definition with a scale of 0 or less is corrected to 1 the first time it is resolved.
//
// It is also the catalogue the saved progress consults (which levels exist, their order), so the record
// and the game manager always see the same levels.
//
// JSON members are the field names below; an absent member keeps its default; enumerations are integers.
class LevelData : public ProgressCatalogue {
public:
    struct Level;

    // A world id and a level id, both counted from 1; the save record's slots use the same type.
    using LevelID = ProgressCatalogue::LevelID;

    // One brick definition; grid cells refer to it by its 1-based position in `bricks`.
    struct SerializedBrickConfiguration {
        std::string type;                               // preset name; "" is the default preset
        std::optional<std::string> color;               // one colour: a brick with one life
        std::optional<std::vector<std::string>> colors; // one life per colour, full health first
        float scale = 1.0f;                             // size factor relative to the grid cell
        bool alwaysOnTop = false;                       // draw nearer the camera; moving bricks only
    };

    // Which cells move, and how (the motion itself belongs to the brick movements).
    struct Movement {
        enum class Type : int { Generic = 0, InfiniteHorizontal = 1 };
        static constexpr int BRICKS_ARRAY_COLUMNS_SIZE = 2;

        bool allBricks = false;
        std::optional<std::vector<int>> rows;
        std::optional<std::vector<int>> columns;
        std::optional<std::vector<int>> brickTypes;           // 1-based definition numbers, either orientation
        std::optional<std::vector<std::vector<int>>> bricks;  // one [column, row] per cell
        int fromRow = 0;     // bounds of a `columns` selection; below 1 means no bound
        int toRow = -1;
        int fromColumn = 0;  // bounds of a `rows` selection; below 1 means no bound
        int toColumn = -1;
        Type type = Type::Generic;
        float delay = 0.0f;  // fraction of one trip's duration
        float sleep = 0.0f;  // pause at each end, fraction of one trip's duration
        float x = 0.0f;      // trip displacement in brick widths (Generic)
        float y = 0.0f;      // trip displacement in brick heights (Generic)
        float speed = 1.0f;  // brick units; for InfiniteHorizontal the sign gives the direction

        // Logs the first problem as an error and returns false.
        bool CheckIntegrity(int maxRowIndex, int maxColumnIndex, const Level& level) const;
    };

    // A power-up hidden in given bricks.
    struct PowerUp {
        static constexpr int BRICKS_ARRAY_COLUMNS_SIZE = 2;
        static constexpr int TYPE_NONE = -1;

        std::optional<std::vector<int>> rows;
        std::optional<std::vector<int>> columns;
        std::optional<std::vector<std::vector<int>>> bricks; // one [column, row] per cell
        int type = TYPE_NONE;                                // PowerUp::Type as an integer

        bool CheckIntegrity(int maxRowIndex, int maxColumnIndex) const;
    };

    struct Teleporter {
        int x = 0; // destination offset in grid columns, positive to the right
        int y = 0; // destination offset in grid rows, positive upwards (towards row 0)
        bool alignWithVerticalBricks = false;

        bool CheckIntegrity(int maxRowIndex, int maxColumnIndex) const;
    };

    struct Level {
        enum class VerticalAlign : int { Top = 0, Middle = 1, Bottom = 2 };
        enum class DynamicColumns : int { None = 0, Center = 1, Sides = 2, Left = 3, Right = 4 };
        enum class DynamicColumnsRestriction : int { None = 0, ForceOddNumber = 1, ForceEvenNumber = 2 };
        enum class PowerUpsSpawnRestriction : int {
            None = 0,
            DisableRandomSpawns = 1,
            DisableRandomSpawnsUntilSwitchDetonation = 2,
        };
        // First grid value that denotes a teleporter.
        static constexpr int TELEPORTER_INDEX_START = 100;

        int id = 0;
        VerticalAlign verticalAlign = VerticalAlign::Middle;
        DynamicColumns dynamicColumns = DynamicColumns::None;
        std::optional<std::vector<int>> dynamicColumnsCustom; // replaces dynamicColumns when present
        DynamicColumnsRestriction dynamicColumnsRestriction = DynamicColumnsRestriction::None;
        PowerUpsSpawnRestriction powerUpsRestriction = PowerUpsSpawnRestriction::None;
        std::optional<std::vector<SerializedBrickConfiguration>> bricks;
        // Below 2 a cell is one brick; from 2 a cell is half a brick wide and negative cells are vertical.
        int layoutVersion = 0;
        std::vector<std::vector<int>> layout; // rows from the top, all of the same length
        std::optional<std::vector<Movement>> movements;
        std::optional<std::vector<PowerUp>> powerUps;
        std::optional<std::vector<Teleporter>> teleporters;

        int RowCount() const { return static_cast<int>(layout.size()); }
        int ColumnCount() const { return layout.empty() ? 0 : static_cast<int>(layout.front().size()); }
        // The raw cell value; 0 outside the grid.
        int Cell(int rowIndex, int columnIndex) const;

        // The brick of a cell resolved against the presets and colours, or nothing (logged when faulty).
        std::optional<BrickConfiguration> GetBrickConfiguration(int rowIndex, int columnIndex,
                                                                const BrickTables& tables);
        // The first movement / power-up that selects the cell, or null.
        const Movement* GetMovement(int rowIndex, int columnIndex) const;
        const PowerUp* GetPowerUp(int rowIndex, int columnIndex) const;
        // The teleporter of a teleporter cell, or null (logged when the record is missing).
        Teleporter* GetTeleporterConfiguration(int rowIndex, int columnIndex);

        // Distinct presets of the brick definitions in order of first use; with the flag, only
        // definitions that have a `colors` array count. Unknown presets are skipped.
        std::vector<const BrickPreset*> GetUsedBrickPresets(bool onlyPresetsWithMoreThanOneLife,
                                                            const BrickTables& tables) const;
        // Grid cells, horizontal or vertical, built from a definition of that preset.
        int GetNumberOfBricksWithPreset(const BrickPreset* preset, const BrickTables& tables) const;
    };

    struct World {
        int id = 0;
        std::vector<Level> levels;

        Level* GetLevel(int levelId);
        const Level* GetLevel(int levelId) const;
        Level* GetFirstLevel() { return levels.empty() ? nullptr : &levels.front(); }
        Level* GetLastLevel() { return levels.empty() ? nullptr : &levels.back(); }
        const Level* GetFirstLevel() const { return levels.empty() ? nullptr : &levels.front(); }
        const Level* GetLastLevel() const { return levels.empty() ? nullptr : &levels.back(); }
        int GetTotalLevels() const { return static_cast<int>(levels.size()); }
        int GetMaxLevelSlots() const { return GetTotalLevels(); }
    };

    // The catalogue of a JSON text, or nothing with the parser's description of the fault in `error`.
    static std::optional<LevelData> Parse(std::string_view json, std::string* error);

    std::optional<std::vector<World>> worlds;
    // Set by OnAwake; read-only to others.
    int WORLD_ID_MIN = 0;
    int WORLD_ID_MAX = 0;
    int MAX_LEVEL_SLOTS = 0;

    // After parsing: the id ranges, then the load-time integrity check (information lines).
    void OnAwake();
    // On the first level start of a run: world ids again, then every level's row count against the
    // rows the screen can hold (`maxBrickRows(columns, level)`).
    void CheckIntegrity_OnGameStarted(const std::function<int(int, const Level&)>& maxBrickRows) const;

    World* GetWorld(int id);
    const World* GetWorld(int id) const;
    const World* GetFirstWorld() const;
    const World* GetLastWorld() const;
    int GetTotalLevels() const override;
    bool LevelExists(int worldId, int levelId) const override;
    Level* GetLevel(int worldId, int levelId);
    // Worlds in catalogue order, each world's levels in order.
    std::vector<LevelID> GetAllLevels() const override;
    std::optional<LevelID> GetFirstLevelID() const override;
    std::optional<int> GetLastWorldID() const override;

    // The level after / before the given one, across world ends; nothing at the ends of the catalogue
    // or for an unknown world (logged as a warning).
    std::optional<LevelID> GetNextLevelID(int worldId, int levelId) const;
    std::optional<LevelID> GetPreviousLevelID(int worldId, int levelId) const override;

private:
    void CheckIntegrity() const;
    void CheckWorldId(std::size_t position) const;
    static void CheckLayoutIntegrity(int worldId, const Level& level);
};

} // namespace kelvane
