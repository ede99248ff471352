#pragma once
#include <optional>
#include <string>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "progress/LevelData.h"

namespace kelvane {

// The measures of the play field a brick grid is fitted to, in world units.
struct BrickPlayField {
    float screenWidth = 0.0f;
    float xMin = 0.0f;
    float cameraAspect = 0.5625f; // main camera, width over height
    float designAspect = 0.5625f; // the reference aspect the levels are authored for
    float topLine = 0.0f;         // height of the boundary line: top of the ball area and of the grid
    float bricksMinY = 0.0f;      // lowest height a brick may reach
    glm::vec3 brickSize{1.0f};    // renderer size of the default brick template at scale 1
};

// Fits a level's brick grid to the screen width: how many columns a narrow screen drops and which,
// the scale and cell of a brick, where every brick and teleporter goes, and where the grid sits
// vertically. Pure arithmetic and logging, so the whole layout can be checked without a scene.
//
// Positions are relative to the brick container while it stands at height 0: row r has its centre at
// -(r + 0.5) x cell height. ContainerHeight() then gives the height the container moves to.
class BrickGridLayout {
public:
    // At this aspect (3:4) or wider every column is shown.
    static constexpr float FULL_GRID_ASPECT = 0.75f;

    struct ColumnsToRemove {
        int count = 0;
        // Set on screens wider than the design aspect: how much faster the balls should gain speed.
        std::optional<float> accelerationMultiplier;
    };

    struct BrickPlacement {
        int row = 0;
        int column = 0;
        glm::vec2 position{0.0f}; // centre, container space
        float rotation = 0.0f;    // degrees about the view axis
        float scale = 1.0f;       // base scale; the brick's own scale factor multiplies it
        glm::vec3 bounds{0.0f};   // cell size (full brick) at the base scale
    };

    struct TeleporterPlacement {
        int row = 0;
        int column = 0;
        glm::vec2 position{0.0f}; // container space
        glm::vec2 offset{0.0f};   // from this teleporter to its destination, world units
    };

    // What the grid walk asks of the level and hands back, one cell at a time in row order.
    class Cells {
    public:
        virtual ~Cells() = default;
        // The rotation of the cell's brick (0 or 90 degrees) or none; the caller keeps what it resolved
        // until the matching PlaceBrick, which follows at once if the brick is placed.
        virtual std::optional<float> ResolveBrick(int row, int column) = 0;
        // The cell's teleporter record, or null.
        virtual const LevelData::Teleporter* ResolveTeleporter(int row, int column) = 0;
        virtual void PlaceBrick(const BrickPlacement& placement) = 0;
        virtual void PlaceTeleporter(const TeleporterPlacement& placement) = 0;
    };

    // Columns (half columns from layoutVersion 2) a screen of this aspect drops. Logs the level's faults.
    static ColumnsToRemove GetColumnsToRemove(int columns, const LevelData::Level& level, float cameraAspect,
                                              float designAspect);
    // Rows of this level that fit between the top line and the lowest brick height.
    static int GetMaxBrickRows(int columns, const LevelData::Level& level, const BrickPlayField& field);

    // Whether the level's enumerations hold values the layout knows; logs each that does not, with what
    // the layout uses instead (Middle, no dropped column, no restriction).
    static bool CheckEnumerations(const LevelData::Level& level);
    // The power-up restriction handed to the power-ups at level start: an unknown value is None.
    static LevelData::Level::PowerUpsSpawnRestriction PowerUpsRestriction(const LevelData::Level& level);

    // Fits the grid; logs the layout faults of the level (odd counts with half columns, short drop lists,
    // enumerations out of range).
    BrickGridLayout(const LevelData::Level& level, const BrickPlayField& field);

    // Walks every kept cell, top row first, left to right: places its brick, or else its teleporter.
    void Walk(Cells& cells) const;
    // Height of the container (the grid's top edge) for the level's vertical alignment.
    float ContainerHeight() const;

    const ColumnsToRemove& columnsToRemove() const { return m_toRemove; }
    int visibleBrickColumns() const { return m_visibleBrickColumns; }
    float baseScale() const { return m_scale; }
    glm::vec2 cellSize() const { return {m_cellWidth, m_cellHeight}; }
    float columnStep() const { return m_columnStep; }
    int firstColumn() const { return m_first; }
    int lastColumn() const { return m_last; }
    int lastKeptColumn() const { return m_lastKept; }
    bool IsDropped(int column) const;
    // Kept columns in walking order.
    std::vector<int> KeptColumns() const;

private:
    void DropColumns();
    void Drop(int column);
    std::optional<TeleporterPlacement> PlaceTeleporter(int row, int column, float x, float y,
                                                       const LevelData::Teleporter& teleporter) const;

    // The level being laid out; the catalogue outlives every layout made from it.
    const LevelData::Level* m_level;
    int m_rows = 0;
    int m_columns = 0;
    bool m_halfColumns = false; // layoutVersion 2 and above: a cell is half a brick wide
    BrickPlayField m_field;
    ColumnsToRemove m_toRemove;
    int m_visibleBrickColumns = 0;
    float m_scale = 1.0f;
    float m_cellWidth = 0.0f;
    float m_cellHeight = 0.0f;
    float m_columnStep = 0.0f;
    int m_step = 1; // columns dropped together: 2 with half columns
    int m_first = 0;
    int m_last = -1;
    int m_lastKept = 0;
    int m_droppedCount = 0;
    std::vector<bool> m_dropped;
};

// A float as the logs show it: no trailing zeros ("90", "12.5").
std::string FormatNumber(float value);

} // namespace kelvane
