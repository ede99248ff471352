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

} // namespace kelvane
