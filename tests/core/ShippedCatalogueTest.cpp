/*
 * Checks the level and brick data that the game ships, not the code that plays it. The fixture
 * parses levels.json and bricks.json afresh for each test, and cells are then resolved against the
 * brick tables into brick configurations. On these the tests check that nothing is logged, that no
 * brick is walled in, and that the worlds use the intended kinds of bricks and features. KindsOf
 * condenses a level into two sets of names, which the last-named checks merge or search. The final
 * test compares the scrambled resource of the build with its source text.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <set>
#include <sstream>

#include "progress/BrickConfiguration.h"
#include "progress/BrickTables.h"
#include "core/LevelCatalogueCheck.h"
#include "progress/LevelData.h"
#include "platform/storage/FileStorage.h"
#include "platform/objects/Log.h"
#include "progress/Scramble.h"

namespace kelvane {
namespace {

// A file that cannot be read gives the same empty text as an empty file, so failures show up in
// the checks of the callers.
std::string ReadText(const std::string& path) { return FileStorage::ReadPath(path).value_or(""); }

class ShippedCatalogue : public ::testing::Test {
protected:
    // The checks are EXPECT and not ASSERT because googletest's ASSERT macros return from the
    // function, which a constructor does not allow. The if guards keep an empty result from being
    // dereferenced, and the member then stays as it was default-made.
    ShippedCatalogue()
    {
        std::string error;
        auto parsed = LevelData::Parse(ReadText(KELVANE_SOURCE_DIR "/data/levels.json"), &error);
        EXPECT_TRUE(parsed) << error;
        if (parsed) {
            catalogue = std::move(*parsed);
        }
        auto definitions = BrickTables::ParseDefinitions(ReadText(KELVANE_SOURCE_DIR "/data/bricks.json"), &error);
        EXPECT_TRUE(definitions) << error;
        if (definitions) {
            // The tables have to be built before a test resolves cells, since each lookup of a
            // brick configuration takes them as an argument.
            tables.Build(definitions->presets, definitions->colors, definitions->materials);
        }
    }

    // As a member it exists before the constructor body runs, so the files are parsed while it is
    // already there.
    LogCapture log;
    LevelData catalogue;
    BrickTables tables;
};

TEST_F(ShippedCatalogue, EveryCellOfEveryLevelResolvesSilently)
{
    catalogue.OnAwake();
    const auto summary = LevelCatalogueCheck::ResolveEveryCell(catalogue, tables);
    // Five worlds of ten levels each. Adding or removing a level means changing this number too.
    EXPECT_EQ(summary.levels, 50);
    EXPECT_EQ(catalogue.WORLD_ID_MAX, 5);
    EXPECT_EQ(catalogue.MAX_LEVEL_SLOTS, 10);
    EXPECT_GT(summary.bricks, 0);
    // Read after the cells are resolved, because a bad cell is reported through the log. Comparing
    // with an empty list makes a failure print the messages themselves.
    EXPECT_EQ(log.Texts(), std::vector<std::string>{});
    EXPECT_NE(tables.GetBrickPreset(BrickPreset::EXPLOSIVE), nullptr);
}

// Only unbreakable bricks stop a ball. Every brick that must go (breakable or a switch) has to be
// reachable from the open sides or the bottom of the grid through cells that are not unbreakable.
TEST_F(ShippedCatalogue, NoBrickThatMustGoIsWalledInByUnbreakableBricks)
{
    for (LevelData::World& world : *catalogue.worlds) {
        for (LevelData::Level& level : world.levels) {
            const int rows = level.RowCount();
            const int columns = level.ColumnCount();
            // A cell without a brick keeps 0 and can be passed, just like a cell marked 2.
            std::vector<std::vector<int>> wall(rows, std::vector<int>(columns, 0)); // 1 unbreakable, 2 must go
            for (int r = 0; r < rows; ++r) {
                for (int c = 0; c < columns; ++c) {
                    const auto brick = level.GetBrickConfiguration(r, c, tables);
                    if (!brick) {
                        continue;
                    }
                    // A preset that is not breakable still counts as one that must go when the
                    // brick has more than one colour.
                    const bool mustGo = brick->preset->breakable || brick->colorConfiguration.size() > 1;
                    // A brick can cover two cells. One at row 2, column 3 with rotation 90 also
                    // covers row 3, column 3. With rotation 0 it also covers row 2, column 4, but
                    // only from layout version 2 on; in version 1 it stays on its own cell.
                    const int r2 = brick->rotation == 90.0f ? r + 1 : r;
                    const int c2 = (level.layoutVersion > 1 && brick->rotation == 0.0f) ? c + 1 : c;
                    for (int rr = r; rr <= r2; ++rr) {
                        for (int cc = c; cc <= c2; ++cc) {
                            wall[rr][cc] = mustGo ? 2 : 1;
                        }
                    }
                }
            }
            std::vector<std::vector<bool>> reached(rows, std::vector<bool>(columns, false));
            // The cells still to visit, used as a stack. It starts with the left and right columns
            // and the bottom row. The top row is not a way in, so its inner cells have to be
            // reached from elsewhere.
            std::vector<std::pair<int, int>> open;
            for (int r = 0; r < rows; ++r) {
                open.push_back({r, 0});
                open.push_back({r, columns - 1});
            }
            for (int c = 0; c < columns; ++c) {
                open.push_back({rows - 1, c});
            }
            while (!open.empty()) {
                // The pair is copied, not bound by reference, because pop_back destroys the
                // element.
                auto [r, c] = open.back();
                open.pop_back();
                // Neighbours are pushed unchecked and sorted out here. The range tests have to
                // come before reached and wall are indexed. Skipping cells already reached is what
                // makes the loop end.
                if (r < 0 || c < 0 || r >= rows || c >= columns || reached[r][c] || wall[r][c] == 1) {
                    continue;
                }
                reached[r][c] = true;
                // Steps go in four directions and never diagonally, so a brick with unbreakable
                // bricks on its four sides counts as walled in even if a corner is free. Cells
                // marked 2 are walked through, since those bricks can be cleared away.
                open.insert(open.end(), {{r + 1, c}, {r - 1, c}, {r, c + 1}, {r, c - 1}});
            }
            for (int r = 0; r < rows; ++r) {
                for (int c = 0; c < columns; ++c) {
                    // An EXPECT, so one run lists all the walled-in cells. Rows and columns in the
                    // message count from 0.
                    EXPECT_FALSE(wall[r][c] == 2 && !reached[r][c])
                        << "level " << world.id << "-" << level.id << " row " << r << " column " << c;
                }
            }
        }
    }
}

// The brick presets and the features one level uses.
struct LevelKinds {
    std::set<std::string> presets;
    std::set<std::string> features;
};

// Visits each cell once and adds names to sets, so repeated kinds collapse into one entry. The
// strings have to match those the tests below search for.
LevelKinds KindsOf(LevelData::Level& level, const BrickTables& tables)
{
    LevelKinds kinds;
    for (int r = 0; r < level.RowCount(); ++r) {
        for (int c = 0; c < level.ColumnCount(); ++c) {
            if (const auto brick = level.GetBrickConfiguration(r, c, tables)) {
                kinds.presets.insert(brick->preset->name);
                if (brick->colorConfiguration.size() > 1) {
                    kinds.features.insert("multi-life");
                }
                if (brick->rotation == 90.0f) {
                    kinds.features.insert("vertical");
                }
                if (brick->powerUpData) {
                    kinds.features.insert("hidden power-up");
                }
                if (brick->movementData) {
                    kinds.features.insert(brick->movementData->type == LevelData::Movement::Type::Generic ? "generic"
                                                                                                          : "infinite");
                }
            }
            // Outside the brick branch, so a teleporter is noted whether or not its cell resolves
            // to a brick.
            if (level.GetTeleporterConfiguration(r, c)) {
                kinds.features.insert("teleporter");
            }
        }
    }
    // Either the built-in setting or a custom one is enough to count as dynamic columns.
    if (level.dynamicColumns != LevelData::Level::DynamicColumns::None || level.dynamicColumnsCustom) {
        kinds.features.insert("dynamic columns");
    }
    // Each level adds exactly one of the two names, so a group needs levels of both versions to
    // have both.
    kinds.features.insert(level.layoutVersion >= 2 ? "layout 2" : "layout 1");
    return kinds;
}

TEST_F(ShippedCatalogue, TheSecondWorldAndTheLaterWorldsTogetherUseEveryKindOfBrickAndFeature)
{
    // World 2 has to show every kind by itself, while worlds 3 to 5 may share them out among
    // themselves.
    const std::vector<std::vector<int>> groups{{2}, {3, 4, 5}};
    for (const std::vector<int>& worlds : groups) {
        LevelKinds all;
        for (int id : worlds) {
            ASSERT_NE(catalogue.GetWorld(id), nullptr) << "world " << id;
            for (LevelData::Level& level : catalogue.GetWorld(id)->levels) {
                const LevelKinds kinds = KindsOf(level, tables);
                all.presets.insert(kinds.presets.begin(), kinds.presets.end());
                all.features.insert(kinds.features.begin(), kinds.features.end());
            }
        }
        for (const char* preset : {"Standard", "Unbreakable", "Invisible", "Explosive", "Switch", "Neon"}) {
            // The message names just the first world of the group, so 3 stands for worlds 3 to 5.
            EXPECT_TRUE(all.presets.count(preset)) << preset << " in worlds from " << worlds.front();
        }
        for (const char* feature : {"multi-life", "vertical", "hidden power-up", "generic", "infinite", "teleporter",
                                    "dynamic columns", "layout 1", "layout 2"}) {
            EXPECT_TRUE(all.features.count(feature)) << feature << " in worlds from " << worlds.front();
        }
    }
}

// Worlds 3, 4 and 5 are each built around their own kinds: every level of world 3 has moving bricks
// or teleporters, every level of world 4 explosives or switches, every level of world 5 invisible bricks.
TEST_F(ShippedCatalogue, EachLaterWorldIsBuiltAroundItsOwnKinds)
{
    struct Character {
        int world;
        std::vector<std::string> anyOf; // presets or features
    };
    const Character characters[] = {{3, {"generic", "infinite", "teleporter"}},
                                    {4, {"Explosive", "Switch"}},
                                    {5, {"Invisible"}}};
    for (const Character& character : characters) {
        ASSERT_NE(catalogue.GetWorld(character.world), nullptr);
        // Without this count a world with no levels would pass, because the loop below would have
        // nothing to check.
        ASSERT_EQ(catalogue.GetWorld(character.world)->GetTotalLevels(), 10);
        for (LevelData::Level& level : catalogue.GetWorld(character.world)->levels) {
            const LevelKinds kinds = KindsOf(level, tables);
            bool found = false;
            for (const std::string& kind : character.anyOf) {
                // Looks in both sets, so anyOf can mix preset names and feature names. One match
                // is enough.
                found = found || kinds.presets.count(kind) || kinds.features.count(kind);
            }
            EXPECT_TRUE(found) << "level " << character.world << "-" << level.id;
        }
    }
}

TEST_F(ShippedCatalogue, TheBuiltResourceIsTheScrambledCatalogue)
{
    const auto key = Scramble::KeyFromResourceText(ReadText(KELVANE_SOURCE_DIR "/data/scramble_key.txt"));
    // Stops the test when there is no key, as the next statement dereferences it.
    ASSERT_TRUE(key);
    // The resource comes from the build's data folder and the expected text from the source
    // folder. The whole texts are compared, so a resource built from an older levels.json fails
    // even if it decrypts well.
    EXPECT_EQ(Scramble::Decrypt(ReadText(KELVANE_DATA_DIR "/levelData"), *key),
              ReadText(KELVANE_SOURCE_DIR "/data/levels.json"));
}

} // namespace
} // namespace kelvane
