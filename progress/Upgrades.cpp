/*
 * Loads the upgrade configurations from JSON, turns stored levels into prices and gameplay values,
 * and carries out purchases. Current() loads the list on first use; lookups then go through
 * GetConfiguration, and a level taken from a save record passes ClampLevel before a price or
 * formula uses it. The formulas are pure functions of a value, a type and a level, while the
 * GetValueWithUpgrades family feeds them the live level. Purchase makes its checks first, then
 * takes the coins, raises the level, saves and unlocks achievements, in that order.
 */
#include "progress/Upgrades.h"

#include <array>
#include <cmath>
#include <optional>

#include <nlohmann/json.hpp>

#include "platform/storage/JsonDocument.h"
#include "platform/objects/Log.h"
#include "platform/objects/Runtime.h"
#include "progress/DataManager.h"
#include "progress/GPGManager.h"
#include "progress/GameIds.h"
#include "progress/SaveData.h"

namespace kelvane {
namespace {

using nlohmann::json;

constexpr std::array<const char*, UpgradeTypesSize> TYPE_NAMES{
    "PowerUpsDropRate",  "CoinsDropRate", "FireballDuration", "EnergyballDuration", "MagneticPaddleDuration",
    "ExpandPaddleBoost", "LaserAmmo",     "LaserFireRate",    "CoinMagnet",         "ExtraLife"};
constexpr std::array<const char*, UPGRADE_CATEGORIES_SIZE> CATEGORY_NAMES{"Luck", "PowerUps", "Skills"};

// "#RRGGBB"; anything else is refused with the reason.
glm::vec4 ReadColor(const json& value)
{
    // get throws for a value that is not text, and the digit check keeps stoi from meeting a sign,
    // a space or a non-hex letter. Both failures end in Load's catch for that category.
    const std::string text = value.get<std::string>();
    if (text.size() != 7 || text[0] != '#' || text.find_first_not_of("0123456789abcdefABCDEF", 1) != std::string::npos) {
        throw std::invalid_argument("colour \"" + text + "\" is not #RRGGBB");
    }
    glm::vec4 color(1.0f);
    for (int i = 0; i < 3; ++i) {
        // The pairs start at characters 1, 3 and 5: "#FF8000" gives 1.0, about 0.502 and 0.0, with
        // alpha left at 1.
        color[i] = static_cast<float>(std::stoi(text.substr(1 + static_cast<std::size_t>(i) * 2, 2), nullptr, 16)) / 255.0f;
    }
    return color;
}

template <class T>
void Read(const json& object, const char* key, T& field)
{
    // A missing or null key keeps the field's default; a value of the wrong type throws, which
    // Load catches per entry.
    if (auto it = object.find(key); it != object.end() && !it->is_null()) {
        field = it->get<T>();
    }
}

template <class E>
void ReadEnum(const json& object, const char* key, E& field)
{
    // Starts from the current value so that an absent key changes nothing. The number is not
    // range-checked, so check it before indexing with it.
    int value = static_cast<int>(field);
    Read(object, key, value);
    field = static_cast<E>(value);
}

int StoredLevel(UpgradeTypes type, const SaveData& record) { return record.GetPurchasedUpgradeLevel(type); }

// Without a data manager (previews, tests of other parts) nothing is bought, and the file is not read.
int LiveLevel(UpgradeTypes type)
{
    return DataManager::IsInstanced() ? Upgrades::Current().GetCurrentUpgradeLevel(type) : 0;
}

} // namespace

const char* UpgradeTypeName(UpgradeTypes type)
{
    const int value = static_cast<int>(type);
    if (value >= 0 && value < UpgradeTypesSize) {
        return TYPE_NAMES[static_cast<std::size_t>(value)];
    }
    return "unknown";
}

Upgrades& Upgrades::Current()
{
    Runtime& run = Runtime::Current();
    Upgrades& upgrades = run.Extension<Upgrades>();
    if (!upgrades.m_loadAttempted) {
        // Set before the attempt, so a missing file is logged once and not looked up again on each
        // call.
        upgrades.m_loadAttempted = true;
        const std::optional<std::string> text = run.resources().LoadText(RESOURCE);
        if (!text) {
            Log::Error(std::string("[Upgrades] ") + RESOURCE + " not found; no upgrade can be bought");
        } else {
            upgrades.Load(*text, RESOURCE);
        }
    }
    return upgrades;
}

bool Upgrades::Load(const std::string& text, const std::string& source)
{
    // Marks a direct Load too, so that a later Current() keeps this list instead of reading the
    // resource over it.
    m_loadAttempted = true;
    // Cleared before parsing: a failed load leaves the list empty, so nothing can be bought,
    // rather than keeping the former entries.
    m_configurations.clear();
    std::string syntax;
    const std::optional<json> parsed = JsonDocument::Parse(text, &syntax);
    if (!parsed) {
        Log::Error("[Upgrades] " + source + " is not JSON: " + syntax);
        return false;
    }
    json document = *parsed;
    if (!document.is_object() || !document.contains("configurations") || !document["configurations"].is_array()) {
        Log::Error("[Upgrades] " + source + " has no \"configurations\" list");
        return false;
    }
    // An empty slot means no readable colour for that category, reported below once a
    // configuration needs it. A later duplicate replaces the earlier colour.
    std::array<std::optional<glm::vec4>, UPGRADE_CATEGORIES_SIZE> categoryColors;
    for (const json& entry : document.value("categories", json::array())) {
        try {
            const int category = entry.at("category").get<int>();
            if (category < 0 || category >= UPGRADE_CATEGORIES_SIZE) {
                Log::Error("[Upgrades] " + source + ": unknown category " + std::to_string(category));
                continue;
            }
            categoryColors[static_cast<std::size_t>(category)] = ReadColor(entry.at("color"));
        } catch (const std::exception& error) {
            Log::Error("[Upgrades] " + source + ": a category is unreadable: " + error.what());
        }
    }
    for (const json& entry : document["configurations"]) {
        UpgradeConfiguration configuration;
        // A throw stops the reads for this entry: fields read before it keep their values, the
        // later ones their defaults. The entry is still appended, so those after it stay at the
        // index of their kind.
        try {
            ReadEnum(entry, "type", configuration.type);
            Read(entry, "upgradePriceX", configuration.upgradePriceX);
            Read(entry, "basePrice", configuration.basePrice);
            Read(entry, "icon", configuration.icon);
            ReadEnum(entry, "unit", configuration.unit);
            ReadEnum(entry, "category", configuration.category);
        } catch (const std::exception& error) {
            Log::Error("[Upgrades] " + source + ": configuration[" + std::to_string(m_configurations.size()) +
                       "] is unreadable: " + error.what());
        }
        const int category = static_cast<int>(configuration.category);
        // The range test must come first, since the category comes unchecked from the file and
        // indexes the array. Without a colour the configuration stays white.
        if (category >= 0 && category < UPGRADE_CATEGORIES_SIZE && categoryColors[static_cast<std::size_t>(category)]) {
            configuration.categoryColor = *categoryColors[static_cast<std::size_t>(category)];
        } else {
            Log::Error("[[GetCategoryConfiguration] Configuration not found for category " +
                       (category >= 0 && category < UPGRADE_CATEGORIES_SIZE
                            ? std::string(CATEGORY_NAMES[static_cast<std::size_t>(category)])
                            : std::to_string(category)));
        }
        m_configurations.push_back(configuration);
    }
    return true;
}

void Upgrades::CheckConfigurationIntegrity(int unitNamesSize) const
{
    const std::string tag = "[UpgradesMenu.CheckConfigurationIntegrity] ";
    if (unitNamesSize != UpgradeUnitsSize) {
        Log::Error(tag + "Size of UpgradeUnitNames array is " + std::to_string(unitNamesSize) + " but should be " +
                   std::to_string(UpgradeUnitsSize));
    }
    if (static_cast<int>(m_configurations.size()) != UpgradeTypesSize) {
        Log::Error(tag + "Size of configuration array is " + std::to_string(m_configurations.size()) +
                   " but should be " + std::to_string(UpgradeTypesSize));
    }
    for (std::size_t i = 0; i < m_configurations.size() && i < static_cast<std::size_t>(UpgradeTypesSize); ++i) {
        const UpgradeTypes type = m_configurations[i].type;
        if (static_cast<std::size_t>(type) != i) {
            Log::Error(tag + "configuration[" + std::to_string(i) + "].type is " + UpgradeTypeName(type) +
                       " but should be " + TYPE_NAMES[i]);
        }
    }
}

// The pointer refers into m_configurations, so it must not be kept across another Load. Null means
// the kind has no configuration and cannot be sold.
const UpgradeConfiguration* Upgrades::GetConfiguration(UpgradeTypes type) const
{
    // Entry i should be kind i; a list out of order is still searched, never read past its end.
    const auto index = static_cast<std::size_t>(type);
    if (index < m_configurations.size() && m_configurations[index].type == type) {
        return &m_configurations[index];
    }
    for (const UpgradeConfiguration& configuration : m_configurations) {
        if (configuration.type == type) {
            return &configuration;
        }
    }
    return nullptr;
}

// The record is only read: a stored 14 for a ten-level kind counts as 10 here, while the record
// keeps 14.
int Upgrades::GetCurrentUpgradeLevel(UpgradeTypes type, const SaveData& record) const
{
    const int stored = StoredLevel(type, record);
    if (const UpgradeConfiguration* configuration = GetConfiguration(type)) {
        return configuration->ClampLevel(stored);
    }
    // No configuration: the kind cannot be sold, but a record may still name it. Its natural limits hold.
    UpgradeConfiguration limits;
    limits.type = type;
    // Any price above 0 will do: it keeps GetMaximumUpgradeLevel from treating the kind as a
    // one-time purchase with maximum 1, giving 5 for CoinMagnet and 10 for the others.
    limits.upgradePriceX = 1;
    return limits.ClampLevel(stored);
}

int Upgrades::GetCurrentUpgradeLevel(UpgradeTypes type) const
{
    if (!DataManager::IsInstanced()) {
        return 0;
    }
    return GetCurrentUpgradeLevel(type, DataManager::instance()->saveData());
}

bool Upgrades::IsMaxedOut(UpgradeTypes type, const SaveData& record) const
{
    const UpgradeConfiguration* configuration = GetConfiguration(type);
    return !configuration || GetCurrentUpgradeLevel(type, record) >= configuration->GetMaximumUpgradeLevel();
}

int Upgrades::GetPriceForNextUpgrade(UpgradeTypes type, const SaveData& record) const
{
    const UpgradeConfiguration* configuration = GetConfiguration(type);
    // GetPrice takes the owned level: at level 3 with an upgradePriceX of 100, the next one costs
    // 400.
    return configuration ? configuration->GetPrice(GetCurrentUpgradeLevel(type, record)) : 0;
}

int Upgrades::GetIncrementPerUpgradePercent(UpgradeTypes type)
{
    return type == UpgradeTypes::PowerUpsDropRate ? UpgradeConfiguration::INCREMENT_PER_UPGRADE_PERCENT_POWERUPSDROPRATE
                                                  : UpgradeConfiguration::INCREMENT_PER_UPGRADE_PERCENT_DEFAULT;
}

float Upgrades::GetIncrementPerUpgradeMultilpier(UpgradeTypes type)
{
    return static_cast<float>(GetIncrementPerUpgradePercent(type)) / 100.0f;
}

float Upgrades::ValueWithUpgrades(float value, UpgradeTypes type, int level)
{
    return value * (1.0f + static_cast<float>(level) * GetIncrementPerUpgradeMultilpier(type));
}

// Shrinks the value instead of raising it: at 20 percent per level, level 5 divides by 2, and no
// level brings it to 0.
float Upgrades::ValueWithUpgradesInverse(float value, UpgradeTypes type, int level)
{
    return value / (1.0f + static_cast<float>(level) * GetIncrementPerUpgradeMultilpier(type));
}

// Unlike ValueWithUpgrades there is no base of 1, so level 0 gives 0: the skill does nothing until
// it is bought. At 20 percent a step, level 5 gives the full value.
float Upgrades::ValueWithUpgradesSkill(float value, UpgradeTypes type, int level)
{
    return static_cast<float>(level) * GetIncrementPerUpgradeMultilpier(type) * value;
}

float Upgrades::ValueWithUpgradesAreaSkill(float maxRadius, UpgradeTypes type, int level)
{
    // The root makes the covered area, not the radius, grow evenly: at 20 percent a step, level 1
    // gives about 0.447 of maxRadius, which is a fifth of the full area, and level 5 gives all of
    // it.
    return maxRadius * std::sqrt(static_cast<float>(level) * GetIncrementPerUpgradeMultilpier(type));
}

int Upgrades::RoundHalfToEven(float value)
{
    const double x = static_cast<double>(value);
    const double floor = std::floor(x);
    const double fraction = x - floor;
    // The exact comparison works because binary fractions hold a half exactly. 2.5 gives 2, 3.5
    // gives 4, and -2.5 has floor -3 and gives -2; std::round alone would move ties away from
    // zero.
    if (fraction == 0.5) {
        return static_cast<int>(std::fmod(floor, 2.0) == 0.0 ? floor : floor + 1.0);
    }
    return static_cast<int>(std::round(x));
}

float Upgrades::GetValueWithUpgrades(float value, UpgradeTypes type)
{
    return ValueWithUpgrades(value, type, LiveLevel(type));
}

int Upgrades::GetValueWithUpgradesInt(float value, UpgradeTypes type)
{
    return RoundHalfToEven(GetValueWithUpgrades(value, type));
}

float Upgrades::GetValueWithUpgradesInverse(float value, UpgradeTypes type)
{
    return ValueWithUpgradesInverse(value, type, LiveLevel(type));
}

int Upgrades::GetValueWithUpgradesInverseInt(float value, UpgradeTypes type)
{
    return RoundHalfToEven(GetValueWithUpgradesInverse(value, type));
}

float Upgrades::GetValueWithUpgrades_Skill(float value, UpgradeTypes type)
{
    return ValueWithUpgradesSkill(value, type, LiveLevel(type));
}

float Upgrades::GetValueWithUpgrades_AreaSkill(float maxRadius, UpgradeTypes type)
{
    return ValueWithUpgradesAreaSkill(maxRadius, type, LiveLevel(type));
}

Upgrades::PurchaseResult Upgrades::Purchase(UpgradeTypes type) const
{
    DataManager* data = DataManager::instance();
    if (!data) {
        Log::Error("[Upgrades.Purchase] No data manager");
        return PurchaseResult::NotConfigured;
    }
    return Purchase(type, data->saveData(), [data] { data->Save(); });
}

Upgrades::PurchaseResult Upgrades::Purchase(UpgradeTypes type, SaveData& record, const std::function<void()>& save) const
{
    const UpgradeConfiguration* configuration = GetConfiguration(type);
    if (!configuration) {
        Log::Error(std::string("[OnClickPurchaseButton] No configuration for ") + UpgradeTypeName(type));
        return PurchaseResult::NotConfigured;
    }
    if (IsMaxedOut(type, record)) {
        Log::Error("[OnClickPurchaseButton] Trying to upgrade but is already maxed out!");
        return PurchaseResult::MaxedOut;
    }
    const int price = GetPriceForNextUpgrade(type, record);
    if (price <= 0) {
        Log::Error("[OnClickPurchaseButton] Invalid price");
        return PurchaseResult::InvalidPrice;
    }
    // Tested last because it is the one check that changes the record; every refusal above leaves
    // the coins untouched.
    if (!record.SpendCoins(price)) {
        return PurchaseResult::NotEnoughCoins;
    }
    PurchasedUpgrade* entry = record.GetPurchasedUpgrade(type, true);
    // A stored level outside the range is read into it first, so a purchase never jumps from a bad value.
    entry->level = GetCurrentUpgradeLevel(type, record) + 1;
    // Runs once coins and level have both changed, so this save holds the two together. An empty
    // function skips saving, as calling it would throw.
    if (save) {
        save();
    }
    // The scene's game-services manager unlocks them (the services ignore repeats).
    const GameIds::Achievements& achievements = GameIds::Current().achievements;
    GPGManager::instance()->UnlockAchievement(achievements.FirstUpgrade);
    // A one-time purchase reaches its maximum of 1 with its first buy, so it is kept from
    // unlocking the maximum achievement.
    if (configuration->IsUpgradeable() && entry->level >= configuration->GetMaximumUpgradeLevel()) {
        GPGManager::instance()->UnlockAchievement(achievements.MaximumUpgrade);
    }
    return PurchaseResult::Purchased;
}

} // namespace kelvane
