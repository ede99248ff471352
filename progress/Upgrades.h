#pragma once
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "progress/UpgradeConfiguration.h"

namespace kelvane {

class SaveData;

// The upgrade economy of a run: the ten kinds' configurations (data/upgrades.json, read on first use),
// the level of each kind in the live record, the formulas by which a level changes a gameplay value,
// and the one purchase the upgrades menu makes.
//
//   Upgrades::GetValueWithUpgrades(15.0f, UpgradeTypes::FireballDuration)   // 15 s, 18 s at level 1
//   Upgrades::Current().Purchase(UpgradeTypes::LaserAmmo)
//
// A stored level is always read into [0, maximum] (an edited or cloud record can hold anything), so no
// formula sees a negative fraction or one past the full effect.
class Upgrades {
public:
    static constexpr const char* RESOURCE = "upgrades.json";

    enum class PurchaseResult : int {
        Purchased = 0,
        NotConfigured = 1,
        MaxedOut = 2,
        InvalidPrice = 3,
        NotEnoughCoins = 4,
    };

    // The run's upgrades, read from the data folder on first use.
    static Upgrades& Current();

    // Reads the configurations from JSON text (`source` names the file for the log); faults are logged
    // and what can be read is kept. False when the text is not a configuration file at all.
    bool Load(const std::string& json, const std::string& source);
    // Checks the shape the game relies on: as many unit captions as units, one configuration per kind,
    // entry i describing kind i. Each fault is logged as an error.
    void CheckConfigurationIntegrity(int unitNamesSize) const;

    const std::vector<UpgradeConfiguration>& configurations() const { return m_configurations; }
    // The configuration of a kind, or null when the file has none for it.
    const UpgradeConfiguration* GetConfiguration(UpgradeTypes type) const;

    // ---- levels of the live record ----
    // The kind's level in `record`, read into [0, maximum] (logged when outside).
    int GetCurrentUpgradeLevel(UpgradeTypes type, const SaveData& record) const;
    // The same in the data manager's live record; 0 while there is none.
    int GetCurrentUpgradeLevel(UpgradeTypes type) const;
    bool IsMaxedOut(UpgradeTypes type, const SaveData& record) const;
    int GetPriceForNextUpgrade(UpgradeTypes type, const SaveData& record) const;

    // ---- per-level multiplier ----
    static int GetIncrementPerUpgradePercent(UpgradeTypes type);
    static float GetIncrementPerUpgradeMultilpier(UpgradeTypes type);

    // ---- gameplay formulas, at a level ----
    static float ValueWithUpgrades(float value, UpgradeTypes type, int level);
    static float ValueWithUpgradesInverse(float value, UpgradeTypes type, int level);
    static float ValueWithUpgradesSkill(float value, UpgradeTypes type, int level);
    static float ValueWithUpgradesAreaSkill(float maxRadius, UpgradeTypes type, int level);
    // Nearest integer, halves to the even one (2.5 -> 2, 3.5 -> 4).
    static int RoundHalfToEven(float value);

    // ---- gameplay formulas at the live record's level ----
    static float GetValueWithUpgrades(float value, UpgradeTypes type);
    static int GetValueWithUpgradesInt(float value, UpgradeTypes type);
    static float GetValueWithUpgradesInverse(float value, UpgradeTypes type);
    static int GetValueWithUpgradesInverseInt(float value, UpgradeTypes type);
    static float GetValueWithUpgrades_Skill(float value, UpgradeTypes type);
    static float GetValueWithUpgrades_AreaSkill(float maxRadius, UpgradeTypes type);

    // ---- the purchase ----
    // Buys the next level of a kind in the live record and saves it through the data manager.
    PurchaseResult Purchase(UpgradeTypes type) const;
    // The same on a given record, with its save: coins spent, level raised (the entry made at 0 first),
    // `save` called once, then the achievements unlocked through the scene's game-services manager (the
    // first upgrade always, the maximum one when the kind reaches its top). Refused purchases change and
    // save nothing.
    PurchaseResult Purchase(UpgradeTypes type, SaveData& record, const std::function<void()>& save) const;

private:
    std::vector<UpgradeConfiguration> m_configurations;
    bool m_loadAttempted = false;
};

} // namespace kelvane
