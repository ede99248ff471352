/*
 * Reads the level catalogue from JSON, checks it, and answers what stands in a given cell. Parse
 * builds the whole tree of worlds, levels and records or gives nothing; OnAwake then derives the
 * limits and logs integrity faults without dropping data. Lookups go from world to level to cell
 * by ids counted from 1 that are list positions, not the stored id fields. A cell's number picks a
 * brick definition or a teleporter, and GetBrickConfiguration joins the definition with its
 * preset, colours, movement and power-up. Some queries correct the records they read, so they need
 * a non-const level.
 */
#include "progress/LevelData.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <stdexcept>

#include <nlohmann/json.hpp>

#include "progress/BrickConfiguration.h"
#include "progress/BrickTables.h"
#include "platform/storage/JsonDocument.h"
#include "platform/storage/JsonMembers.h"
#include "platform/objects/Log.h"

namespace kelvane {
namespace {

using nlohmann::json;
using Level = LevelData::Level;

// ---- reading: member by member, absent or null members keep their defaults ----
//
// Numbers are never converted blindly: a number where an integer belongs that is not a whole number in
// the field's range (1.7, 1e300, 4294967297) would be cut or undefined, so it is an integrity line naming
// the place instead, and the field keeps its default (a grid cell reads as empty, a list entry is left
// out). A value of another kind (a text where a number belongs) still refuses the catalogue.

// Cells and teleporter offsets are negated and offset by the game (|v|, row - y), so the one integer
// without a positive counterpart is refused too.
constexpr std::int64_t INT_LOW = -std::int64_t(std::numeric_limits<int>::max());
constexpr std::int64_t INT_HIGH = std::numeric_limits<int>::max();

// Builds the place shown in log lines: key "layout" under "worlds[0].levels[2]" gives
// "worlds[0].levels[2].layout", and at the top level the key stands alone.
std::string Path(const std::string& where, const char* key) { return where.empty() ? key : where + "." + key; }
std::string Index(const std::string& where, std::size_t i) { return where + "[" + std::to_string(i) + "]"; }

// Has three outcomes: the integer, nothing after a log line for a number that does not fit, or an
// exception for another kind of value, which ends the read in Parse. A null inside a list throws
// too; only null members of a record are skipped.
std::optional<int> CheckedInt(const json& value, const std::string& where, std::int64_t low = INT_LOW,
                              std::int64_t high = INT_HIGH)
{
    if (!value.is_number()) {
        return value.get<int>(); // the reader's own type error (a boolean still counts as 0 or 1)
    }
    bool ok = false;
    std::int64_t whole = 0;
    // Must come before the signed branch, because the library also reports unsigned numbers as
    // integers. Read as signed, 18446744073709551615 would wrap to -1 and pass the range test.
    // Only the upper bound is compared here, so low must not be above 0.
    if (value.is_number_unsigned()) {
        const std::uint64_t u = value.get<std::uint64_t>();
        ok = u <= static_cast<std::uint64_t>(high);
        whole = ok ? static_cast<std::int64_t>(u) : 0;
    } else if (value.is_number_integer()) {
        whole = value.get<std::int64_t>();
        ok = whole >= low && whole <= high;
    } else {
        const double d = value.get<double>();
        // A whole number written as a decimal is accepted: 3.0 gives 3, while 1.7 differs from its
        // floor and fails. The range is tested before the cast below, since casting a double that
        // does not fit the integer is undefined.
        ok = std::isfinite(d) && d == std::floor(d) && d >= static_cast<double>(low) && d <= static_cast<double>(high);
        whole = ok ? static_cast<std::int64_t>(d) : 0;
    }
    if (!ok) {
        Log::Info("[LevelData] " + where + " = " + value.dump() + ", but should be an integer from " +
                  std::to_string(low) + " to " + std::to_string(high));
        return std::nullopt;
    }
    return static_cast<int>(whole);
}

void Read(const json& object, const char* key, const std::string& where, int& field)
{
    if (const json* value = JsonMembers::Find(object, key)) {
        field = CheckedInt(*value, Path(where, key)).value_or(field);
    }
}

void Read(const json& object, const char* key, const std::string& where, float& field)
{
    if (const json* value = JsonMembers::Find(object, key)) {
        // Written as a negated <= so that a NaN, for which every comparison is false, is refused
        // as well. The limit lies just under the largest float, so the conversion below stays in
        // range.
        if (value->is_number() && !(std::fabs(value->get<double>()) <= 3.4e38)) {
            Log::Info("[LevelData] " + Path(where, key) + " = " + value->dump() +
                      ", but should be a number from -3.4e+38 to 3.4e+38");
            return;
        }
        field = value->get<float>();
    }
}

// Takes the field types that have no overload of their own, such as texts and booleans. The int
// and float overloads win for their exact types, which keeps numbers under the range checks. This
// one logs nothing, so the place is left unnamed.
template <class T>
void Read(const json& object, const char* key, const std::string&, T& field)
{
    JsonMembers::Read(object, key, field);
}

// Goes through an int that starts at the field's present value, so an absent or refused number
// casts back to the same enumerator. An enum handed straight to Read would pick the general
// template and miss the integer checks.
template <class E>
void ReadEnum(const json& object, const char* key, const std::string& where, E& field)
{
    int value = static_cast<int>(field);
    Read(object, key, where, value);
    field = static_cast<E>(value);
}

// The reader is strict about shapes: a record must be an object and a list an array.
const json& Object(const json& value, const char* what)
{
    if (!value.is_object()) {
        throw std::invalid_argument(std::string("a ") + what + " must be a JSON object, not " + value.type_name());
    }
    return value;
}

// Returns its argument so the check can sit inside an expression. In a grid the same key names
// both the outer list and a faulty row.
const json& Array(const json& value, const char* key)
{
    if (!value.is_array()) {
        throw std::invalid_argument(std::string("'") + key + "' must be an array, not " + value.type_name());
    }
    return value;
}

// A list of integers; an entry that is no integer in range is left out.
std::vector<int> ReadIntList(const json& value, const char* key, const std::string& where)
{
    std::vector<int> list;
    const json& entries = Array(value, key);
    for (std::size_t i = 0; i < entries.size(); ++i) {
        // Entries after a refused one move up: [1, 2.5, 4] becomes [1, 4]. The log names the index
        // in the JSON, here 1, not the position in the finished list.
        if (const auto entry = CheckedInt(entries[i], Index(where, i))) {
            list.push_back(*entry);
        }
    }
    return list;
}

// An empty JSON array gives a list that is present but empty, which the integrity checks count as
// specified. An absent member leaves the field unset.
void Read(const json& object, const char* key, const std::string& where, std::optional<std::vector<int>>& field)
{
    if (const json* it = JsonMembers::Find(object, key)) {
        field = ReadIntList(*it, key, Path(where, key));
    }
}

// A two-dimensional array written as rows; every row must have the length of the first. An entry that is
// no integer in range reads as 0 in a grid of cells, and leaves its row out in a list of [column, row].
std::vector<std::vector<int>> ReadGrid(const json& value, const char* key, const std::string& where, bool cells)
{
    std::vector<std::vector<int>> grid;
    const json& rows = Array(value, key);
    std::size_t width = 0;
    for (std::size_t r = 0; r < rows.size(); ++r) {
        const json& row = Array(rows[r], key);
        if (r == 0) {
            width = row.size();
        } else if (row.size() != width) {
            // Uneven rows refuse the whole catalogue, because later code takes the width of the
            // first row as the width of all and indexes by it.
            throw std::invalid_argument(std::string("'") + key + "' row " + std::to_string(r) + " has " +
                                        std::to_string(row.size()) + " entries, but row 0 has " +
                                        std::to_string(width));
        }
        std::vector<int> values;
        bool whole = true;
        for (std::size_t c = 0; c < row.size(); ++c) {
            const auto entry = CheckedInt(row[c], Index(Index(where, r), c));
            // Remembers whether every entry of the row was a good integer. The 0 pushed for a bad
            // one keeps the row at its full width.
            whole = whole && entry.has_value();
            values.push_back(entry.value_or(0));
        }
        // A layout row must stay even with a bad entry, or every row below it would move up by
        // one. In a list of positions the filler would name a real place: [3, 1.5] would become
        // column 3, row 0, so the pair is dropped.
        if (cells || whole) {
            grid.push_back(std::move(values));
        }
    }
    return grid;
}

void ReadGridMember(const json& object, const char* key, const std::string& where,
                    std::optional<std::vector<std::vector<int>>>& field)
{
    if (const json* it = JsonMembers::Find(object, key)) {
        field = ReadGrid(*it, key, Path(where, key), false);
    }
}

// Entries of a nullable array of records.
template <class T, class F>
void ReadRecords(const json& object, const char* key, const std::string& where, std::optional<std::vector<T>>& field,
                 F readOne)
{
    if (const json* it = JsonMembers::Find(object, key)) {
        std::vector<T> records;
        const json& entries = Array(*it, key);
        for (std::size_t i = 0; i < entries.size(); ++i) {
            // Each entry either gives a record or throws; none is skipped. Positions therefore
            // match the JSON, which the layout depends on, since its numbers refer to brick
            // definitions and teleporters by position.
            records.push_back(readOne(entries[i], Index(Path(where, key), i)));
        }
        field = std::move(records);
    }
}

LevelData::SerializedBrickConfiguration ReadBrick(const json& object, const std::string& where)
{
    // The shape is checked before any member is looked up, and a wrong one throws with the kind of
    // record in the message. The other record readers begin the same way.
    Object(object, "brick definition");
    LevelData::SerializedBrickConfiguration brick;
    Read(object, "type", where, brick.type);
    Read(object, "color", where, brick.color);
    Read(object, "colors", where, brick.colors);
    Read(object, "scale", where, brick.scale);
    Read(object, "alwaysOnTop", where, brick.alwaysOnTop);
    return brick;
}

LevelData::Movement ReadMovement(const json& object, const std::string& where)
{
    Object(object, "movement");
    LevelData::Movement movement;
    Read(object, "allBricks", where, movement.allBricks);
    Read(object, "rows", where, movement.rows);
    Read(object, "columns", where, movement.columns);
    Read(object, "brickTypes", where, movement.brickTypes);
    ReadGridMember(object, "bricks", where, movement.bricks);
    Read(object, "fromRow", where, movement.fromRow);
    Read(object, "toRow", where, movement.toRow);
    Read(object, "fromColumn", where, movement.fromColumn);
    Read(object, "toColumn", where, movement.toColumn);
    ReadEnum(object, "type", where, movement.type);
    Read(object, "delay", where, movement.delay);
    Read(object, "sleep", where, movement.sleep);
    Read(object, "x", where, movement.x);
    Read(object, "y", where, movement.y);
    Read(object, "speed", where, movement.speed);
    return movement;
}

LevelData::PowerUp ReadPowerUp(const json& object, const std::string& where)
{
    Object(object, "power-up");
    LevelData::PowerUp powerUp;
    Read(object, "rows", where, powerUp.rows);
    Read(object, "columns", where, powerUp.columns);
    ReadGridMember(object, "bricks", where, powerUp.bricks);
    Read(object, "type", where, powerUp.type);
    return powerUp;
}

LevelData::Teleporter ReadTeleporter(const json& object, const std::string& where)
{
    Object(object, "teleporter");
    LevelData::Teleporter teleporter;
    Read(object, "x", where, teleporter.x);
    Read(object, "y", where, teleporter.y);
    Read(object, "alignWithVerticalBricks", where, teleporter.alignWithVerticalBricks);
    return teleporter;
}

Level ReadLevel(const json& object, const std::string& where)
{
    Object(object, "level");
    Level level;
    Read(object, "id", where, level.id);
    ReadEnum(object, "verticalAlign", where, level.verticalAlign);
    ReadEnum(object, "dynamicColumns", where, level.dynamicColumns);
    Read(object, "dynamicColumnsCustom", where, level.dynamicColumnsCustom);
    ReadEnum(object, "dynamicColumnsRestriction", where, level.dynamicColumnsRestriction);
    ReadEnum(object, "powerUpsRestriction", where, level.powerUpsRestriction);
    ReadRecords(object, "bricks", where, level.bricks, ReadBrick);
    Read(object, "layoutVersion", where, level.layoutVersion);
    // Read directly and not through ReadGridMember, which passes false for cells and would drop a
    // row with a bad number. Here such a cell becomes empty and the grid keeps its shape.
    if (const json* it = JsonMembers::Find(object, "layout")) {
        level.layout = ReadGrid(*it, "layout", Path(where, "layout"), true);
    }
    ReadRecords(object, "movements", where, level.movements, ReadMovement);
    ReadRecords(object, "powerUps", where, level.powerUps, ReadPowerUp);
    ReadRecords(object, "teleporters", where, level.teleporters, ReadTeleporter);
    return level;
}

LevelData::World ReadWorld(const json& object, const std::string& where)
{
    Object(object, "world");
    LevelData::World world;
    Read(object, "id", where, world.id);
    // An absent list and an empty one both give a world without levels, which the first, last,
    // next and previous lookups handle.
    if (const json* it = JsonMembers::Find(object, "levels")) {
        const json& entries = Array(*it, "levels");
        for (std::size_t i = 0; i < entries.size(); ++i) {
            world.levels.push_back(ReadLevel(entries[i], Index(Path(where, "levels"), i)));
        }
    }
    return world;
}

// ---- helpers of the queries ----

bool Contains(const std::optional<std::vector<int>>& values, int value)
{
    // An unset list contains nothing, so a criterion the catalogue leaves out never matches.
    return values && std::find(values->begin(), values->end(), value) != values->end();
}

int SecondDimension(const std::vector<std::vector<int>>& grid)
{
    // The first row speaks for all, because ReadGrid has refused grids with rows of different
    // lengths. An empty grid has width 0.
    return grid.empty() ? 0 : static_cast<int>(grid.front().size());
}

// Pairs are stored column first, while the cell queries take the row first: [4, 2] means column 4,
// row 2. Both entries are read without a test, so callers must have checked that the grid is two
// wide.
bool HasCell(const std::vector<std::vector<int>>& cells, int columnIndex, int rowIndex)
{
    return std::any_of(cells.begin(), cells.end(),
                       [&](const std::vector<int>& cell) { return cell[0] == columnIndex && cell[1] == rowIndex; });
}

std::string Str(int value) { return std::to_string(value); }

// The names of a `colors` array as the log shows them: [Red, Blue].
std::string Names(const std::vector<std::string>& names)
{
    std::string text = "[";
    for (std::size_t i = 0; i < names.size(); ++i) {
        text += (i ? ", " : "") + names[i];
    }
    return text + "]";
}

// "LevelID:{0} rowIndex:{1}, columnIndex:{2} brick:{3}", the tail of every cell message.
std::string CellTail(const Level& level, int rowIndex, int columnIndex, int value, const char* what = "brick")
{
    return "LevelID:" + Str(level.id) + " rowIndex:" + Str(rowIndex) + ", columnIndex:" + Str(columnIndex) + " " +
           what + ":" + Str(value);
}

} // namespace

// ---- parsing and the catalogue as a whole ----

std::optional<LevelData> LevelData::Parse(std::string_view text, std::string* error)
{
    // Every shape or type fault in the readers arrives here as an exception, so the caller gets a
    // complete catalogue or nothing with the reason, never a half-read one. Numbers out of range
    // are only logged and do not end the read.
    try {
        const json document = JsonDocument::ParseOrThrow(text);
        if (!document.is_object()) {
            throw std::invalid_argument("the catalogue is not a JSON object");
        }
        LevelData data;
        // A document without worlds still parses; worlds then stays unset, and the checks and
        // lookups treat that as an empty catalogue.
        if (const json* it = JsonMembers::Find(document, "worlds")) {
            std::vector<World> worlds;
            const json& entries = Array(*it, "worlds");
            for (std::size_t i = 0; i < entries.size(); ++i) {
                worlds.push_back(ReadWorld(entries[i], Index("worlds", i)));
            }
            data.worlds = std::move(worlds);
        }
        return data;
    } catch (const std::exception& e) {
        // The caller may pass null when it does not want the reason.
        if (error) {
            *error = e.what();
        }
        return std::nullopt;
    }
}

// To be called after parsing, since the limits are derived from the loaded worlds. Without worlds
// the highest id is 0 and the lowest 1, so a loop from one to the other does not run. The slot
// maximum is reset first so that a second call does not keep an older, larger value.
void LevelData::OnAwake()
{
    WORLD_ID_MIN = 1;
    WORLD_ID_MAX = worlds ? static_cast<int>(worlds->size()) : 0;
    MAX_LEVEL_SLOTS = 0;
    if (worlds) {
        for (const World& world : *worlds) {
            MAX_LEVEL_SLOTS = std::max(MAX_LEVEL_SLOTS, world.GetMaxLevelSlots());
        }
    }
    CheckIntegrity();
}

// GetWorld finds a world by position, so the stored id has to be the position plus one: worlds[2]
// must carry id 3. A mismatch is only logged. The caller makes sure that worlds is set.
void LevelData::CheckWorldId(std::size_t position) const
{
    const int expected = static_cast<int>(position) + 1;
    if ((*worlds)[position].id != expected) {
        Log::Info("[LevelData] worlds[" + Str(static_cast<int>(position)) + "].id = " + Str((*worlds)[position].id) +
                  ", but should be " + Str(expected));
    }
}

void LevelData::CheckIntegrity() const
{
    if (!worlds) {
        return;
    }
    for (std::size_t i = 0; i < worlds->size(); ++i) {
        CheckWorldId(i);
        const World& world = (*worlds)[i];
        const std::string worldTag = "worlds[" + Str(static_cast<int>(i)) + "]";
        for (std::size_t j = 0; j < world.levels.size(); ++j) {
            const Level& level = world.levels[j];
            const std::string levelTag = worldTag + ".levels[" + Str(static_cast<int>(j)) + "]";
            // The same rule as for worlds: the stored id must equal the position plus one, because
            // GetLevel goes by position.
            if (level.id != static_cast<int>(j) + 1) {
                Log::Info("[LevelData] " + levelTag + ".id = " + Str(level.id) + ", but should be " +
                          Str(static_cast<int>(j) + 1));
            }
            CheckLayoutIntegrity(world.id, level);
            // The highest valid indexes, counted from 0: ten rows give 9. No rows give -1, so
            // every row that a movement or power-up lists is then reported.
            const int maxRowIndex = level.RowCount() - 1;
            const int maxColumnIndex = level.ColumnCount() - 1;
            if (level.teleporters) {
                for (std::size_t k = 0; k < level.teleporters->size(); ++k) {
                    // This check gives no reason of its own, so the line below is the only trace
                    // of a faulty teleporter.
                    if (!(*level.teleporters)[k].CheckIntegrity(maxRowIndex, maxColumnIndex)) {
                        Log::Info("[LevelData] Error in " + levelTag + ".teleporters[" + Str(static_cast<int>(k)) + "]");
                    }
                }
            }
            if (level.movements) {
                for (std::size_t k = 0; k < level.movements->size(); ++k) {
                    // The record's own check logs the reason but does not know where the record
                    // stands, so this second line adds the place. Power-ups work the same way.
                    if (!(*level.movements)[k].CheckIntegrity(maxRowIndex, maxColumnIndex, level)) {
                        Log::Info("[LevelData] Error in " + levelTag + ".movements[" + Str(static_cast<int>(k)) + "]");
                    }
                }
            }
            if (level.powerUps) {
                for (std::size_t k = 0; k < level.powerUps->size(); ++k) {
                    if (!(*level.powerUps)[k].CheckIntegrity(maxRowIndex, maxColumnIndex)) {
                        Log::Info("[LevelData] Error in " + levelTag + ".powerUps[" + Str(static_cast<int>(k)) + "]");
                    }
                }
            }
        }
    }
}

void LevelData::CheckLayoutIntegrity(int worldId, const Level& level)
{
    // The rules below rest on the sign of a cell as its orientation, which counts only from layout
    // version 2 on.
    if (level.layoutVersion < 2) {
        return;
    }
    const std::string prefix = "[CheckLayoutIntegrity] Level " + Str(worldId) + "-" + Str(level.id) + " ";
    if (level.dynamicColumnsCustom && level.dynamicColumnsCustom->size() % 2 != 0) {
        Log::Info(prefix + "size of dynamicColumnsPriority should be a pair number! Add or remove a column to "
                           "dynamicColumnsPriority ");
    }
    const int columns = level.ColumnCount();
    if (columns % 2 != 0) {
        Log::Info(prefix + "Total columns should be a pair number! Add or remove a column");
    }
    // Zero passes the even test above, but the last column would then be index -1, so the cell
    // checks must not run.
    if (columns == 0) {
        return;
    }
    for (int r = 0; r < level.RowCount(); ++r) {
        // Above 0 means horizontal and below 0 vertical. Teleporter cells are judged by their sign
        // as well, so a positive one in the last column is also reported.
        if (level.layout[r][columns - 1] > 0) {
            Log::Info(prefix + "Row[" + Str(r) + "] Last column cannot have a horizontal brick");
        }
    }
    const int lastRow = level.RowCount() - 1;
    for (int c = 0; c < columns; ++c) {
        if (level.layout[lastRow][c] < 0) {
            Log::Info(prefix + "Column[" + Str(c) + "] Last row cannot have a vertical brick");
        }
    }
}

// Separate from CheckIntegrity because the row limit comes from the caller, which is asked once
// per level with its column count. With a limit of 12, a level of 13 rows is logged but stays in
// the catalogue. The world ids are checked again here, so a wrong one can show in the log twice.
void LevelData::CheckIntegrity_OnGameStarted(const std::function<int(int, const Level&)>& maxBrickRows) const
{
    if (!worlds) {
        return;
    }
    for (std::size_t i = 0; i < worlds->size(); ++i) {
        CheckWorldId(i);
    }
    for (const World& world : *worlds) {
        for (const Level& level : world.levels) {
            const int maximum = maxBrickRows(level.ColumnCount(), level);
            if (maximum < level.RowCount()) {
                Log::Info("[LevelData] Level " + Str(world.id) + "-" + Str(level.id) + " has more brick rows (" +
                          Str(level.RowCount()) + ") than the maximum supported (" + Str(maximum) + ")");
            }
        }
    }
}

// Shares the const lookup. The cast only takes off the const added for that call, since this
// overload runs on a non-const catalogue.
LevelData::World* LevelData::GetWorld(int id)
{
    return const_cast<World*>(static_cast<const LevelData&>(*this).GetWorld(id));
}

const LevelData::World* LevelData::GetWorld(int id) const
{
    // The id is a position counted from 1, so id 1 is worlds[0], and the stored id is not
    // compared. Zero, negative and too large ids give null. The pointer is valid only while the
    // list of worlds is left unchanged.
    if (!worlds || id <= 0 || id > static_cast<int>(worlds->size())) {
        return nullptr;
    }
    return &(*worlds)[static_cast<std::size_t>(id) - 1];
}

const LevelData::World* LevelData::GetFirstWorld() const
{
    return worlds && !worlds->empty() ? &worlds->front() : nullptr;
}

const LevelData::World* LevelData::GetLastWorld() const
{
    return worlds && !worlds->empty() ? &worlds->back() : nullptr;
}

int LevelData::GetTotalLevels() const
{
    int total = 0;
    if (worlds) {
        for (const World& world : *worlds) {
            total += world.GetTotalLevels();
        }
    }
    return total;
}

std::vector<LevelData::LevelID> LevelData::GetAllLevels() const
{
    std::vector<LevelID> all;
    if (worlds) {
        for (const World& world : *worlds) {
            for (const Level& level : world.levels) {
                // These are the stored ids, while GetLevel looks up by position. The pairs lead
                // back to the same levels only if the integrity checks found no wrong id.
                all.push_back(LevelID{world.id, level.id});
            }
        }
    }
    return all;
}

std::optional<LevelData::LevelID> LevelData::GetFirstLevelID() const
{
    const World* first = GetFirstWorld();
    // Only the first world is looked at: if it has no levels the answer is empty, even when a
    // later world has some.
    if (!first || !first->GetFirstLevel()) {
        return std::nullopt;
    }
    return LevelID{first->id, first->GetFirstLevel()->id};
}

std::optional<int> LevelData::GetLastWorldID() const
{
    const World* last = GetLastWorld();
    return last ? std::optional<int>(last->id) : std::nullopt;
}

bool LevelData::LevelExists(int worldId, int levelId) const
{
    const World* world = GetWorld(worldId);
    return world && world->GetLevel(levelId);
}

LevelData::Level* LevelData::GetLevel(int worldId, int levelId)
{
    World* world = GetWorld(worldId);
    return world ? world->GetLevel(levelId) : nullptr;
}

std::optional<LevelData::LevelID> LevelData::GetNextLevelID(int worldId, int levelId) const
{
    const World* world = GetWorld(worldId);
    if (!world) {
        Log::Warning("[GetNextLevelID] worldId " + Str(worldId) + " not found");
        return std::nullopt;
    }
    // Ids come from the catalogue and may be the largest int: no level or world follows it.
    if (levelId < INT_HIGH && world->GetLevel(levelId + 1)) {
        return LevelID{worldId, levelId + 1};
    }
    // Reached when the world has no following level. If world 1 has 20 levels, (1, 20) finds no
    // level 21 and gives the first level of world 2. An empty next world is not skipped but ends
    // the search. The given level need not exist: levelId 0 leads to level 1.
    if (const World* next = worldId < INT_HIGH ? GetWorld(worldId + 1) : nullptr; next && next->GetFirstLevel()) {
        return LevelID{worldId + 1, next->GetFirstLevel()->id};
    }
    return std::nullopt;
}

std::optional<LevelData::LevelID> LevelData::GetPreviousLevelID(int worldId, int levelId) const
{
    const World* world = GetWorld(worldId);
    if (!world) {
        Log::Warning("[GetPreviousLevelID] worldId " + Str(worldId) + " not found");
        return std::nullopt;
    }
    // Mirrors GetNextLevelID, with the guard at the other end because subtracting from the
    // smallest int would overflow. From (2, 1), level 0 does not exist, so the answer is the last
    // level of world 1; from (1, 1) there is none.
    if (levelId > std::numeric_limits<int>::min() && world->GetLevel(levelId - 1)) {
        return LevelID{worldId, levelId - 1};
    }
    if (const World* previous = worldId > std::numeric_limits<int>::min() ? GetWorld(worldId - 1) : nullptr;
        previous && previous->GetLastLevel()) {
        return LevelID{worldId - 1, previous->GetLastLevel()->id};
    }
    return std::nullopt;
}

// ---- worlds ----

LevelData::Level* LevelData::World::GetLevel(int levelId)
{
    return const_cast<Level*>(static_cast<const World&>(*this).GetLevel(levelId));
}

// Follows the position rule of GetWorld. The null for ids outside the list is what tells the next
// and previous searches that they have reached the edge of a world.
const LevelData::Level* LevelData::World::GetLevel(int levelId) const
{
    if (levelId <= 0 || levelId > static_cast<int>(levels.size())) {
        return nullptr;
    }
    return &levels[static_cast<std::size_t>(levelId) - 1];
}

// ---- levels ----

int Level::Cell(int rowIndex, int columnIndex) const
{
    // Outside the grid counts as empty, so the cell queries can be asked about any position
    // without a check by the caller.
    if (rowIndex < 0 || rowIndex >= RowCount() || columnIndex < 0 || columnIndex >= ColumnCount()) {
        return 0;
    }
    return layout[static_cast<std::size_t>(rowIndex)][static_cast<std::size_t>(columnIndex)];
}

// Resolves a cell step by step; an empty cell or a teleporter gives nothing silently, while a
// faulty definition gives nothing with a log line. The configuration is built from pointers into
// the tables and this level's lists, which are valid only while those keep their elements.
std::optional<BrickConfiguration> Level::GetBrickConfiguration(int rowIndex, int columnIndex,
                                                               const BrickTables& tables)
{
    const int v = Cell(rowIndex, columnIndex);
    if (v == 0 || std::abs(v) >= TELEPORTER_INDEX_START) {
        return std::nullopt;
    }
    // From version 2 on, -3 is definition 3 turned by 90 degrees: index 2, vertical. In version 1
    // the sign is kept, so -3 gives index -4 and ends as not found below.
    const bool vertical = layoutVersion > 1 && v < 0;
    const int index = (vertical ? -v : v) - 1;
    const std::string tail = CellTail(*this, rowIndex, columnIndex, v);
    if (!bricks || index < 0 || index >= static_cast<int>(bricks->size())) {
        Log::Info("[GetBrickConfiguration] Brick not found! " + tail);
        return std::nullopt;
    }
    SerializedBrickConfiguration& definition = (*bricks)[static_cast<std::size_t>(index)];
    const BrickPreset* preset = tables.GetBrickPreset(definition.type);
    if (!preset) {
        Log::Info("[GetBrickConfiguration] Brick preset for type:" + definition.type + " not found! " + tail);
        return std::nullopt;
    }
    // The correction is written into the definition itself, so further cells using it get scale 1
    // and the fault is logged once, not once per cell.
    if (definition.scale <= 0.0f) {
        definition.scale = 1.0f;
        Log::Info("[GetBrickConfiguration] Invalid scale in brick preset for type:" + definition.type + ". " + tail);
    }
    const Movement* movement = GetMovement(rowIndex, columnIndex);
    // Only a notice: the brick is still built, with the flag passed on as it stands.
    if (!movement && definition.alwaysOnTop) {
        Log::Info("[GetBrickConfiguration] alwaysOnTop can only be used for bricks that have movements. type:" +
                  definition.type + ". " + tail);
    }
    const PowerUp* powerUp = GetPowerUp(rowIndex, columnIndex);
    // Used for messages only; an absent colour shows as an empty name. The lookup further down
    // receives the optional itself.
    const std::string colorName = definition.color.value_or("");
    // Tested before the colours array is looked at, so a definition with both members gets this
    // message if its preset demands several colours, and the one about using only one of them
    // otherwise.
    if (definition.color && preset->mustHaveMultipleColors) {
        Log::Info("[GetBrickConfiguration] This brick preset must have multiple colors (use colors array and use "
                  "more than one color)! color:" +
                  colorName + " " + tail);
        return std::nullopt;
    }
    const float rotation = vertical ? 90.0f : 0.0f;
    // An empty array counts as no array, and the brick takes the single-colour way.
    if (!definition.colors || definition.colors->empty()) {
        BrickColorConfiguration* color = tables.GetBrickColorConfiguration(definition.color);
        if (!color) {
            Log::Info("[GetBrickConfiguration] Brick configuration for color:" + colorName + " not found! " + tail);
            return std::nullopt;
        }
        return BrickConfiguration(index, preset, color, movement, powerUp, rotation, definition.scale,
                                  definition.alwaysOnTop);
    }
    const std::vector<std::string>& names = *definition.colors;
    if (definition.color) {
        Log::Info("[GetBrickConfiguration] 'color' and 'colors' specified. Use only one of them! color:" + colorName +
                  ", colors:" + Names(names) + " " + tail);
        return std::nullopt;
    }
    if (!preset->supportsMultipleLives) {
        Log::Info("[GetBrickConfiguration] 'colors' specified but brick preset doesn't support multiple lives! " + tail);
        return std::nullopt;
    }
    // The empty array was dealt with above, so one entry is the only length still too short.
    if (names.size() == 1) {
        Log::Info("[GetBrickConfiguration] 'colors' array needs to have more than one color! colors:" + Names(names) +
                  " " + tail);
        return std::nullopt;
    }
    std::vector<BrickColorConfiguration*> colors;
    for (const std::string& name : names) {
        BrickColorConfiguration* color = tables.GetBrickColorConfiguration(name);
        if (!color) {
            Log::Info("[GetBrickConfiguration] Brick configuration for color:" + name +
                      " not found inside of 'colors' array! " + tail);
            return std::nullopt;
        }
        colors.push_back(color);
    }
    // Compares each colour with all before it: for [Red, Blue, Red] the search at i = 2 finds
    // index 0 and the brick is refused. The resolved configurations are compared, not the names,
    // so two names leading to the same one also count as a duplicate.
    for (std::size_t i = 1; i < colors.size(); ++i) {
        if (std::find(colors.begin(), colors.begin() + static_cast<std::ptrdiff_t>(i), colors[i]) !=
            colors.begin() + static_cast<std::ptrdiff_t>(i)) {
            Log::Info("[GetBrickConfiguration] Duplicated color:" + names[i] + " inside of 'colors' array! " + tail);
            return std::nullopt;
        }
    }
    return BrickConfiguration(index, preset, std::move(colors), movement, powerUp, rotation, definition.scale,
                              definition.alwaysOnTop);
}

// The first movement in list order that matches wins, so a broad one placed early hides the later
// ones. Within a movement any single criterion is enough. Empty cells are not excluded, since
// rows, columns and positions match by place.
const LevelData::Movement* Level::GetMovement(int rowIndex, int columnIndex) const
{
    if (!movements) {
        return nullptr;
    }
    // The sign is dropped so that a brick type covers both orientations: -3 and 3 both match type
    // 3, counted from 1 as in the layout.
    const int value = std::abs(Cell(rowIndex, columnIndex));
    for (const Movement& movement : *movements) {
        // Takes effect before the row and column limits, which are ignored for such a movement.
        if (movement.allBricks) {
            return &movement;
        }
        // Rows and columns count from 0 and both limits are inclusive; a limit below 1 means none.
        // Row 2 with fromColumn 3 and toColumn 6 covers columns 3 to 6 of that row.
        if (Contains(movement.rows, rowIndex) && (movement.fromColumn < 1 || columnIndex >= movement.fromColumn) &&
            (movement.toColumn < 1 || columnIndex <= movement.toColumn)) {
            return &movement;
        }
        // The same limit rule for columns, written as not outside the range: fromRow and toRow
        // narrow a listed column and have no effect on listed rows.
        if (Contains(movement.columns, columnIndex) &&
            !((movement.fromRow > 0 && rowIndex < movement.fromRow) || (movement.toRow > 0 && rowIndex > movement.toRow))) {
            return &movement;
        }
        if (Contains(movement.brickTypes, value)) {
            return &movement;
        }
        if (movement.bricks && !movement.bricks->empty()) {
            // The width is tested first because HasCell reads two entries per pair. With another
            // width only this criterion is passed over, and the search goes on to the next
            // movement.
            if (SecondDimension(*movement.bricks) == Movement::BRICKS_ARRAY_COLUMNS_SIZE) {
                if (HasCell(*movement.bricks, columnIndex, rowIndex)) {
                    return &movement;
                }
            } else {
                Log::Warning("[GetMovement] brick columns != " + Str(1) + ". Ignoring movement");
            }
        }
    }
    return nullptr;
}

// As with movements, the first match in list order wins and any criterion is enough, but listed
// rows and columns count in full, without limits.
const LevelData::PowerUp* Level::GetPowerUp(int rowIndex, int columnIndex) const
{
    if (!powerUps) {
        return nullptr;
    }
    for (const PowerUp& powerUp : *powerUps) {
        if (Contains(powerUp.rows, rowIndex) || Contains(powerUp.columns, columnIndex)) {
            return &powerUp;
        }
        if (powerUp.bricks && !powerUp.bricks->empty()) {
            if (SecondDimension(*powerUp.bricks) == PowerUp::BRICKS_ARRAY_COLUMNS_SIZE) {
                if (HasCell(*powerUp.bricks, columnIndex, rowIndex)) {
                    return &powerUp;
                }
            } else {
                Log::Warning("[GetPowerUp] brick columns != " + Str(1) + ". Ignoring powerUp");
            }
        }
    }
    return nullptr;
}

LevelData::Teleporter* Level::GetTeleporterConfiguration(int rowIndex, int columnIndex)
{
    const int v = Cell(rowIndex, columnIndex);
    const int a = std::abs(v);
    // Empty cells and ordinary bricks are no fault, so they give null without a log line.
    if (a < TELEPORTER_INDEX_START) {
        return nullptr;
    }
    // Teleporter numbers start at the constant itself, so the offset counts from 0:
    // TELEPORTER_INDEX_START + 2 is the third teleporter. Brick numbers, by contrast, start at 1.
    const int k = a - TELEPORTER_INDEX_START;
    if (teleporters && k < static_cast<int>(teleporters->size())) {
        Teleporter& teleporter = (*teleporters)[static_cast<std::size_t>(k)];
        if (v < 0) {
            // Changes the shared record, not a copy: once a negative cell has been resolved, the
            // flag stays set for every cell that uses this teleporter.
            teleporter.alignWithVerticalBricks = true;
        }
        return &teleporter;
    }
    Log::Info("[GetBrickConfiguration] Teleporter not found! " + CellTail(*this, rowIndex, columnIndex, v, "teleporter"));
    return nullptr;
}

// Works from the level's definitions and not from its layout, so a preset counts even if no cell
// uses it. Presets come in order of first appearance.
std::vector<const BrickPreset*> Level::GetUsedBrickPresets(bool onlyPresetsWithMoreThanOneLife,
                                                           const BrickTables& tables) const
{
    std::vector<const BrickPreset*> used;
    if (!bricks) {
        return used;
    }
    for (const SerializedBrickConfiguration& definition : *bricks) {
        // The choice depends on whether the definition has a colours array, not on the preset's
        // own flags.
        if (onlyPresetsWithMoreThanOneLife && !definition.colors) {
            continue;
        }
        const BrickPreset* preset = tables.GetBrickPreset(definition.type);
        // An unknown type is passed over silently here. Several definitions may share a preset, so
        // the search keeps each one from being added twice.
        if (preset && std::find(used.begin(), used.end(), preset) == used.end()) {
            used.push_back(preset);
        }
    }
    return used;
}

int Level::GetNumberOfBricksWithPreset(const BrickPreset* preset, const BrickTables& tables) const
{
    if (!preset || !bricks) {
        return 0;
    }
    // The cell numbers, counted from 1, of the definitions that use the preset. If definitions 1
    // and 3 do, the list is {1, 3}, and the version 2 cells 3, -1 and 2 count as two bricks.
    std::vector<int> numbers;
    for (std::size_t i = 0; i < bricks->size(); ++i) {
        if (tables.GetBrickPreset((*bricks)[i].type) == preset) {
            numbers.push_back(static_cast<int>(i) + 1);
        }
    }
    if (numbers.empty()) {
        return 0;
    }
    int count = 0;
    for (const std::vector<int>& row : layout) {
        for (const int v : row) {
            // Negative cells are vertical bricks from layout version 2 on; before that they spawn nothing.
            const int number = (v < 0 && layoutVersion > 1) ? -v : v;
            if (number > 0 && std::find(numbers.begin(), numbers.end(), number) != numbers.end()) {
                ++count;
            }
        }
    }
    return count;
}

// ---- the records' own checks ----

bool LevelData::Movement::CheckIntegrity(int maxRowIndex, int maxColumnIndex, const Level& level) const
{
    auto fail = [](const std::string& text) {
        Log::Error("[Movement.CheckIntegrity] " + text);
        return false;
    };
    // A list that is present but empty passes as specified, although it matches no cell.
    if (!allBricks && !rows && !columns && !bricks && !brickTypes) {
        return fail("No rows, columns, bricks or brickTypes specified");
    }
    // Has to come before the loop over the pairs at the end, which reads two entries of each
    // without a test.
    if (bricks && !bricks->empty() && SecondDimension(*bricks) != BRICKS_ARRAY_COLUMNS_SIZE) {
        return fail("bricks multi-dimensional array should have " + Str(BRICKS_ARRAY_COLUMNS_SIZE) +
                    " columns, but it has " + Str(SecondDimension(*bricks)));
    }
    // A limit of 0 or less means none in GetMovement, so only positive ones are compared with the
    // grid.
    if (fromRow > 0 && fromRow > maxRowIndex) {
        return fail("[FromRow] Row " + Str(fromRow) + " not found");
    }
    if (toRow > 0 && toRow > maxRowIndex) {
        return fail("[ToRow] Row " + Str(toRow) + " not found");
    }
    if (fromColumn > 0 && fromColumn > maxColumnIndex) {
        return fail("[FromColumn] Column " + Str(fromColumn) + " not found");
    }
    if (toColumn > 0 && toColumn > maxColumnIndex) {
        return fail("[ToColumn] Column " + Str(toColumn) + " not found");
    }
    for (const int row : rows.value_or(std::vector<int>{})) {
        if (row < 0 || row > maxRowIndex) {
            return fail("Row " + Str(row) + " not found");
        }
    }
    for (const int column : columns.value_or(std::vector<int>{})) {
        if (column < 0 || column > maxColumnIndex) {
            return fail("Column " + Str(column) + " not found");
        }
    }
    // level.bricks holds the level's definitions, while the plain bricks of this record is its
    // list of cell positions.
    const int definitions = level.bricks ? static_cast<int>(level.bricks->size()) : 0;
    for (const int number : brickTypes.value_or(std::vector<int>{})) {
        // Brick types count from 1, unlike rows and columns: with 4 definitions, 1 to 4 are valid
        // and 0 and 5 are reported.
        if (number < 1 || number > definitions) {
            return fail("Brick index " + Str(number) + " not found");
        }
    }
    for (const std::vector<int>& cell : bricks.value_or(std::vector<std::vector<int>>{})) {
        // Each pair is column first, so entry 0 is held against the last column and entry 1
        // against the last row.
        if (cell[0] < 0 || cell[0] > maxColumnIndex || cell[1] < 0 || cell[1] > maxRowIndex) {
            return fail("Brick [" + Str(cell[0]) + "][" + Str(cell[1]) + "] not found");
        }
    }
    return true;
}

// Follows the movement check without limits and brick types. The first fault ends it, so a missing
// type is reported only when the positions are in order.
bool LevelData::PowerUp::CheckIntegrity(int maxRowIndex, int maxColumnIndex) const
{
    auto fail = [](const std::string& text) {
        Log::Error("[PowerUp.CheckIntegrity] " + text);
        return false;
    };
    if (!rows && !columns && !bricks) {
        return fail("No rows, columns or bricks specified");
    }
    // As for movements, the width must be right before the pairs are read below.
    if (bricks && !bricks->empty() && SecondDimension(*bricks) != BRICKS_ARRAY_COLUMNS_SIZE) {
        return fail("bricks multi-dimensional array should have " + Str(BRICKS_ARRAY_COLUMNS_SIZE) +
                    " columns, but it has " + Str(SecondDimension(*bricks)));
    }
    for (const int row : rows.value_or(std::vector<int>{})) {
        if (row < 0 || row > maxRowIndex) {
            return fail("Row " + Str(row) + " not found");
        }
    }
    for (const int column : columns.value_or(std::vector<int>{})) {
        if (column < 0 || column > maxColumnIndex) {
            return fail("Column " + Str(column) + " not found");
        }
    }
    for (const std::vector<int>& cell : bricks.value_or(std::vector<std::vector<int>>{})) {
        if (cell[0] < 0 || cell[0] > maxColumnIndex || cell[1] < 0 || cell[1] > maxRowIndex) {
            return fail("Brick [" + Str(cell[0]) + "][" + Str(cell[1]) + "] not found");
        }
    }
    if (type == TYPE_NONE) {
        return fail("Unknown Power-up type (cannot be NONE)");
    }
    return true;
}

bool LevelData::Teleporter::CheckIntegrity(int /*maxRowIndex*/, int /*maxColumnIndex*/) const
{
    // An offset of 0 in both directions would lead back to the same cell, so at least one must
    // differ: x 0 with y 3 passes. The grid limits are not used.
    return x != 0 || y != 0;
}

} // namespace kelvane
