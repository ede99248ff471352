#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "progress/DataSlot.h"
#include "progress/PurchasedUpgrade.h"
#include "progress/RateData.h"

namespace kelvane {

// The player's whole persistent progress: coins and coin totals, play time, bought upgrades, the level
// results of each difficulty and the rate prompt's state. The data manager owns the live record, writes
// it to the save file and hands its JSON to the cloud; a second record can exist briefly as the
// candidate read from the cloud.
//
// Stored as one compact JSON object whose keys are the public fields, in their order here; nested
// records are objects, lists arrays, enumerations integers. Reading ignores unknown keys and keeps the
// defaults of a new record for missing ones.
class SaveData {
public:
    enum class CoinsSource : int { LevelCleared = 1 };

    // Why a text did not give a record.
    enum class ParseError : int { None = 0, JsonFormat = 1, Other = 2 };
    struct ParseResult;

    // Times are local date-times and spans in ticks of 100 ns (date-times since 0001-01-01).
    std::int64_t saveTimeTicks = 0;         // the last save
    std::int64_t totalPlayingTimeTicks = 0; // play time up to the last save
    int coins = 0;
    int totalCoinsGainedPlaying = 0;
    int totalCoinsSpent = 0;
    int totalLevelsCleared = 0; // every clear counts, replays included
    std::int64_t totalBricksDestroyed = 0;
    int maxCombo = 0;
    std::vector<PurchasedUpgrade> purchasedUpgrades; // one per kind, in order of first purchase
    std::vector<DataSlot> dataSlots;                 // at most one per difficulty, in order of creation
    RateData rateData;

    // A new record; its unsaved play time starts now.
    SaveData();

    // The record of a JSON text. Not run through OnAwake: the caller does that once the record is placed.
    static ParseResult FromJson(std::string_view json);
    // Compact JSON, keys in order.
    std::string ToJson() const;

    int GetCoins() const { return coins; }
    // A negative amount is refused (logged). Coins from a cleared level also count as gained.
    void AddCoins(int amount, CoinsSource source);
    // Takes the price when the balance allows; a price of 0 or less is refused (logged).
    bool SpendCoins(int price);
    bool HasEnoughCoins(int price) const { return coins >= price; }
    int GetTotalCoinsGained() const { return totalCoinsGainedPlaying; }
    int GetTotalCoinsGained(CoinsSource source) const;
    // After every cleared level: the clear, its bricks and the best combo.
    void OnLevelCleared(std::int64_t bricksDestroyed, int levelMaxCombo);

    // Right before every save: the save time, and the play time since the last save folded in.
    void PreSave();
    std::int64_t GetSaveTime() const { return saveTimeTicks; }
    // The stored play time plus the time since the last save (or since the record was made or read).
    std::int64_t GetTotalPlayingTime() const;

    // The entry of an upgrade kind: appended at level 0 when missing and asked to, else null. Pointers
    // stay valid until the next entry is appended.
    PurchasedUpgrade* GetPurchasedUpgrade(UpgradeTypes type, bool createIfNotExists);
    int GetPurchasedUpgradeLevel(UpgradeTypes type) const;
    bool IsUpgradePurchased(UpgradeTypes type) const;

    // The slot of the current difficulty setting.
    DataSlot& GetDataSlot();
    // The slot of a difficulty, made (and woken) on first use. References stay valid until the next
    // slot is made.
    DataSlot& GetDataSlot(DataSlot::Difficulty difficulty);
    // After creating or reading the record: wakes every slot.
    void OnAwake();

    int GetStarsAcquiredAll(bool perfectOnly) const;
    // Every difficulty in turn has all stars; stops at the first that has not (making missing slots).
    bool AreAllStarsAcquired(bool perfectOnly);
    std::int64_t GetTotalHighscoreAll() const;

    // The rate prompt may be shown now, given this record's progress.
    bool CanAskUserToRateUs() const { return rateData.CanAskUserToRateUs(dataSlots); }
    bool IsRateRequiredLevelCleared() const { return RateData::IsRequiredLevelCleared(dataSlots); }


private:
    std::int64_t m_unsavedSessionTime; // not stored: from when play time is not yet in the total
};

struct SaveData::ParseResult {
    std::optional<SaveData> record;
    ParseError error = ParseError::None;
    std::string message; // the parser's description of the fault
};

} // namespace kelvane
