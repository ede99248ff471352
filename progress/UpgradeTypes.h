#pragma once

namespace kelvane {

// The kinds of permanent upgrade coins buy; stored in the save record as the integer.
enum class UpgradeTypes : int {
    PowerUpsDropRate = 0,
    CoinsDropRate = 1,
    FireballDuration = 2,
    EnergyballDuration = 3,
    MagneticPaddleDuration = 4,
    ExpandPaddleBoost = 5,
    LaserAmmo = 6,
    LaserFireRate = 7,
    CoinMagnet = 8,
    ExtraLife = 9,
};
inline constexpr int UpgradeTypesSize = 10;
inline constexpr int UPGRADE_TYPES_MAX_INDEX = UpgradeTypesSize - 1;

// What an upgrade's value counts; the named units (Seconds, Ammo, Catches) have their own caption.
enum class UpgradeUnits : int { None = 0, Percent = 1, Seconds = 2, Ammo = 3, Catches = 4 };
inline constexpr int UpgradeUnitsSize = 5;
inline constexpr int UPGRADE_UNITS_MAX_INDEX = UpgradeUnitsSize - 1;

// The upgrades menu's tabs.
enum class UpgradeCategories : int { Luck = 0, PowerUps = 1, Skills = 2 };
inline constexpr int UPGRADE_CATEGORIES_SIZE = 3;

// "PowerUpsDropRate", ...; a value outside the list gives its number.
const char* UpgradeTypeName(UpgradeTypes type);

} // namespace kelvane
