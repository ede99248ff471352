#pragma once
#include <string>

#include <glm/vec4.hpp>

#include "foundation/MultilanguageString.h"
#include "progress/UpgradeTypes.h"

namespace kelvane {

// One upgrade kind as the shop sells it: its price, how far it goes, what unit its value is shown in
// and which tab holds it. Read from data/upgrades.json (one entry per kind, in kind order); the texts
// are the "UpgradeConfiguration.names" and ".descriptions" of texts.json, by kind.
//
// Everything here is a plain rule of the configuration and a level; the level of the live record, the
// formulas that gameplay reads and the purchase are Upgrades'.
class UpgradeConfiguration {
public:
    static constexpr int MAXIMUM_UPGRADE_LEVEL_DEFAULT = 10;
    static constexpr int MAXIMUM_UPGRADE_LEVEL_COINMAGNET = 5;
    static constexpr int INCREMENT_PER_UPGRADE_PERCENT_DEFAULT = 20;
    static constexpr int INCREMENT_PER_UPGRADE_PERCENT_POWERUPSDROPRATE = 10;
    static constexpr int INCREMENT_PER_UPGRADE_PERCENT_COINMAGNET = 20;
    static constexpr glm::vec4 ICON_COLOR_ACTIVE{1.0f, 1.0f, 1.0f, 1.0f};
    static constexpr glm::vec4 ICON_COLOR_INACTIVE{0.5f, 0.5f, 0.5f, 1.0f};
    static constexpr glm::vec4 BACKGROUND_COLOR_NOT_PURCHASED{0.35f, 0.35f, 0.35f, 1.0f};
    static constexpr glm::vec4 GRADIENT_TOP_COLOR{1.0f, 1.0f, 1.0f, 1.0f};

    // ---- configuration ----
    int upgradePriceX = 0; // coins: level n costs n x this; 0 or less makes the kind a one-time purchase
    int basePrice = 0;     // coins: the first level's price when above 0
    std::string icon;      // texture name of the menu's icon
    UpgradeUnits unit = UpgradeUnits::None;
    UpgradeCategories category = UpgradeCategories::Luck;
    UpgradeTypes type = UpgradeTypes::PowerUpsDropRate;
    glm::vec4 categoryColor{1.0f}; // the tab's colour, from the category configurations

    // ---- levels and prices ----
    int GetMaximumUpgradeLevel() const;
    bool IsUpgradeable() const { return upgradePriceX > 0; }
    // Coins for buying level `upgradeId` + 1.
    int GetPrice(int upgradeId) const;
    // A stored level read into [0, maximum]; a level outside it is logged each time it is read.
    int ClampLevel(int storedLevel) const;

    // ---- what the menu shows ----
    MultilanguageString GetName() const;
    MultilanguageString GetDescription() const;
    glm::vec4 GetColor() const { return categoryColor; }
    glm::vec4 GetBackgroundColor(int level) const { return level == 0 ? BACKGROUND_COLOR_NOT_PURCHASED : categoryColor; }
    glm::vec4 GetIconColor(int level) const { return level == 0 ? ICON_COLOR_INACTIVE : ICON_COLOR_ACTIVE; }
    bool IsUnitInteger() const { return unit == UpgradeUnits::Ammo; }
    bool HasCustomUnit() const;
    // The unit's caption ("SECONDS", ...); empty without one.
    std::string GetCustomUnit() const;
    // Percent shown at level 0: 0 for skills, 100 for the rest.
    int GetPercentUnitBase() const { return category == UpgradeCategories::Skills ? 0 : 100; }
    // The base value of a kind with a named unit (15 s of fireball, 50 shots, ...); 0, logged, otherwise.
    float GetCustomUnitBase() const;
    // What one level adds: percent points without a named unit, else the unit's amount.
    float GetIncrementPerUpgradeValue() const;
    // The value at `level`: percent without a named unit (160 for coin drop rate at level 3), else in the
    // unit (rounded half to even for ammunition).
    float GetCurrentEffectValue(int level) const;
};

} // namespace kelvane
