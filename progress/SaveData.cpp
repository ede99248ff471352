/*
 * Turns the progress record into JSON text and back, and keeps its counters while the game runs.
 * FromJson parses the text and ReadRecord walks it through the small typed readers; a RecordError
 * thrown at any depth discards the half-filled record. A reader overwrites its field when the key
 * is present, so the defaults come from the freshly constructed SaveData being filled. The coin
 * and clear counters change in memory alone. PreSave has to run before ToJson, or the text carries
 * the times of the previous save.
 */
#include "progress/SaveData.h"

#include <algorithm>
#include <limits>
#include <stdexcept>

#include <nlohmann/json.hpp>

#include "platform/storage/JsonDocument.h"
#include "platform/storage/JsonMembers.h"
#include "platform/objects/Log.h"
#include "progress/ProgressLinks.h"
#include "progress/Saturating.h"

namespace kelvane {
namespace {

using Json = nlohmann::json;
using OrderedJson = nlohmann::ordered_json;

// A value of the wrong kind or size: the record is refused as a whole, like a syntax error would be.
class RecordError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};


// The library stores non-negative integers as unsigned, so 9223372036854775808 still passes the
// integer test; the second test stops it before get() would turn it negative. A floating-point
// value is refused even when it is whole, such as 5.0.
void ReadInt64(const Json& object, const char* key, std::int64_t& out)
{
    if (const Json* value = JsonMembers::Find(object, key)) {
        if (!value->is_number_integer() ||
            (value->is_number_unsigned() && value->get<std::uint64_t>() > std::uint64_t(std::numeric_limits<std::int64_t>::max()))) {
            throw RecordError(std::string("'") + key + "' must be a 64-bit integer");
        }
        out = value->get<std::int64_t>();
    }
}

// Starts from the field's present value, so a missing key passes the range test and writes the
// same number back. With "coins": 3000000000 the 64-bit read succeeds, but the number exceeds
// 2147483647 and throws instead of being cut to 32 bits.
void ReadInt32(const Json& object, const char* key, int& out)
{
    std::int64_t wide = out;
    ReadInt64(object, key, wide);
    if (wide < std::numeric_limits<int>::min() || wide > std::numeric_limits<int>::max()) {
        throw RecordError(std::string("'") + key + "' must be a 32-bit integer");
    }
    out = static_cast<int>(wide);
}

// Goes through ReadInt32, so enumerations share its range check and its handling of missing keys.
// The number is checked as an int, not matched against the enumerators.
template <class Enum>
void ReadEnum(const Json& object, const char* key, Enum& out)
{
    int value = static_cast<int>(out);
    ReadInt32(object, key, value);
    out = static_cast<Enum>(value);
}

// Strict about the type: the numbers 0 and 1 are refused, not taken as false and true.
void ReadBool(const Json& object, const char* key, bool& out)
{
    if (const Json* value = JsonMembers::Find(object, key)) {
        if (!value->is_boolean()) {
            throw RecordError(std::string("'") + key + "' must be true or false");
        }
        out = value->get<bool>();
    }
}

// Calls `readItem` for each object of an array member.
template <class ReadItem>
void ReadList(const Json& object, const char* key, ReadItem&& readItem)
{
    // A missing list is not an error and leaves the target as it was, whereas a member of another
    // type refuses the whole record.
    const Json* value = JsonMembers::Find(object, key);
    if (!value) {
        return;
    }
    if (!value->is_array()) {
        throw RecordError(std::string("'") + key + "' must be an array");
    }
    // A bad item throws after earlier items were already handed to readItem. That partial list
    // goes no further, because FromJson drops the record it was filling.
    for (const Json& item : *value) {
        if (!item.is_object()) {
            throw RecordError(std::string("the items of '") + key + "' must be objects");
        }
        readItem(item);
    }
}

DataSlot::Level ReadLevel(const Json& json)
{
    DataSlot::Level level;
    ReadInt32(json, "id", level.id);
    ReadInt32(json, "stars", level.stars);
    ReadInt32(json, "highscore", level.highscore);
    ReadInt32(json, "maxCombo", level.maxCombo);
    ReadBool(json, "isPerfect", level.isPerfect);
    return level;
}

DataSlot ReadSlot(const Json& json)
{
    DataSlot slot;
    ReadEnum(json, "difficulty", slot.difficulty);
    // Each world is completed with its levels before it is moved into the slot, so the order of
    // the text is kept at both depths.
    ReadList(json, "worlds", [&](const Json& worldJson) {
        DataSlot::World world;
        ReadInt32(worldJson, "id", world.id);
        ReadList(worldJson, "levels", [&](const Json& levelJson) { world.levels.push_back(ReadLevel(levelJson)); });
        slot.worlds.push_back(std::move(world));
    });
    return slot;
}

// Expects a newly constructed record: the lists are appended to, so filling a used one would
// double its upgrades and slots. Repeated entries in the text are all kept, and the lookups by
// type or difficulty then find the first.
void ReadRecord(const Json& json, SaveData& record)
{
    if (!json.is_object()) {
        throw RecordError("the record must be a JSON object");
    }
    ReadInt64(json, "saveTimeTicks", record.saveTimeTicks);
    ReadInt64(json, "totalPlayingTimeTicks", record.totalPlayingTimeTicks);
    ReadInt32(json, "coins", record.coins);
    ReadInt32(json, "totalCoinsGainedPlaying", record.totalCoinsGainedPlaying);
    ReadInt32(json, "totalCoinsSpent", record.totalCoinsSpent);
    ReadInt32(json, "totalLevelsCleared", record.totalLevelsCleared);
    ReadInt64(json, "totalBricksDestroyed", record.totalBricksDestroyed);
    ReadInt32(json, "maxCombo", record.maxCombo);
    ReadList(json, "purchasedUpgrades", [&](const Json& item) {
        PurchasedUpgrade upgrade;
        ReadEnum(item, "type", upgrade.type);
        ReadInt32(item, "level", upgrade.level);
        record.purchasedUpgrades.push_back(upgrade);
    });
    ReadList(json, "dataSlots", [&](const Json& item) { record.dataSlots.push_back(ReadSlot(item)); });
    // A single nested object, so ReadList does not fit. Without the key the prompt's state stays
    // that of a new record.
    if (const Json* rate = JsonMembers::Find(json, "rateData")) {
        if (!rate->is_object()) {
            throw RecordError("'rateData' must be an object");
        }
        ReadInt64(*rate, "lastShownTimeTicks", record.rateData.lastShownTimeTicks);
        ReadInt32(*rate, "timesClosed", record.rateData.timesClosed);
        ReadInt32(*rate, "timesAskLater", record.rateData.timesAskLater);
        ReadEnum(*rate, "status", record.rateData.status);
    }
}

} // namespace

