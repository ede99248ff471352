#include <gtest/gtest.h>

#include "foundation/TextTable.h"
#include "platform/objects/Log.h"
#include "platform/objects/Runtime.h"
#include "progress/Upgrades.h"

namespace kelvane {
namespace {

// The shipped upgrades file as the game reads it: every kind, in order, each in a tab with a colour,
// exactly the kinds with a named unit having a base value, and a price for every level.
TEST(ShippedUpgrades, EveryKindIsConfiguredInOrderWithPricesAndCaptions)
{
    LogCapture log;
    Runtime::Options options;
    options.resourceDir = KELVANE_DATA_DIR;
    Runtime run(options);
    Upgrades& upgrades = Upgrades::Current();
    upgrades.CheckConfigurationIntegrity(static_cast<int>(TextTable::List("UpgradesMenu.UpgradeUnitNames").size()));
    for (const UpgradeConfiguration& configuration : upgrades.configurations()) {
        const std::string name = UpgradeTypeName(configuration.type);
        for (int level = 0; level < configuration.GetMaximumUpgradeLevel(); ++level) {
            EXPECT_GT(configuration.GetPrice(level), 0) << name << " level " << level + 1;
        }
        if (configuration.HasCustomUnit()) {
            EXPECT_GT(configuration.GetCustomUnitBase(), 0.0f) << name;
            EXPECT_FALSE(configuration.GetCustomUnit().empty()) << name;
        }
        EXPECT_FALSE(configuration.GetName().GetString().empty()) << name;
        EXPECT_FALSE(configuration.icon.empty()) << name;
    }
    EXPECT_TRUE(log.Lines().empty()) << log.Texts().front();
}

} // namespace
} // namespace kelvane
