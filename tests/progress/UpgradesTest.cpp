/*
 * Exercises the rules of the upgrade shop: prices, level limits, effect formulas, purchases, menu
 * figures and the check of a loaded list. The fixture loads ten kinds with easy prices and holds a
 * SaveData record, a save counter and a recording game service. Buy runs a purchase on that
 * record, after which a test reads the coins, levels, saves and achievements. Several outcomes are
 * also checked in the captured log, which gathers lines until it is cleared, so the order of calls
 * and checks matters.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "RunFixture.h"
#include "platform/services/recording/RecordingGameServices.h"
#include "progress/GPGManager.h"
#include "progress/GameIds.h"
#include "progress/SaveData.h"
#include "progress/Upgrades.h"

namespace kelvane::test {
namespace {

// Ten kinds in order, as the shipped file has them, with easy prices: a step of 100 and a first price
// of 40 for the two luck kinds, a one-time extra life for 500.
constexpr const char* CONFIGURATIONS = R"({
  "categories": [ { "category": 0, "color": "#00FF00" }, { "category": 1, "color": "#0000FF" },
                  { "category": 2, "color": "#FF0000" } ],
  "configurations": [
    { "type": 0, "upgradePriceX": 100, "basePrice": 40, "unit": 1, "category": 0 },
    { "type": 1, "upgradePriceX": 100, "basePrice": 40, "unit": 1, "category": 0 },
    { "type": 2, "upgradePriceX": 100, "unit": 2, "category": 1 },
    { "type": 3, "upgradePriceX": 100, "unit": 2, "category": 1 },
    { "type": 4, "upgradePriceX": 100, "unit": 4, "category": 1 },
    { "type": 5, "upgradePriceX": 100, "unit": 1, "category": 1 },
    { "type": 6, "upgradePriceX": 100, "unit": 3, "category": 1 },
    { "type": 7, "upgradePriceX": 100, "unit": 1, "category": 1 },
    { "type": 8, "upgradePriceX": 100, "unit": 1, "category": 2 },
    { "type": 9, "upgradePriceX": 0, "basePrice": 500, "unit": 0, "category": 2 }
  ]
})";

// Each test gets a new fixture and so a new record, counter and service; only a loop over several
// purchases has to reset them by hand.
class UpgradesTest : public RunFixture {
protected:
    // ShippedData is static because it is called while the base class is being built, before the
    // members below exist.
    UpgradesTest() : RunFixture(ShippedData())
    {
        EXPECT_TRUE(upgrades.Load(CONFIGURATIONS, "test"));
        // Ownership goes to the run with the unique pointer. The fixture keeps a plain pointer to
        // set the sign-in state and to read what was unlocked.
        services = &run->services().Install(std::make_unique<RecordingGameServices>(run->services().results()));
        services->signedIn = true;
    }

    // The game's texts (unit captions) and game-services identifiers; nothing else is read from the folder.
    static Runtime::Options ShippedData()
    {
        Runtime::Options options;
        options.resourceDir = KELVANE_DATA_DIR;
        return options;
    }
    Upgrades::PurchaseResult Buy(UpgradeTypes type)
    {
        // The callback only counts, so a purchase that saves twice or not at all shows up.
        return upgrades.Purchase(type, record, [this] { ++saves; });
    }
    // Passing true asks for an entry even when the record has none, since the result is used at
    // once. The level is written as given, which lets tests store values out of range.
    void SetLevel(UpgradeTypes type, int level) { record.GetPurchasedUpgrade(type, true)->level = level; }

    Upgrades upgrades;
    SaveData record;
    int saves = 0;
    RecordingGameServices* services = nullptr; // signed in: what the purchases unlock reaches it
};

TEST_F(UpgradesTest, PricesStartAtTheFirstPriceThenFollowTheStep)
{
    struct Case {
        int upgradePriceX;
        int basePrice;
        std::vector<int> prices; // of levels 1, 2, 3
        int maximum;
        bool upgradeable;
    };
    // A first price replaces the price of level 1 only; later prices are step times level, so a
    // step of 100 and a first price of 40 give 40, 200, 300. A step of 0 or less makes a one-time
    // purchase with a maximum of 1, and the formula then simply runs on: 0 for a step of 0, or -6
    // and -9 for a step of -3.
    for (const Case& c : {Case{100, 40, {40, 200, 300}, 10, true}, Case{100, 0, {100, 200, 300}, 10, true},
                          Case{0, 500, {500, 0, 0}, 1, false}, Case{-3, 0, {-3, -6, -9}, 1, false}}) {
        UpgradeConfiguration configuration;
        configuration.upgradePriceX = c.upgradePriceX;
        configuration.basePrice = c.basePrice;
        for (int level = 0; level < 3; ++level) {
            // GetPrice takes the level already reached, so 0 asks for the price of level 1.
            EXPECT_EQ(configuration.GetPrice(level), c.prices[static_cast<std::size_t>(level)])
                << "X=" << c.upgradePriceX << " B=" << c.basePrice << " level " << level + 1;
        }
        EXPECT_EQ(configuration.GetMaximumUpgradeLevel(), c.maximum) << "X=" << c.upgradePriceX;
        EXPECT_EQ(configuration.IsUpgradeable(), c.upgradeable) << "X=" << c.upgradePriceX;
    }
    // The limit of 5 comes from the type: the positive step alone would allow 10.
    UpgradeConfiguration magnet;
    magnet.type = UpgradeTypes::CoinMagnet;
    magnet.upgradePriceX = 1;
    EXPECT_EQ(magnet.GetMaximumUpgradeLevel(), 5);
}

TEST_F(UpgradesTest, FormulasAtNoLevelOneLevelAndTheMaximum)
{
    using Formula = float (*)(float, UpgradeTypes, int);
    struct Case {
        const char* what;
        Formula formula;
        float value;
        UpgradeTypes type;
        std::vector<int> levels;
        std::vector<float> expected;
    };
    // The power-up drop rate gains a tenth of its base per level, the other kinds here a fifth: 25
    // coins become 25 * 1.2 = 30 at level 1 and 25 * 3 = 75 at level 10. The inverse form divides
    // by that factor, so an interval shrinks. The skill form starts from nothing, 10 * 0.2 *
    // level. The area form takes the square root of that share, 4.5 * sqrt(0.2) = 2.0125 at level
    // 1, so the area rather than the radius grows evenly.
    const Case cases[] = {
        {"drop rate", Upgrades::ValueWithUpgrades, 2.0f, UpgradeTypes::PowerUpsDropRate, {0, 1, 10}, {2.0f, 2.2f, 4.0f}},
        {"coins", Upgrades::ValueWithUpgrades, 25.0f, UpgradeTypes::CoinsDropRate, {0, 1, 10}, {25.0f, 30.0f, 75.0f}},
        {"fireball", Upgrades::ValueWithUpgrades, 15.0f, UpgradeTypes::FireballDuration, {0, 1, 10}, {15.0f, 18.0f, 45.0f}},
        {"energy ball", Upgrades::ValueWithUpgrades, 7.5f, UpgradeTypes::EnergyballDuration, {0, 1, 10}, {7.5f, 9.0f, 22.5f}},
        {"paddle width", Upgrades::ValueWithUpgrades, 0.67f, UpgradeTypes::ExpandPaddleBoost, {0, 10}, {0.67f, 2.01f}},
        {"fire interval", Upgrades::ValueWithUpgradesInverse, 0.25f, UpgradeTypes::LaserFireRate, {0, 1, 10},
         {0.25f, 0.25f / 1.2f, 0.25f / 3.0f}},
        {"skill", Upgrades::ValueWithUpgradesSkill, 10.0f, UpgradeTypes::CoinMagnet, {0, 1, 5}, {0.0f, 2.0f, 10.0f}},
        {"coin magnet", Upgrades::ValueWithUpgradesAreaSkill, 4.5f, UpgradeTypes::CoinMagnet, {0, 1, 5}, {0.0f, 2.0125f, 4.5f}},
    };
    for (const Case& c : cases) {
        for (std::size_t i = 0; i < c.levels.size(); ++i) {
            // The expected figures are rounded decimals, such as 2.0125 for 2.01246, so an exact
            // comparison would fail.
            EXPECT_NEAR(c.formula(c.value, c.type, c.levels[i]), c.expected[i], 1e-4f) << c.what << " at " << c.levels[i];
        }
    }
    // Integer values: ammunition and catches, and halves going to the even neighbour.
    for (auto [level, shots] : {std::pair{0, 50}, std::pair{1, 60}, std::pair{10, 150}}) {
        // A float product can land just below a whole number, and cutting it off could then turn
        // 60 shots into 59; rounding avoids that.
        EXPECT_EQ(Upgrades::RoundHalfToEven(Upgrades::ValueWithUpgrades(50.0f, UpgradeTypes::LaserAmmo, level)), shots);
    }
    for (auto [value, rounded] : {std::pair{2.5f, 2}, std::pair{3.5f, 4}, std::pair{-2.5f, -2}, std::pair{2.6f, 3}}) {
        EXPECT_EQ(Upgrades::RoundHalfToEven(value), rounded) << value;
    }
}

TEST_F(UpgradesTest, AStoredLevelOutsideItsRangeIsReadAtTheLimitAndLogged)
{
    SetLevel(UpgradeTypes::FireballDuration, 12);
    SetLevel(UpgradeTypes::CoinMagnet, -5);
    EXPECT_EQ(upgrades.GetCurrentUpgradeLevel(UpgradeTypes::FireballDuration, record), 10);
    EXPECT_EQ(upgrades.GetCurrentUpgradeLevel(UpgradeTypes::CoinMagnet, record), 0);
    // The log is compared before the reads further down, which meet levels out of range again and
    // would add lines of their own.
    EXPECT_EQ(log.Texts(), (std::vector<std::string>{
                               "UpgradeConfiguration.GetCurrentUpgradeLevel()] savedData returns 12 purchased levels "
                               "when maximum level is 10",
                               "UpgradeConfiguration.GetCurrentUpgradeLevel()] savedData returns -5 purchased levels "
                               "when minimum level is 0"}));
    // What the formulas then see has no NaN from the square root and no infinity from the division.
    const int magnetLevel = upgrades.GetCurrentUpgradeLevel(UpgradeTypes::CoinMagnet, record);
    // With the stored -5 the formula would take the square root of -5 * 0.2 = -1; the limited
    // level 0 gives exactly 0.
    EXPECT_EQ(Upgrades::ValueWithUpgradesAreaSkill(4.5f, UpgradeTypes::CoinMagnet, magnetLevel), 0.0f);
    // -5 is the level at which the divisor 1 + 0.2 * level comes to 0; read as level 0, it leaves
    // the divisor at 1.
    SetLevel(UpgradeTypes::LaserFireRate, -5);
    const int rateLevel = upgrades.GetCurrentUpgradeLevel(UpgradeTypes::LaserFireRate, record);
    EXPECT_TRUE(std::isfinite(Upgrades::ValueWithUpgradesInverse(0.25f, UpgradeTypes::LaserFireRate, rateLevel)));
}

TEST_F(UpgradesTest, APurchaseSpendsRaisesSavesOnceAndReportsTheAchievements)
{
    struct Case {
        const char* what;
        UpgradeTypes type;
        int coins;
        int levelBefore;
        Upgrades::PurchaseResult result;
        int coinsAfter;
        int levelAfter;
        int saves;
        std::vector<std::string> achievements;
        std::vector<std::string> log;
    };
    // The amounts sit on the edges. 99 coins are one short of the first ammunition price of 100.
    // 100 coins less the first price of 40 leave 60. Going from level 9 to 10 costs 10 * 100 =
    // 1000, which takes the last coin and brings both achievements. The extra life reaches its
    // maximum of 1 at once, yet reports only the first upgrade, because it is not upgradeable.
    const Case cases[] = {
        {"too few coins", UpgradeTypes::LaserAmmo, 99, 0, Upgrades::PurchaseResult::NotEnoughCoins, 99, 0, 0, {}, {}},
        {"maxed out", UpgradeTypes::LaserAmmo, 5000, 10, Upgrades::PurchaseResult::MaxedOut, 5000, 10, 0, {},
         {"[OnClickPurchaseButton] Trying to upgrade but is already maxed out!"}},
        {"first level", UpgradeTypes::CoinsDropRate, 100, 0, Upgrades::PurchaseResult::Purchased, 60, 1, 1,
         {"FirstUpgrade"}, {}},
        {"the last level", UpgradeTypes::LaserAmmo, 1000, 9, Upgrades::PurchaseResult::Purchased, 0, 10, 1,
         {"FirstUpgrade", "MaximumUpgrade"}, {}},
        {"one-time purchase", UpgradeTypes::ExtraLife, 500, 0, Upgrades::PurchaseResult::Purchased, 0, 1, 1,
         {"FirstUpgrade"}, {}},
    };
    for (const Case& c : cases) {
        record = SaveData();
        record.coins = c.coins;
        // At level 0 no entry is written, so the purchase itself has to create one in the fresh
        // record.
        if (c.levelBefore > 0) {
            SetLevel(c.type, c.levelBefore);
        }
        saves = 0;
        services->unlocked.clear();
        GPGManager::Run().unlockedAchievements.clear(); // each case as in a run of its own
        log.Clear();
        EXPECT_EQ(Buy(c.type), c.result) << c.what;
        EXPECT_EQ(record.coins, c.coinsAfter) << c.what;
        EXPECT_EQ(record.GetPurchasedUpgradeLevel(c.type), c.levelAfter) << c.what;
        EXPECT_EQ(saves, c.saves) << c.what;
        std::vector<std::string> expected;
        // The table holds short names because the identifiers are known only once the game's data
        // is loaded. Any name but FirstUpgrade stands for MaximumUpgrade.
        for (const std::string& name : c.achievements) {
            const GameIds::Achievements& ids = GameIds::Current().achievements;
            expected.push_back(name == "FirstUpgrade" ? ids.FirstUpgrade : ids.MaximumUpgrade);
        }
        EXPECT_EQ(services->unlocked, expected) << c.what;
        EXPECT_EQ(log.Texts(), c.log) << c.what;
    }
    // Refused purchases leave no entry behind.
    record = SaveData();
    Buy(UpgradeTypes::FireballDuration);
    EXPECT_TRUE(record.purchasedUpgrades.empty());
}

TEST_F(UpgradesTest, ACoinMagnetIsBoughtFiveTimesAndTheSixthIsRefused)
{
    // Far more than five levels cost, so the sixth purchase can fail only on the level limit and
    // not on coins.
    record.coins = 100000;
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(Buy(UpgradeTypes::CoinMagnet), Upgrades::PurchaseResult::Purchased) << i;
    }
    const int coins = record.coins;
    EXPECT_EQ(Buy(UpgradeTypes::CoinMagnet), Upgrades::PurchaseResult::MaxedOut);
    EXPECT_EQ(record.coins, coins);
    EXPECT_EQ(saves, 5);
}

TEST_F(UpgradesTest, TheMenuShowsPercentFromItsBaseAndNamedUnitsInTheirOwnAmount)
{
    struct Case {
        UpgradeTypes type;
        int level;
        float increment;
        float value;
    };
    // The value shown is base plus level times increment. Percent kinds count from 100, so coins
    // at level 3 show 100 + 3 * 20 = 160, but the magnet counts from 0 and shows 2 * 20 = 40.
    // Named units count from their own amount: the energy ball at level 2 shows 7.5 + 2 * 1.5 =
    // 10.5.
    for (const Case& c : {Case{UpgradeTypes::CoinsDropRate, 3, 20.0f, 160.0f}, Case{UpgradeTypes::CoinMagnet, 2, 20.0f, 40.0f},
                          Case{UpgradeTypes::PowerUpsDropRate, 1, 10.0f, 110.0f},
                          Case{UpgradeTypes::FireballDuration, 1, 3.0f, 18.0f},
                          Case{UpgradeTypes::EnergyballDuration, 2, 1.5f, 10.5f},
                          Case{UpgradeTypes::MagneticPaddleDuration, 10, 3.0f, 45.0f},
                          Case{UpgradeTypes::LaserAmmo, 1, 10.0f, 60.0f}}) {
        const UpgradeConfiguration* configuration = upgrades.GetConfiguration(c.type);
        // The pointer is used right below, so a missing kind has to end the test here.
        ASSERT_NE(configuration, nullptr);
        EXPECT_NEAR(configuration->GetIncrementPerUpgradeValue(), c.increment, 1e-4f) << UpgradeTypeName(c.type);
        EXPECT_NEAR(configuration->GetCurrentEffectValue(c.level), c.value, 1e-4f) << UpgradeTypeName(c.type);
    }
    EXPECT_EQ(upgrades.GetConfiguration(UpgradeTypes::LaserAmmo)->GetCustomUnit(), "AMMO");
    EXPECT_TRUE(log.Lines().empty());
    // The magnet is shown in percent and has no named unit, so asking for its base gives 0 and
    // logs a line. That is why the check for an empty log comes first.
    EXPECT_EQ(upgrades.GetConfiguration(UpgradeTypes::CoinMagnet)->GetCustomUnitBase(), 0.0f);
    EXPECT_EQ(log.Texts(), std::vector<std::string>{"[GetCustomIncrementPerUpgrade] Unhandled upgrade type"});
}

TEST_F(UpgradesTest, AShortOrDisorderedListIsReportedAndAMissingKindIsAbsent)
{
    Upgrades shortList;
    shortList.Load(R"({"categories": [{"category": 1, "color": "#0000FF"}],
                       "configurations": [{"type": 0, "category": 1}, {"type": 2, "category": 1}]})",
                   "short");
    log.Clear();
    // The argument is the number of unit names the caller has, here one short of 5. Position 0
    // holds the right kind and gives no line; position 1 holds kind 2 where kind 1 belongs.
    shortList.CheckConfigurationIntegrity(4);
    EXPECT_EQ(log.Texts(), (std::vector<std::string>{
                               "[UpgradesMenu.CheckConfigurationIntegrity] Size of UpgradeUnitNames array is 4 but should be 5",
                               "[UpgradesMenu.CheckConfigurationIntegrity] Size of configuration array is 2 but should be 10",
                               "[UpgradesMenu.CheckConfigurationIntegrity] configuration[1].type is FireballDuration but "
                               "should be CoinsDropRate"}));
    EXPECT_EQ(shortList.GetConfiguration(UpgradeTypes::ExtraLife), nullptr);
    // The lookup goes by type and not by position: kind 2 is found although it stands at index 1.
    EXPECT_EQ(shortList.GetConfiguration(UpgradeTypes::FireballDuration)->type, UpgradeTypes::FireballDuration);
    // A kind the file does not sell is refused, and a record naming it still reads within its limits.
    log.Clear();
    EXPECT_EQ(shortList.Purchase(UpgradeTypes::ExtraLife, record, [this] { ++saves; }),
              Upgrades::PurchaseResult::NotConfigured);
    EXPECT_EQ(saves, 0);
    // This kind is not in the short list either, yet its level is read as 3 and not dropped to 0.
    SetLevel(UpgradeTypes::CoinsDropRate, 3);
    EXPECT_EQ(shortList.GetCurrentUpgradeLevel(UpgradeTypes::CoinsDropRate, record), 3);

    // The complete list must add nothing to the log, which leaves the single line from the refused
    // purchase above.
    upgrades.CheckConfigurationIntegrity(UpgradeUnitsSize);
    EXPECT_EQ(log.Texts().size(), 1u) << "only the refused purchase";
}

} // namespace
} // namespace kelvane::test