// FromJson builds its record through this constructor too, so the hours between the file's last
// save and the moment it is read do not enter the play time.
SaveData::SaveData() : m_unsavedSessionTime(ProgressLinks::Now()) {}

// Reports failure in the result, not by exception: on an error the record stays empty, and error
// and message say why. JsonFormat means the text did not parse; Other means it parsed but its
// content was refused.
SaveData::ParseResult SaveData::FromJson(std::string_view json)
{
    ParseResult result;
    try {
        std::string syntax;
        const std::optional<Json> parsed = JsonDocument::Parse(json, &syntax);
        if (!parsed) {
            result.error = ParseError::JsonFormat;
            result.message = syntax;
            return result;
        }
        // Filled as a local and moved out only once complete, so a throw halfway leaves
        // result.record empty.
        SaveData record;
        ReadRecord(*parsed, record);
        result.record = std::move(record);
    } catch (const Json::parse_error& error) {
        // This handler has to stand before the general one, which would otherwise catch parse
        // errors as well and report them as Other.
        result.error = ParseError::JsonFormat;
        result.message = error.what();
    } catch (const std::exception& error) {
        // A RecordError ends here, for example when "coins" holds a string in otherwise
        // well-formed JSON.
        result.error = ParseError::Other;
        result.message = error.what();
    }
    return result;
}

