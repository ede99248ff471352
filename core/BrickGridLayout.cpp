/*
 * Turns a level's grid and the play field's measures into brick and teleporter placements. The
 * constructor decides how many columns to drop, scales the bricks so the remaining ones fill the
 * screen width, then marks the dropped columns. Walk reads those marks and the m_first to m_last
 * range, asks the Cells object what each kept cell holds and hands back a placement.
 * ContainerHeight separately gives the height that aligns the grid vertically. In layoutVersion 2
 * and above a column is half a brick wide, so columns are counted and dropped in pairs.
 */
#include "core/BrickGridLayout.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>

#include "platform/objects/Log.h"

namespace kelvane {

std::string FormatNumber(float value)
{
    char text[32];
    std::snprintf(text, sizeof text, "%g", static_cast<double>(value));
    return text;
}

namespace {

using Level = LevelData::Level;

// Compares as integers because a level may carry a number that matches no enumerator. It relies on
// the enumerators between first and last being contiguous.
template <class E>
bool InRange(E value, E first, E last)
{
    return static_cast<int>(value) >= static_cast<int>(first) && static_cast<int>(value) <= static_cast<int>(last);
}

bool KnownDynamicColumns(const Level& level)
{
    return InRange(level.dynamicColumns, Level::DynamicColumns::None, Level::DynamicColumns::Right);
}

} // namespace

bool BrickGridLayout::CheckEnumerations(const Level& level)
{
    bool known = true;
    // Records the failure without returning, so one pass logs each bad member of the level.
    auto check = [&](bool ok, const char* member, auto value, const char* range, const char* instead) {
        if (!ok) {
            known = false;
            Log::Error("[BrickGridLayout] " + std::string(member) + " = " + std::to_string(static_cast<int>(value)) +
                       " is not one of " + range + "; " + instead + " LevelID:" + std::to_string(level.id));
        }
    };
    check(InRange(level.verticalAlign, Level::VerticalAlign::Top, Level::VerticalAlign::Bottom), "verticalAlign",
          level.verticalAlign, "0 to 2", "the grid is centred.");
    check(KnownDynamicColumns(level), "dynamicColumns", level.dynamicColumns, "0 to 4", "no column is dropped.");
    check(InRange(level.dynamicColumnsRestriction, Level::DynamicColumnsRestriction::None,
                  Level::DynamicColumnsRestriction::ForceEvenNumber),
          "dynamicColumnsRestriction", level.dynamicColumnsRestriction, "0 to 2", "no restriction applies.");
    check(InRange(level.powerUpsRestriction, Level::PowerUpsSpawnRestriction::None,
                  Level::PowerUpsSpawnRestriction::DisableRandomSpawnsUntilSwitchDetonation),
          "powerUpsRestriction", level.powerUpsRestriction, "0 to 2", "no restriction applies.");
    return known;
}

Level::PowerUpsSpawnRestriction BrickGridLayout::PowerUpsRestriction(const Level& level)
{
    return InRange(level.powerUpsRestriction, Level::PowerUpsSpawnRestriction::None,
                   Level::PowerUpsSpawnRestriction::DisableRandomSpawnsUntilSwitchDetonation)
               ? level.powerUpsRestriction
               : Level::PowerUpsSpawnRestriction::None;
}

// Takes the share of columns by which the screen falls short of FULL_GRID_ASPECT, rounds it, then
// adjusts it for parity. With 12 columns at aspect 0.5625, (1 - 0.75) * 12 drops 3.
BrickGridLayout::ColumnsToRemove BrickGridLayout::GetColumnsToRemove(int columns, const LevelData::Level& level,
                                                                     float cameraAspect, float designAspect)
{
    ColumnsToRemove result;
    // An unknown dynamicColumns value counts as None, but a custom list still allows dropping
    // whatever that value is.
    const bool drops = level.dynamicColumns != LevelData::Level::DynamicColumns::None && KnownDynamicColumns(level);
    if (!drops && !level.dynamicColumnsCustom) {
        return result;
    }
    // A screen narrower than the design aspect is treated as the design aspect, and one wider than
    // 3:4 as 3:4, where the share to drop is 0.
    const float aspect = std::min(std::max(cameraAspect, designAspect), FULL_GRID_ASPECT);
    if (aspect > designAspect) {
        // For example, 0.75 on a 0.5625 design gives 1.33.
        result.accelerationMultiplier = aspect / designAspect;
    }

    const std::string version = std::to_string(level.layoutVersion);
    if (level.layoutVersion > 1) {
        if (columns % 2 != 0) {
            Log::Error("[GetColumnsToRemove] layoutVersion " + version +
                       " requires total columns to be a pair number!");
        }
        if (level.dynamicColumnsCustom && level.dynamicColumnsCustom->size() % 2 != 0) {
            Log::Error("[GetColumnsToRemove] layoutVersion " + version +
                       " requires size of dynamicColumnsCustom to be a pair number!");
        }
        // Counts whole bricks from here on, so rounding and the parity rules apply to bricks and
        // not to half columns. The result is doubled again below: 24 half columns become 12, and 3
        // dropped bricks become 6 half columns.
        columns /= 2;
    }

    // nearbyint rounds halves to the even neighbour under the default rounding mode.
    int n = static_cast<int>(std::nearbyint((1.0f - aspect / FULL_GRID_ASPECT) * static_cast<float>(columns)));
    // Columns left before any parity correction. Dropping one fewer flips the parity: of 12
    // columns with 3 to drop, 9 are left, so ForceEvenNumber drops 2 and keeps 10, while
    // ForceOddNumber keeps the 9. When n is 0 there is nothing to give back and the parity stays
    // as it is.
    const int left = columns - n;
    switch (level.dynamicColumnsRestriction) {
    case LevelData::Level::DynamicColumnsRestriction::ForceEvenNumber:
        if (n > 0 && left % 2 != 0) {
            --n;
        }
        break;
    case LevelData::Level::DynamicColumnsRestriction::ForceOddNumber:
        if (n > 0 && left % 2 == 0) {
            --n;
        }
        break;
    case LevelData::Level::DynamicColumnsRestriction::None:
        break;
    }
    if (level.layoutVersion > 1) {
        n *= 2;
    }

    if (level.dynamicColumnsCustom && static_cast<int>(level.dynamicColumnsCustom->size()) < n) {
        const int entries = static_cast<int>(level.dynamicColumnsCustom->size());
        Log::Warning("[GetColumnsToRemove] 'dynamicColumnsCustom' array doesn't have enough data! " +
                     std::to_string(n - entries) +
                     " columns won't be removed. Add more columns to 'dynamicColumnsCustom'");
        // The count must not exceed what the list can supply, because the brick scale is computed
        // from it before any column is dropped.
        n = entries;
    }
    result.count = n;
    return result;
}

// Takes a row as half as high as a visible brick is wide. With a screen 9 wide, 9 visible bricks
// and 6 units between the top line and bricksMinY, a row is 0.5 high and 12 rows fit.
int BrickGridLayout::GetMaxBrickRows(int columns, const LevelData::Level& level, const BrickPlayField& field)
{
    const int n = GetColumnsToRemove(columns, level, field.cameraAspect, field.designAspect).count;
    int visible = columns - n;
    if (level.layoutVersion > 1) {
        visible /= 2;
    }
    // Either case would make the row height infinite, negative or zero, so no rows are reported.
    if (visible <= 0 || field.screenWidth <= 0.0f) {
        return 0;
    }
    const float rowHeight = field.screenWidth / static_cast<float>(visible) * 0.5f;
    return static_cast<int>(std::floor((field.topLine - field.bricksMinY) / rowHeight));
}

// The order matters: the count to remove comes first, the scale is derived from it, and
// DropColumns needs the count, m_step, m_first, m_last and the sized m_dropped. Faults are logged
// and the layout carries on.
BrickGridLayout::BrickGridLayout(const LevelData::Level& level, const BrickPlayField& field)
    : m_level(&level), m_field(field)
{
    m_rows = level.RowCount();
    m_columns = level.ColumnCount();
    m_halfColumns = level.layoutVersion > 1;
    CheckEnumerations(level);
    const int columns = m_columns;
    m_toRemove = GetColumnsToRemove(columns, level, field.cameraAspect, field.designAspect);
    const int n = m_toRemove.count;
    const std::string version = std::to_string(level.layoutVersion);
    if (level.layoutVersion > 1) {
        if ((columns - n) % 2 != 0) {
            Log::Error("columns must be a pair number in layoutVersion " + version);
        }
        if (n % 2 != 0) {
            Log::Error("columnsToRemove must be a pair number in layoutVersion " + version);
        }
        if (level.dynamicColumnsCustom && level.dynamicColumnsCustom->size() % 2 != 0) {
            Log::Error("size of dynamicColumnsPriority must be a pair number in layoutVersion " + version);
        }
    }

    m_visibleBrickColumns = m_halfColumns ? (columns - n) / 2 : columns - n;
    m_step = m_halfColumns ? 2 : 1;
    // With no visible column or no brick width the scale stays 1, which avoids a division by zero.
    if (m_visibleBrickColumns > 0 && field.brickSize.x > 0.0f) {
        // Screen width 9 over 9 visible bricks gives cells 1 wide; a template brick 2 wide then
        // gets scale 0.5.
        m_scale = field.screenWidth / static_cast<float>(m_visibleBrickColumns) / field.brickSize.x;
    }
    m_cellWidth = field.brickSize.x * m_scale;
    m_cellHeight = field.brickSize.y * m_scale;
    m_columnStep = m_halfColumns ? m_cellWidth * 0.5f : m_cellWidth;

    m_dropped.assign(static_cast<std::size_t>(std::max(columns, 0)), false);
    m_first = 0;
    m_last = columns - 1;
    DropColumns();

    m_lastKept = 0;
    // Searches from the right because a custom list or a centre drop can remove columns without
    // moving m_last. If no column is kept, m_lastKept stays 0.
    for (int c = m_last; c >= m_first; --c) {
        if (!IsDropped(c)) {
            m_lastKept = c;
            break;
        }
    }
}

// Counts a column once, and only if it lies in the grid, so m_droppedCount equals the number of
// marks in m_dropped.
void BrickGridLayout::Drop(int column)
{
    if (column >= 0 && column < static_cast<int>(m_dropped.size()) && !m_dropped[column]) {
        m_dropped[column] = true;
        ++m_droppedCount;
    }
}

// Columns outside the grid count as dropped, so callers need no range check of their own.
bool BrickGridLayout::IsDropped(int column) const
{
    return column < 0 || column >= static_cast<int>(m_dropped.size()) || m_dropped[column];
}

std::vector<int> BrickGridLayout::KeptColumns() const
{
    std::vector<int> kept;
    for (int c = m_first; c <= m_last; ++c) {
        if (!IsDropped(c)) {
            kept.push_back(c);
        }
    }
    return kept;
}

// Marks the columns to drop. A custom list takes precedence over dynamicColumns and is used in its
// own order until the count is reached.
void BrickGridLayout::DropColumns()
{
    const int n = m_toRemove.count;
    const int columns = m_columns;
    const int q = m_step;
    if (n <= 0) {
        return;
    }
    if (m_level->dynamicColumnsCustom) {
        // An entry outside the grid or named twice drops nothing, so it cannot shrink the visible grid
        // below the width the bricks were scaled for.
        for (int column : *m_level->dynamicColumnsCustom) {
            if (m_droppedCount >= n) {
                break;
            }
            Drop(column);
        }
        if (m_droppedCount < n) {
            Log::Error("Error:" + std::to_string(n - m_droppedCount) +
                       " columns could not be removed using dynamicColumnsCustom");
        }
        return;
    }
    switch (m_level->dynamicColumns) {
    // Works outwards from the middle, alternating right and left in groups of m_step. Of 8 columns
    // with 3 to drop, 4, 3 and 5 go; with half columns, 12 columns and 4 to drop, 6, 7, 5 and 4
    // go. Once one side runs out its turns do nothing and the other side continues.
    case LevelData::Level::DynamicColumns::Center: {
        int right = columns / 2;
        int left = right - 1;
        bool rightTurn = true;
        while (m_droppedCount < n && (right < columns || left >= 0)) {
            for (int i = 0; i < q && m_droppedCount < n; ++i) {
                if (rightTurn && right < columns) {
                    Drop(right++);
                } else if (!rightTurn && left >= 0) {
                    Drop(left--);
                }
            }
            rightTurn = !rightTurn;
        }
        break;
    }
    // Alternates left and right edge, moving m_first and m_last inwards so that Walk skips the
    // removed edges. Of 9 columns with 3 to drop, 0, 8 and 1 go, leaving 2 to 7.
    case LevelData::Level::DynamicColumns::Sides: {
        bool leftTurn = true;
        while (m_droppedCount < n && m_first <= m_last) {
            for (int i = 0; i < q && m_droppedCount < n && m_first <= m_last; ++i) {
                if (leftTurn) {
                    Drop(m_first++);
                } else {
                    Drop(m_last--);
                }
            }
            leftTurn = !leftTurn;
        }
        break;
    }
    case LevelData::Level::DynamicColumns::Left: {
        // Rounds up to a whole number of bricks: with half columns, 3 becomes 4.
        const int drop = (n + q - 1) / q * q;
        for (int c = 0; c < drop; ++c) {
            Drop(c);
        }
        m_first = drop;
        break;
    }
    case LevelData::Level::DynamicColumns::Right: {
        const int drop = (n + q - 1) / q * q;
        // Of 12 columns with 3 to drop, 9 to 11 go and m_last becomes 8.
        for (int c = m_last - drop + 1; c <= m_last; ++c) {
            Drop(c);
        }
        m_last -= drop;
        break;
    }
    case LevelData::Level::DynamicColumns::None:
        break;
    }
}

// Keeps x at the left edge of the current cell and advances it for kept columns only, so the
// columns on both sides of a dropped one close up.
void BrickGridLayout::Walk(Cells& cells) const
{
    const float w = m_cellWidth;
    const float h = m_cellHeight;
    for (int r = 0; r < m_rows; ++r) {
        float x = m_field.xMin;
        const float y = -(static_cast<float>(r) + 0.5f) * h;
        for (int c = m_first; c <= m_last; ++c) {
            if (IsDropped(c)) {
                continue;
            }
            // Resolved before the overhang test, so a brick may be resolved and then not placed;
            // its cell is then tried for a teleporter.
            const std::optional<float> rotation = cells.ResolveBrick(r, c);
            // With half columns a horizontal brick covers this column and the next: the last kept column
            // has no next one, so such a brick would hang over the screen edge.
            if (rotation && (!m_halfColumns || c != m_lastKept || *rotation != 0.0f)) {
                BrickPlacement placement;
                placement.row = r;
                placement.column = c;
                placement.rotation = *rotation;
                placement.scale = m_scale;
                // The cell size before rotation, also for a brick turned by 90 degrees.
                placement.bounds = {w, h, m_field.brickSize.z * m_scale};
                if (*rotation == 0.0f) {
                    placement.position = {x + w * 0.5f, y};
                } else if (*rotation == 90.0f) {
                    // Centred on its half column and on the line between this row and the next.
                    placement.position = {x + w * 0.25f, y - h * 0.5f};
                } else {
                    Log::Error("Unhandled rotation case. rotation=" + FormatNumber(*rotation));
                    placement.position = {x + w * 0.5f, y};
                }
                cells.PlaceBrick(placement);
            } else if (const LevelData::Teleporter* teleporter = cells.ResolveTeleporter(r, c)) {
                if (const auto placement = PlaceTeleporter(r, c, x, y, *teleporter)) {
                    cells.PlaceTeleporter(*placement);
                }
            }
            x += m_columnStep;
        }
    }
}

// Checks the destination and converts the teleporter's offset from grid cells to world units.
// Positive y points up, towards lower row numbers: from row 5, y = 2 leads to row 3 and an offset
// of two cell heights upwards. An invalid destination is logged and yields no placement.
std::optional<BrickGridLayout::TeleporterPlacement> BrickGridLayout::PlaceTeleporter(
    int row, int column, float x, float y, const LevelData::Teleporter& teleporter) const
{
    // In 64 bits: an offset read from the catalogue may be as large as an int holds.
    const std::int64_t toRow = std::int64_t(row) - teleporter.y;
    if (toRow < 0 || toRow > m_rows - 1) {
        Log::Error("Invalid teleport destination (row " + std::to_string(toRow) + " not found)");
        return std::nullopt;
    }
    const std::int64_t toColumn = std::int64_t(column) + teleporter.x;
    // Staying within m_first to m_last also keeps the m_dropped indexes below valid.
    if (toColumn < m_first || toColumn > m_last) {
        Log::Error("Invalid teleport destination (column " + std::to_string(toColumn) + " not found)");
        return std::nullopt;
    }
    const int destinationColumn = static_cast<int>(toColumn);
    // Dropped columns between here and the destination take no room on screen.
    int passed = 0;
    // Both loops leave out the starting column and include the destination, so the count is the
    // same in either direction. With x = 0 nothing is counted.
    if (destinationColumn > column) {
        for (int c = column + 1; c <= destinationColumn; ++c) {
            passed += m_dropped[c] ? 1 : 0;
        }
    } else {
        for (int c = destinationColumn; c < column; ++c) {
            passed += m_dropped[c] ? 1 : 0;
        }
    }
    const float columnWidth = m_halfColumns ? m_cellWidth * 0.5f : m_cellWidth;
    TeleporterPlacement placement;
    placement.row = row;
    placement.column = column;
    // The lowered position is the height at which Walk centres a vertical brick of this row.
    placement.position = {x + m_cellWidth * 0.5f, teleporter.alignWithVerticalBricks ? y - m_cellHeight * 0.5f : y};
    // Shrinks the distance towards zero whatever its sign: with two dropped columns passed, 4
    // becomes 2 and -4 becomes -2.
    const int steps = teleporter.x > 0 ? teleporter.x - passed : teleporter.x + passed;
    placement.offset = {columnWidth * static_cast<float>(steps), m_cellHeight * static_cast<float>(teleporter.y)};
    return placement;
}

float BrickGridLayout::ContainerHeight() const
{
    const float top = m_field.topLine;
    const float bottom = m_field.bricksMinY;
    const float grid = static_cast<float>(m_rows) * m_cellHeight;
    switch (m_level->verticalAlign) {
    case LevelData::Level::VerticalAlign::Top:
        return top;
    case LevelData::Level::VerticalAlign::Bottom:
        return bottom + grid;
    case LevelData::Level::VerticalAlign::Middle:
        break;
    }
    // Reached for Middle and also for an unknown value, which matches no case; this is the
    // centring that CheckEnumerations announces.
    return (bottom + top) * 0.5f + grid * 0.5f;
}

} // namespace kelvane
