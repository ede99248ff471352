#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "progress/BrickTables.h"
#include "progress/LevelData.h"
#include "support/GameDataFolder.h"

namespace kelvane::test {

// A small preset and colour table: the default preset first, then one of each kind the rules tell apart.
inline std::vector<BrickPreset> SmallPresets()
{
    return {
        {"Standard", "Brick3D", "Brick3DDynamic", true, false, true, false},
        {"Unbreakable", "BrickUnbreakable", "BrickUnbreakableDynamic", false, false, false, false},
        {"Switch", "BrickSwitch", "BrickSwitchDynamic", false, false, true, true},
        {"Explosive", "BrickExplosive", "BrickExplosiveDynamic", true, false, false, false},
    };
}

inline std::vector<BrickColorConfiguration> SmallColors()
{
    std::vector<BrickColorConfiguration> colors(3);
    colors[0].name = "Red";
    colors[0].brickColor = {1.0f, 0.0f, 0.0f, 1.0f};
    colors[1].name = "Blue";
    colors[1].brickColor = {0.0f, 0.0f, 1.0f, 1.0f};
    colors[2].name = "Green";
    colors[2].brickColor = {0.0f, 1.0f, 0.0f, 1.0f};
    return colors;
}

inline void BuildSmallTables(BrickTables& tables) { tables.Build(SmallPresets(), SmallColors(), {}); }

// A catalogue from JSON text that must parse.
inline LevelData ParseCatalogue(const std::string& json)
{
    std::string error;
    auto data = LevelData::Parse(json, &error);
    EXPECT_TRUE(data) << error;
    return data ? std::move(*data) : LevelData{};
}

// The catalogue text of one world holding one level with the given members (JSON text of the level
// object without braces).
inline std::string OneLevelText(const std::string& levelMembers)
{
    return R"({"worlds":[{"id":1,"levels":[{"id":1,)" + levelMembers + "}]}]}";
}

inline LevelData OneLevel(const std::string& levelMembers) { return ParseCatalogue(OneLevelText(levelMembers)); }

// Worlds of plain one-brick levels: `levelsPerWorld[i]` levels in world i + 1.
inline LevelData PlainWorlds(const std::vector<int>& levelsPerWorld)
{
    return ParseCatalogue(PlainCatalogueText(levelsPerWorld));
}

} // namespace kelvane::test