// Uses the ordered JSON type because the plain one sorts its keys. The key names must match those
// in ReadRecord exactly: a key that differs is simply not found on reading, and the field falls
// back to its default without an error.
std::string SaveData::ToJson() const
{
    // Made an array explicitly, so that an empty list is written as [] and not as null, which
    // ReadList would refuse. The same holds for the slots, worlds and levels below.
    OrderedJson upgrades = OrderedJson::array();
    for (const PurchasedUpgrade& upgrade : purchasedUpgrades) {
        upgrades.push_back(OrderedJson{{"type", static_cast<int>(upgrade.type)}, {"level", upgrade.level}});
    }
    OrderedJson slots = OrderedJson::array();
    for (const DataSlot& slot : dataSlots) {
        OrderedJson worldsJson = OrderedJson::array();
        for (const DataSlot::World& world : slot.worlds) {
            OrderedJson levelsJson = OrderedJson::array();
            for (const DataSlot::Level& level : world.levels) {
                levelsJson.push_back(OrderedJson{{"id", level.id},
                                                 {"stars", level.stars},
                                                 {"highscore", level.highscore},
                                                 {"maxCombo", level.maxCombo},
                                                 {"isPerfect", level.isPerfect}});
            }
            worldsJson.push_back(OrderedJson{{"id", world.id}, {"levels", std::move(levelsJson)}});
        }
        slots.push_back(OrderedJson{{"difficulty", static_cast<int>(slot.difficulty)}, {"worlds", std::move(worldsJson)}});
    }
    const OrderedJson record{
        {"saveTimeTicks", saveTimeTicks},
        {"totalPlayingTimeTicks", totalPlayingTimeTicks},
        {"coins", coins},
        {"totalCoinsGainedPlaying", totalCoinsGainedPlaying},
        {"totalCoinsSpent", totalCoinsSpent},
        {"totalLevelsCleared", totalLevelsCleared},
        {"totalBricksDestroyed", totalBricksDestroyed},
        {"maxCombo", maxCombo},
        {"purchasedUpgrades", std::move(upgrades)},
        {"dataSlots", std::move(slots)},
        {"rateData", OrderedJson{{"lastShownTimeTicks", rateData.lastShownTimeTicks},
                                 {"timesClosed", rateData.timesClosed},
                                 {"timesAskLater", rateData.timesAskLater},
                                 {"status", static_cast<int>(rateData.status)}}},
    };
    // The record holds no strings, so dump() never meets invalid UTF-8 (its one way to fail).
    return record.dump();
}

void SaveData::AddCoins(int amount, CoinsSource source)
{
    if (amount < 0) {
        Log::Warning("[AddCoins] Invalid amount: " + std::to_string(amount));
        return;
    }
    // The balance grows before the source is looked at, so coins from an unknown source are still
    // paid out and only the gained total leaves them out. At 2147483600 coins, adding 100 stops at
    // 2147483647.
    coins = Saturating::Add(coins, amount);
    if (source == CoinsSource::LevelCleared) {
        totalCoinsGainedPlaying = Saturating::Add(totalCoinsGainedPlaying, amount);
    } else {
        Log::Warning("[AddCoins] Unknown coin source");
    }
}

// Refusing a price of 0 or less also keeps a negative price from adding coins. A balance that is
// too low is an ordinary outcome: it returns false without a log entry and changes nothing.
bool SaveData::SpendCoins(int price)
{
    if (price <= 0) {
        Log::Warning("[SpendCoins] Invalid price: " + std::to_string(price));
        return false;
    }
    if (coins < price) {
        return false;
    }
    // Plain subtraction is enough here, because the price is at least 1 and no more than the
    // balance. With 50 coins and a price of 50 the balance ends at 0.
    coins -= price;
    totalCoinsSpent = Saturating::Add(totalCoinsSpent, price);
    return true;
}

int SaveData::GetTotalCoinsGained(CoinsSource source) const
{
    if (source == CoinsSource::LevelCleared) {
        return totalCoinsGainedPlaying;
    }
    Log::Warning("[AddCoins] Unknown coin source");
    return 0;
}

void SaveData::OnLevelCleared(std::int64_t bricksDestroyed, int levelMaxCombo)
{
    totalLevelsCleared = Saturating::Add(totalLevelsCleared, 1);
    totalBricksDestroyed = Saturating::Add(totalBricksDestroyed, bricksDestroyed);
    maxCombo = std::max(maxCombo, levelMaxCombo);
}

