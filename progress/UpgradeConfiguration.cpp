/*
 * Works out the price, the level limits and the shown value of one upgrade kind from its
 * configuration and a level passed in. The effect values take their step sizes and formulas from
 * Upgrades' static functions, the ones its live-level getters also use, so there is no second copy
 * to keep in step. Whether the unit is a named one decides between percentages and real amounts.
 */
#include "progress/UpgradeConfiguration.h"

#include "foundation/TextTable.h"
#include "platform/objects/Log.h"
#include "progress/Upgrades.h"

namespace kelvane {

int UpgradeConfiguration::GetMaximumUpgradeLevel() const
{
    // A one-time purchase has a single level, whatever its type, so this test comes before the
    // type's own limit.
    if (upgradePriceX <= 0) {
        return 1;
    }
    return type == UpgradeTypes::CoinMagnet ? MAXIMUM_UPGRADE_LEVEL_COINMAGNET : MAXIMUM_UPGRADE_LEVEL_DEFAULT;
}

int UpgradeConfiguration::GetPrice(int upgradeId) const
{
    // With a base price of 50 and an upgradePriceX of 100, the levels cost 50, 200, 300 and so on.
    if (upgradeId == 0 && basePrice > 0) {
        return basePrice;
    }
    return upgradePriceX * (upgradeId + 1);
}

int UpgradeConfiguration::ClampLevel(int storedLevel) const
{
    const int maximum = GetMaximumUpgradeLevel();
    if (storedLevel > maximum) {
        Log::Error("UpgradeConfiguration.GetCurrentUpgradeLevel()] savedData returns " + std::to_string(storedLevel) +
                   " purchased levels when maximum level is " + std::to_string(maximum));
        return maximum;
    }
    if (storedLevel < 0) {
        Log::Error("UpgradeConfiguration.GetCurrentUpgradeLevel()] savedData returns " + std::to_string(storedLevel) +
                   " purchased levels when minimum level is 0");
        return 0;
    }
    return storedLevel;
}

MultilanguageString UpgradeConfiguration::GetName() const
{
    return TextTable::Text("UpgradeConfiguration.names", static_cast<int>(type));
}

MultilanguageString UpgradeConfiguration::GetDescription() const
{
    return TextTable::Text("UpgradeConfiguration.descriptions", static_cast<int>(type));
}

bool UpgradeConfiguration::HasCustomUnit() const
{
    return unit == UpgradeUnits::Seconds || unit == UpgradeUnits::Ammo || unit == UpgradeUnits::Catches;
}

std::string UpgradeConfiguration::GetCustomUnit() const
{
    if (!HasCustomUnit()) {
        return {};
    }
    return TextTable::Text("UpgradesMenu.UpgradeUnitNames", static_cast<int>(unit)).GetString();
}

// A named unit on any other type ends in the logged 0, which makes its shown value and increment 0
// as well.
float UpgradeConfiguration::GetCustomUnitBase() const
{
    switch (type) {
    case UpgradeTypes::FireballDuration: return 15.0f;
    case UpgradeTypes::EnergyballDuration: return 7.5f;
    case UpgradeTypes::MagneticPaddleDuration: return 15.0f;
    case UpgradeTypes::LaserAmmo: return 50.0f;
    default: break;
    }
    Log::Error("[GetCustomIncrementPerUpgrade] Unhandled upgrade type");
    return 0.0f;
}

float UpgradeConfiguration::GetIncrementPerUpgradeValue() const
{
    if (!HasCustomUnit()) {
        return static_cast<float>(Upgrades::GetIncrementPerUpgradePercent(type));
    }
    // Fireball: 15 s times 0.2 adds 3 s per level.
    return GetCustomUnitBase() * Upgrades::GetIncrementPerUpgradeMultilpier(type);
}

float UpgradeConfiguration::GetCurrentEffectValue(int level) const
{
    if (!HasCustomUnit()) {
        return static_cast<float>(GetPercentUnitBase() + Upgrades::GetIncrementPerUpgradePercent(type) * level);
    }
    // Laser ammunition at level 3: 50 * (1 + 3 * 0.2) = 80 shots.
    const float value = Upgrades::ValueWithUpgrades(GetCustomUnitBase(), type, level);
    return IsUnitInteger() ? static_cast<float>(Upgrades::RoundHalfToEven(value)) : value;
}

} // namespace kelvane
