#pragma once
#include "progress/UpgradeTypes.h"

namespace kelvane {

// One upgrade kind the player has bought at least once, and how far.
struct PurchasedUpgrade {
    UpgradeTypes type = UpgradeTypes::PowerUpsDropRate;
    int level = 0; // levels bought; 0 means not bought
};

} // namespace kelvane