// The clock is read once, so the save time and the end of the counted span are the same instant.
// Moving the mark to now keeps the next save from adding this span again: with a total of 600, a
// mark of 1000 and now 1300, the total becomes 900, and a second call at 1300 adds 0.
void SaveData::PreSave()
{
    const std::int64_t now = ProgressLinks::Now();
    saveTimeTicks = now;
    totalPlayingTimeTicks = Saturating::Add(totalPlayingTimeTicks, Saturating::Subtract(now, m_unsavedSessionTime));
    m_unsavedSessionTime = now;
}

// Computes the same sum as PreSave but leaves the mark and the stored total alone, so it can be
// called at any time without affecting the next save.
std::int64_t SaveData::GetTotalPlayingTime() const
{
    return Saturating::Add(totalPlayingTimeTicks, Saturating::Subtract(ProgressLinks::Now(), m_unsavedSessionTime));
}

PurchasedUpgrade* SaveData::GetPurchasedUpgrade(UpgradeTypes type, bool createIfNotExists)
{
    for (PurchasedUpgrade& upgrade : purchasedUpgrades) {
        if (upgrade.type == type) {
            return &upgrade;
        }
    }
    if (!createIfNotExists) {
        return nullptr;
    }
    // A new entry starts at level 0, which IsUpgradePurchased does not count as bought; the caller
    // raises the level through the returned pointer.
    purchasedUpgrades.push_back(PurchasedUpgrade{type, 0});
    return &purchasedUpgrades.back();
}

int SaveData::GetPurchasedUpgradeLevel(UpgradeTypes type) const
{
    // The cast lets the const method share the search. Passing false is what keeps it honest: the
    // list is then searched but not appended to.
    const PurchasedUpgrade* upgrade = const_cast<SaveData*>(this)->GetPurchasedUpgrade(type, false);
    return upgrade ? upgrade->level : 0;
}

bool SaveData::IsUpgradePurchased(UpgradeTypes type) const { return GetPurchasedUpgradeLevel(type) > 0; }

// Asks the settings on each call. A reference kept from an earlier call still points at the
// earlier difficulty's slot after the setting changes.
DataSlot& SaveData::GetDataSlot() { return GetDataSlot(SettingsManager::instance()->difficulty()); }

DataSlot& SaveData::GetDataSlot(DataSlot::Difficulty difficulty)
{
    for (DataSlot& slot : dataSlots) {
        if (slot.difficulty == difficulty) {
            return slot;
        }
    }
    DataSlot slot;
    slot.difficulty = difficulty;
    dataSlots.push_back(std::move(slot));
    // Woken after it has been placed in the list, the same state in which OnAwake finds the slots
    // read from a file.
    dataSlots.back().OnAwake();
    return dataSlots.back();
}

void SaveData::OnAwake()
{
    for (DataSlot& slot : dataSlots) {
        slot.OnAwake();
    }
}

// Adds up the slots that exist; a difficulty without a slot contributes nothing, and none is made
// for it.
int SaveData::GetStarsAcquiredAll(bool perfectOnly) const
{
    int stars = 0;
    for (const DataSlot& slot : dataSlots) {
        stars = Saturating::Add(stars, slot.GetStarsAcquired(perfectOnly));
    }
    return stars;
}

// Cannot be const, since GetDataSlot may append a slot. The loop relies on the difficulties being
// numbered from 0 without gaps.
bool SaveData::AreAllStarsAcquired(bool perfectOnly)
{
    for (int difficulty = 0; difficulty < SettingsManager::DifficultySize; ++difficulty) {
        if (!GetDataSlot(static_cast<DataSlot::Difficulty>(difficulty)).AreAllStarsAcquired(perfectOnly)) {
            return false;
        }
    }
    return true;
}

// Summed in 64 bits and saturating, so many large scores cannot turn the total negative.
std::int64_t SaveData::GetTotalHighscoreAll() const
{
    std::int64_t total = 0;
    for (const DataSlot& slot : dataSlots) {
        total = Saturating::Add(total, slot.GetTotalHighscore());
    }
    return total;
}

} // namespace kelvane
