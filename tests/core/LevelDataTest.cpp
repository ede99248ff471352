/*
 * Loads small JSON catalogues into LevelData and checks both what its lookups return and what they
 * log. Tests write the members of one level, or a whole catalogue, and then ask by row and column
 * for bricks, teleporters, movements and power-ups. Faults surface at different stages: malformed
 * text fails the parse, an unusable number is logged and replaced while loading, and a
 * contradictory record is reported by the integrity check or refused at lookup. Log texts are
 * compared literally, so rewording a message in LevelData breaks tests here. Some lookups change
 * the catalogue they read, which makes the order of calls matter in those tests.
 */
#include <gtest/gtest.h>

#include <limits>

#include "BrickFixtures.h"
#include "progress/BrickConfiguration.h"
#include "platform/objects/Log.h"

namespace kelvane {
namespace {

using test::BuildSmallTables;
using test::OneLevel;
using test::PlainWorlds;

// GoogleTest builds a new fixture for each test, so every test starts with freshly filled tables
// and its own log capture. Presets are compared by address, so lookups and expectations must use
// this same tables object.
class LevelDataTest : public ::testing::Test {
protected:
    LevelDataTest() { BuildSmallTables(tables); }

    BrickTables tables;
    // Lines accumulate until Clear is called. A test that counts lines or compares the whole list
    // has to clear what earlier steps logged.
    LogCapture log;
};

TEST_F(LevelDataTest, ParsesMemberByMemberAndKeepsDefaultsForAbsentOrNullMembers)
{
    // A null member counts as absent and an unknown one is skipped; neither fails the parse. The
    // empty second brick shows the defaults of a record that is present but has no members.
    LevelData data = OneLevel(R"("verticalAlign":2,"dynamicColumnsCustom":null,"layoutVersion":2,
        "bricks":[{"type":"Standard","colors":["Red","Blue"]},{}],"layout":[[1,0],[0,0]],
        "movements":[{"rows":[0],"type":1}],"teleporters":[{"x":1}],"unknownMember":true)");
    const LevelData::Level& level = *data.GetLevel(1, 1);
    EXPECT_EQ(level.verticalAlign, LevelData::Level::VerticalAlign::Bottom);
    EXPECT_EQ(level.dynamicColumns, LevelData::Level::DynamicColumns::None);
    EXPECT_FALSE(level.dynamicColumnsCustom);
    EXPECT_FALSE(level.powerUps);
    EXPECT_EQ(level.layoutVersion, 2);
    ASSERT_EQ(level.bricks->size(), 2u);
    EXPECT_EQ((*level.bricks)[1].type, "");
    EXPECT_FALSE((*level.bricks)[1].color);
    EXPECT_EQ((*level.bricks)[1].scale, 1.0f);
    const LevelData::Movement& movement = level.movements->front();
    EXPECT_EQ(movement.type, LevelData::Movement::Type::InfiniteHorizontal);
    // The default lies below one and therefore sets no upper bound, as the movement test further
    // down shows for toColumn 0.
    EXPECT_EQ(movement.toRow, -1);
    EXPECT_EQ(movement.speed, 1.0f);
    EXPECT_EQ(level.teleporters->front().y, 0);
}

TEST_F(LevelDataTest, RefusesTextThatIsNotACatalogueWithTheParsersMessage)
{
    // Each text breaks the expected shape in its own way: cut off early, layout rows of unequal
    // length, a string as id, an array as root, a number for the worlds, a number for a brick. A
    // number of the wrong size or with a fraction is not among them, because that is logged and
    // the catalogue still loads.
    for (const char* bad : {R"({"worlds":[)", R"({"worlds":[{"levels":[{"layout":[[1,1],[1]]}]}]})",
                            R"({"worlds":[{"id":"one"}]})", "[1,2]", R"({"worlds":5})",
                            R"({"worlds":[{"levels":[{"bricks":[1]}]}]})"}) {
        // Declared inside the loop, so a message left by the previous text cannot satisfy the
        // check that this one set its own.
        std::string error;
        EXPECT_FALSE(LevelData::Parse(bad, &error)) << bad;
        EXPECT_FALSE(error.empty()) << bad;
    }
}

TEST_F(LevelDataTest, ANumberThatIsNoIntegerInRangeIsAnIntegrityLineNamingThePlace)
{
    struct Case {
        const char* members;
        const char* line;
    };
    // The lower limit is one above the smallest int. Negating any accepted number therefore fits
    // an int, which matters because a negative cell stands for the brick or teleporter of its
    // absolute value.
    const std::string range = ", but should be an integer from -2147483647 to 2147483647";
    // Several values would pass unnoticed if they were simply converted: 1.7 would truncate to 1,
    // and 4294967297 is 2^32 + 1, whose low 32 bits are 1. The logged path counts from zero, and
    // the number appears as the parser prints it, so 1e10 comes out as 10000000000.0.
    const Case cases[] = {
        {R"("layout":[[1,1e300]])", "worlds[0].levels[0].layout[0][1] = 1e+300"},
        {R"("layout":[[1.7,1]])", "worlds[0].levels[0].layout[0][0] = 1.7"},
        {R"("layout":[[4294967297]])", "worlds[0].levels[0].layout[0][0] = 4294967297"},
        {R"("layout":[[-2147483648]])", "worlds[0].levels[0].layout[0][0] = -2147483648"},
        {R"("layoutVersion":1e300)", "worlds[0].levels[0].layoutVersion = 1e+300"},
        {R"("verticalAlign":-1e20)", "worlds[0].levels[0].verticalAlign = -1e+20"},
        {R"("teleporters":[{"x":2147483648,"y":1}])", "worlds[0].levels[0].teleporters[0].x = 2147483648"},
        {R"("teleporters":[{"x":1,"y":-2147483648}])", "worlds[0].levels[0].teleporters[0].y = -2147483648"},
        {R"("movements":[{"rows":[0,2.5]}])", "worlds[0].levels[0].movements[0].rows[1] = 2.5"},
        {R"("powerUps":[{"bricks":[[0,0],[1e10,0]],"type":1}])", "worlds[0].levels[0].powerUps[0].bricks[1][0] = 10000000000.0"},
    };
    for (const Case& c : cases) {
        log.Clear();
        LevelData data = OneLevel(c.members);
        ASSERT_TRUE(data.GetLevel(1, 1)) << c.members;
        EXPECT_TRUE(log.Contains("[LevelData] " + std::string(c.line) + range)) << c.members;
        // No line but the reading one: the field kept its default, the catalogue loaded.
        EXPECT_EQ(log.Lines().size(), 1u) << c.members;
    }
    // What is left: an empty cell, a default, a list without the entry.
    log.Clear();
    // A bad number is replaced according to where it stands. In the layout the cell becomes 0 so
    // that its neighbours keep their columns: [1,1.7] gives {1,0}. In the list of rows the entry
    // is dropped, since a 0 there would select row 0: [0,2.5] gives {0}.
    LevelData data = OneLevel(R"("bricks":[{}],"layout":[[1,1.7]],"movements":[{"rows":[0,2.5],"x":1e300}])");
    const LevelData::Level& level = *data.GetLevel(1, 1);
    EXPECT_EQ(level.layout, (std::vector<std::vector<int>>{{1, 0}}));
    EXPECT_EQ(*level.movements->front().rows, std::vector<int>{0});
    EXPECT_EQ(level.movements->front().x, 0.0f);
    // Float members have a range of their own in the message; 1e300 is a valid double but too
    // large for a float, so x stays 0.
    EXPECT_TRUE(log.Contains(
        "[LevelData] worlds[0].levels[0].movements[0].x = 1e+300, but should be a number from -3.4e+38 to 3.4e+38"));
    // Whole numbers written as decimals are integers.
    log.Clear();
    // The catalogue is a temporary here, so the level pointer is valid only until the end of this
    // expression.
    EXPECT_EQ(OneLevel(R"("layoutVersion":2.0,"layout":[[1e2]])").GetLevel(1, 1)->layout[0][0], 100);
    EXPECT_EQ(log.Texts(), std::vector<std::string>{});
}

TEST_F(LevelDataTest, NegativeCellsAreVerticalBricksOnlyFromLayoutVersionTwo)
{
    // In version 1 the sign has no meaning: -2 is looked up as it stands, matches no brick and is
    // logged with the raw number.
    LevelData v1 = OneLevel(R"("layoutVersion":1,"bricks":[{"color":"Red"},{"color":"Blue"}],"layout":[[-2,0]])");
    EXPECT_FALSE(v1.GetLevel(1, 1)->GetBrickConfiguration(0, 0, tables));
    EXPECT_EQ(log.Texts(), std::vector<std::string>{
                               "[GetBrickConfiguration] Brick not found! LevelID:1 rowIndex:0, columnIndex:0 brick:-2"});

    // Cells count bricks from one, so 2 and -2 both name bricks[1], the blue one, with id 1; the
    // minus only turns it by 90 degrees. The zeros leave room, because a horizontal brick may not
    // stand in the last column nor a vertical one in the last row.
    LevelData v2 = OneLevel(R"("layoutVersion":2,"bricks":[{"color":"Red"},{"color":"Blue"}],"layout":[[2,0,-2,0],[0,0,0,0]])");
    LevelData::Level& level = *v2.GetLevel(1, 1);
    const auto horizontal = level.GetBrickConfiguration(0, 0, tables);
    const auto vertical = level.GetBrickConfiguration(0, 2, tables);
    ASSERT_TRUE(horizontal && vertical);
    EXPECT_EQ(horizontal->rotation, 0.0f);
    EXPECT_EQ(vertical->rotation, 90.0f);
    EXPECT_EQ(vertical->id, 1);
    // Both configurations come from the same record. IsEqual holds regardless of orientation,
    // while HasSameAttributesAs tells the two apart, so they are not interchangeable.
    EXPECT_TRUE(vertical->IsEqual(*horizontal));
    EXPECT_TRUE(vertical->HasSameAttributesAs(*horizontal) == false);
    EXPECT_EQ(vertical->colorConfiguration.front()->name, "Blue");
}

TEST_F(LevelDataTest, RefusesFaultyColourDefinitionsWithTheirTexts)
{
    struct Case {
        const char* definition;
        const char* text;
    };
    // Each definition becomes brick 1 in the level's only cell, which is why the texts all end
    // with the same place. A missing type selects the first preset, so most cases need none. A
    // missing color is looked up as an empty name, which leaves nothing after "color:" in the text
    // for {}.
    const Case cases[] = {
        {R"({"colors":["Red"]})",
         "[GetBrickConfiguration] 'colors' array needs to have more than one color! colors:[Red] LevelID:1 rowIndex:0, columnIndex:0 brick:1"},
        {R"({"colors":["Red","Blue","Red"]})",
         "[GetBrickConfiguration] Duplicated color:Red inside of 'colors' array! LevelID:1 rowIndex:0, columnIndex:0 brick:1"},
        {R"({"color":"Red","colors":["Red","Blue"]})",
         "[GetBrickConfiguration] 'color' and 'colors' specified. Use only one of them! color:Red, colors:[Red, Blue] LevelID:1 rowIndex:0, columnIndex:0 brick:1"},
        {R"({"type":"Unbreakable","colors":["Red","Blue"]})",
         "[GetBrickConfiguration] 'colors' specified but brick preset doesn't support multiple lives! LevelID:1 rowIndex:0, columnIndex:0 brick:1"},
        {R"({"type":"Switch","color":"Red"})",
         "[GetBrickConfiguration] This brick preset must have multiple colors (use colors array and use more than one color)! color:Red LevelID:1 rowIndex:0, columnIndex:0 brick:1"},
        {R"({"type":"Glass","color":"Red"})",
         "[GetBrickConfiguration] Brick preset for type:Glass not found! LevelID:1 rowIndex:0, columnIndex:0 brick:1"},
        {R"({})", "[GetBrickConfiguration] Brick configuration for color: not found! LevelID:1 rowIndex:0, columnIndex:0 brick:1"},
        {R"({"colors":["Red","Mauve"]})",
         "[GetBrickConfiguration] Brick configuration for color:Mauve not found inside of 'colors' array! LevelID:1 rowIndex:0, columnIndex:0 brick:1"},
    };
    for (const Case& c : cases) {
        log.Clear();
        LevelData data = OneLevel(std::string(R"("bricks":[)") + c.definition + R"(],"layout":[[1]])");
        EXPECT_FALSE(data.GetLevel(1, 1)->GetBrickConfiguration(0, 0, tables)) << c.definition;
        // Only the last line is compared, so the refusal has to be the final thing the lookup
        // logs. It must also not be raised as a warning or an error.
        EXPECT_EQ(log.Texts().back(), c.text) << c.definition;
        EXPECT_EQ(log.Texts(LogLevel::Warning).size() + log.Texts(LogLevel::Error).size(), 0u) << c.definition;
    }
}

TEST_F(LevelDataTest, ResolvesColoursInOrderAndTheEmptyTypeAsTheFirstPreset)
{
    // The colours are deliberately not in alphabetical order: the result has to follow the written
    // list, with Green at index 0 and Red at index 2.
    LevelData data = OneLevel(R"("bricks":[{"type":"","colors":["Green","Blue","Red"],"scale":0.5}],"layout":[[1]])");
    const auto configuration = data.GetLevel(1, 1)->GetBrickConfiguration(0, 0, tables);
    ASSERT_TRUE(configuration);
    EXPECT_EQ(configuration->preset, tables.GetDefaultBrickPreset());
    ASSERT_EQ(configuration->colorConfiguration.size(), 3u);
    EXPECT_EQ(configuration->colorConfiguration[0]->name, "Green");
    EXPECT_EQ(configuration->colorConfiguration[2]->name, "Red");
    EXPECT_EQ(configuration->scale, 0.5f);
    EXPECT_TRUE(log.Lines().empty());
}

TEST_F(LevelDataTest, CorrectsAnInvalidScaleOnceInTheCatalogue)
{
    // Both cells use the same brick record. The lookup for column 0 logs the scale of -2 and sets
    // it to 1 in the catalogue, so the lookup for column 1 finds a valid scale and adds no second
    // line.
    LevelData data = OneLevel(R"("bricks":[{"color":"Red","scale":-2}],"layout":[[1,1]])");
    LevelData::Level& level = *data.GetLevel(1, 1);
    ASSERT_TRUE(level.GetBrickConfiguration(0, 0, tables));
    const auto second = level.GetBrickConfiguration(0, 1, tables);
    ASSERT_TRUE(second);
    EXPECT_EQ(second->scale, 1.0f);
    EXPECT_EQ(log.Texts(), std::vector<std::string>{"[GetBrickConfiguration] Invalid scale in brick preset for type:. "
                                                    "LevelID:1 rowIndex:0, columnIndex:0 brick:1"});
}

TEST_F(LevelDataTest, TeleporterCellsGiveNoBrickAndANegativeCellAlignsTheRecord)
{
    // A cell of 100 is a teleporter, so the brick lookup returns nothing and stays silent, just as
    // for an empty cell. Only the teleporter lookup reports that the level has no record for it.
    LevelData without = OneLevel(R"("bricks":[{"color":"Red"}],"layout":[[0,100]])");
    LevelData::Level& bare = *without.GetLevel(1, 1);
    EXPECT_FALSE(bare.GetBrickConfiguration(0, 0, tables));
    EXPECT_FALSE(bare.GetBrickConfiguration(0, 1, tables));
    EXPECT_TRUE(log.Lines().empty());
    EXPECT_EQ(bare.GetTeleporterConfiguration(0, 1), nullptr);
    EXPECT_EQ(log.Texts(), std::vector<std::string>{
                               "[GetBrickConfiguration] Teleporter not found! LevelID:1 rowIndex:0, columnIndex:1 teleporter:100"});

    // Teleporter cells count from 100: 101 is 100 + 1 and so names teleporters[1], the record with
    // y 2. The cell -101 names that same record.
    LevelData with = OneLevel(R"("layoutVersion":2,"layout":[[101,-101]],"teleporters":[{"x":1},{"y":2}])");
    LevelData::Level& level = *with.GetLevel(1, 1);
    LevelData::Teleporter* record = level.GetTeleporterConfiguration(0, 0);
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->y, 2);
    // This has to be checked before the lookup of the negative cell. That lookup sets the flag on
    // the shared record, and the change then shows through the pointer obtained earlier.
    EXPECT_FALSE(record->alignWithVerticalBricks);
    EXPECT_EQ(level.GetTeleporterConfiguration(0, 1), record);
    EXPECT_TRUE(record->alignWithVerticalBricks);
}

TEST_F(LevelDataTest, NextAndPreviousLevelsCrossWorldsAndStopAtTheEnds)
{
    // Two worlds with 10 and 3 levels; world and level ids both start at 1.
    LevelData data = PlainWorlds({10, 3});
    using ID = LevelData::LevelID;
    EXPECT_EQ(data.GetNextLevelID(1, 4), ID(1, 5));
    EXPECT_EQ(data.GetNextLevelID(1, 10), ID(2, 1));
    EXPECT_EQ(data.GetNextLevelID(2, 3), std::nullopt);
    EXPECT_EQ(data.GetPreviousLevelID(2, 1), ID(1, 10));
    EXPECT_EQ(data.GetPreviousLevelID(1, 1), std::nullopt);
    // Reaching either end of the catalogue is an ordinary result and logs nothing. Only a world id
    // that does not exist, such as 3 or 0 below, produces a warning.
    EXPECT_TRUE(log.Lines().empty());
    EXPECT_EQ(data.GetNextLevelID(3, 1), std::nullopt);
    EXPECT_EQ(data.GetPreviousLevelID(0, 1), std::nullopt);
    EXPECT_EQ(log.Texts(LogLevel::Warning),
              (std::vector<std::string>{"[GetNextLevelID] worldId 3 not found", "[GetPreviousLevelID] worldId 0 not found"}));

    EXPECT_EQ(data.GetWorld(0), nullptr);
    EXPECT_EQ(data.GetWorld(3), nullptr);
    EXPECT_EQ(data.GetWorld(2)->GetLevel(4), nullptr);
    EXPECT_EQ(data.GetTotalLevels(), 13);
    EXPECT_TRUE(data.LevelExists(2, 3));
    EXPECT_FALSE(data.LevelExists(2, 4));
    // The id limits and the slot count are read after this call. MAX_LEVEL_SLOTS is 10, the level
    // count of the larger world, not the total of 13.
    data.OnAwake();
    EXPECT_EQ(data.WORLD_ID_MIN, 1);
    EXPECT_EQ(data.WORLD_ID_MAX, 2);
    EXPECT_EQ(data.MAX_LEVEL_SLOTS, 10);

    // A catalogue without worlds still parses. Its limits are 0 and GetFirstWorld returns null, so
    // callers have to allow for that.
    LevelData empty = test::ParseCatalogue("{}");
    empty.OnAwake();
    EXPECT_EQ(empty.WORLD_ID_MAX, 0);
    EXPECT_EQ(empty.MAX_LEVEL_SLOTS, 0);
    EXPECT_EQ(empty.GetFirstWorld(), nullptr);
}

TEST_F(LevelDataTest, NextAndPreviousOfTheLargestAndSmallestIdsStopWithoutOverflow)
{
    LevelData data = PlainWorlds({2});
    // Adding one to the largest int, or subtracting one from the smallest, is undefined behaviour
    // in C++, so the ids must be bounded before any arithmetic on them.
    EXPECT_FALSE(data.GetNextLevelID(1, std::numeric_limits<int>::max()));
    EXPECT_FALSE(data.GetPreviousLevelID(1, std::numeric_limits<int>::min()));
    EXPECT_FALSE(data.GetNextLevelID(std::numeric_limits<int>::max(), 1));
    EXPECT_FALSE(data.GetPreviousLevelID(std::numeric_limits<int>::min(), 1));
}

TEST_F(LevelDataTest, TheFirstMatchingMovementWinsAndBoundsBelowOneAreOpen)
{
    // Movements are tried in list order and the first whose selection and bounds both fit is
    // returned. Cell (2,0) fails the second one because row 2 lies beyond toRow 1, and so reaches
    // the last. A bound of 0 means open, so toColumn cannot limit a movement to column 0.
    LevelData data = OneLevel(R"("bricks":[{"color":"Red"},{"color":"Blue"}],
        "layout":[[1,1,1,1],[1,2,1,1],[1,1,1,1]],
        "movements":[{"rows":[0],"fromColumn":2,"toColumn":0},{"columns":[0],"fromRow":1,"toRow":1},
                     {"brickTypes":[2]},{"bricks":[[3,2]]},{"rows":[0,2]}])");
    const LevelData::Level& level = *data.GetLevel(1, 1);
    const auto& m = *level.movements;
    EXPECT_EQ(level.GetMovement(0, 3), &m[0]); // toColumn 0: no upper bound
    EXPECT_EQ(level.GetMovement(0, 1), &m[4]); // before fromColumn: a later movement takes it
    EXPECT_EQ(level.GetMovement(1, 0), &m[1]);
    EXPECT_EQ(level.GetMovement(2, 0), &m[4]);
    // brickTypes holds cell values, counted from one: the 2 matches the only cell containing 2.
    EXPECT_EQ(level.GetMovement(1, 1), &m[2]);
    // An entry in bricks gives the column first and then the row, the reverse of the arguments
    // here: [3,2] is row 2, column 3. The last movement also covers row 2 but comes later.
    EXPECT_EQ(level.GetMovement(2, 3), &m[3]);
    EXPECT_EQ(level.GetMovement(1, 3), nullptr);
    EXPECT_TRUE(log.Lines().empty());

    // An entry needs exactly two values. With three or one the lookup warns, skips the record and
    // goes on, so the result is null.
    LevelData wrong = OneLevel(R"("layout":[[1]],"movements":[{"bricks":[[0,0,0]]}],"powerUps":[{"bricks":[[0]],"type":2}])");
    EXPECT_EQ(wrong.GetLevel(1, 1)->GetMovement(0, 0), nullptr);
    EXPECT_EQ(wrong.GetLevel(1, 1)->GetPowerUp(0, 0), nullptr);
    EXPECT_EQ(log.Texts(LogLevel::Warning), (std::vector<std::string>{"[GetMovement] brick columns != 1. Ignoring movement",
                                                                      "[GetPowerUp] brick columns != 1. Ignoring powerUp"}));
}

TEST_F(LevelDataTest, ReportsCatalogueFaultsAtLoadWithoutRepairingThem)
{
    // Most records break one rule each. Three columns are an odd number ("pair" in the messages
    // means even), valid rows and columns end at 2, and brick 2 does not exist. A teleporter at
    // 0,0 leads nowhere, and a power-up without a type counts as NONE. The second teleporter, the
    // allBricks movement and the last power-up are valid and must add no line.
    LevelData data = test::ParseCatalogue(R"({"worlds":[{"id":1,"levels":[{"id":2,"layoutVersion":2,
        "dynamicColumnsCustom":[1],"bricks":[{"color":"Red"}],
        "layout":[[1,0,1],[-1,0,0],[0,-1,1]],
        "teleporters":[{"x":0,"y":0},{"x":1}],
        "movements":[{},{"bricks":[[0,0,0]]},{"rows":[3]},{"brickTypes":[2]},{"columns":[1],"toColumn":3},{"allBricks":true}],
        "powerUps":[{"rows":[0]},{"columns":[5],"type":1},{"bricks":[[0,9]],"type":1},{"rows":[1],"type":4}]}]},
        {"id":5,"levels":[]}]})");
    data.OnAwake();
    // The list is compared whole, so order and level count too. A faulty movement or power-up logs
    // its reason as an error, followed by an info line with its path. Ids are expected to be the
    // position plus one, yet "Level 1-2" prints the id as written, although the level is first in
    // its world.
    const std::vector<LogCapture::Line> expected = {
        {LogLevel::Info, "[LevelData] worlds[0].levels[0].id = 2, but should be 1"},
        {LogLevel::Info, "[CheckLayoutIntegrity] Level 1-2 size of dynamicColumnsPriority should be a pair number! "
                         "Add or remove a column to dynamicColumnsPriority "},
        {LogLevel::Info, "[CheckLayoutIntegrity] Level 1-2 Total columns should be a pair number! Add or remove a column"},
        {LogLevel::Info, "[CheckLayoutIntegrity] Level 1-2 Row[0] Last column cannot have a horizontal brick"},
        {LogLevel::Info, "[CheckLayoutIntegrity] Level 1-2 Row[2] Last column cannot have a horizontal brick"},
        {LogLevel::Info, "[CheckLayoutIntegrity] Level 1-2 Column[1] Last row cannot have a vertical brick"},
        {LogLevel::Info, "[LevelData] Error in worlds[0].levels[0].teleporters[0]"},
        {LogLevel::Error, "[Movement.CheckIntegrity] No rows, columns, bricks or brickTypes specified"},
        {LogLevel::Info, "[LevelData] Error in worlds[0].levels[0].movements[0]"},
        {LogLevel::Error, "[Movement.CheckIntegrity] bricks multi-dimensional array should have 2 columns, but it has 3"},
        {LogLevel::Info, "[LevelData] Error in worlds[0].levels[0].movements[1]"},
        {LogLevel::Error, "[Movement.CheckIntegrity] Row 3 not found"},
        {LogLevel::Info, "[LevelData] Error in worlds[0].levels[0].movements[2]"},
        {LogLevel::Error, "[Movement.CheckIntegrity] Brick index 2 not found"},
        {LogLevel::Info, "[LevelData] Error in worlds[0].levels[0].movements[3]"},
        {LogLevel::Error, "[Movement.CheckIntegrity] [ToColumn] Column 3 not found"},
        {LogLevel::Info, "[LevelData] Error in worlds[0].levels[0].movements[4]"},
        {LogLevel::Error, "[PowerUp.CheckIntegrity] Unknown Power-up type (cannot be NONE)"},
        {LogLevel::Info, "[LevelData] Error in worlds[0].levels[0].powerUps[0]"},
        {LogLevel::Error, "[PowerUp.CheckIntegrity] Column 5 not found"},
        {LogLevel::Info, "[LevelData] Error in worlds[0].levels[0].powerUps[1]"},
        {LogLevel::Error, "[PowerUp.CheckIntegrity] Brick [0][9] not found"},
        {LogLevel::Info, "[LevelData] Error in worlds[0].levels[0].powerUps[2]"},
        {LogLevel::Info, "[LevelData] worlds[1].id = 5, but should be 2"},
    };
    EXPECT_EQ(log.Lines(), expected);
    // Faulty records stay and are still consulted.
    EXPECT_EQ(data.worlds->front().levels.front().movements->size(), 6u);
}

TEST_F(LevelDataTest, ChecksRowsAgainstTheScreenOnTheFirstLevelStart)
{
    LevelData data = PlainWorlds({2});
    // Index 1 is the level with id 2. Its layout gets three rows of two columns after loading,
    // since this check runs separately from the one at load.
    data.worlds->front().levels[1].layout = {{1, 1}, {1, 1}, {1, 1}};
    // The callback answers how many rows fit for a given number of columns. Here two columns allow
    // two rows, so the level with three is reported, and level 1-1 must stay silent.
    data.CheckIntegrity_OnGameStarted([](int columns, const LevelData::Level&) { return columns; });
    EXPECT_EQ(log.Texts(), std::vector<std::string>{
                               "[LevelData] Level 1-2 has more brick rows (3) than the maximum supported (2)"});
}

TEST_F(LevelDataTest, CountsPresetCellsInBothOrientationsAndListsUsedPresets)
{
    // Explosive is used by bricks 1 and 3, so the cells 1, -3, -1 and 3 make four whatever their
    // sign. The 101 is a teleporter and is not counted. Brick 5 has an unknown type and stands in
    // no cell, so it must not add an entry to the used presets.
    LevelData data = OneLevel(R"("layoutVersion":2,
        "bricks":[{"type":"Explosive","color":"Red"},{"color":"Blue"},{"type":"Explosive","color":"Green"},
                  {"type":"Switch","colors":["Red","Blue"]},{"type":"Nowhere","color":"Red"}],
        "layout":[[1,0,-3,2,0,0],[0,0,0,-1,4,0],[3,0,101,0,0,0]])");
    const LevelData::Level& level = *data.GetLevel(1, 1);
    const BrickPreset* explosive = tables.GetBrickPreset("Explosive");
    EXPECT_EQ(level.GetNumberOfBricksWithPreset(explosive, tables), 4);
    EXPECT_EQ(level.GetNumberOfBricksWithPreset(tables.GetBrickPreset("Unbreakable"), tables), 0);

    // Each preset is listed once however many cells use it: the four explosive cells give one
    // entry. With true instead of false, only Switch remains of the three.
    const auto all = level.GetUsedBrickPresets(false, tables);
    ASSERT_EQ(all.size(), 3u);
    EXPECT_EQ(all[0], explosive);
    EXPECT_EQ(all[1], tables.GetDefaultBrickPreset());
    EXPECT_EQ(all[2], tables.GetBrickPreset("Switch"));
    EXPECT_EQ(level.GetUsedBrickPresets(true, tables), std::vector<const BrickPreset*>{tables.GetBrickPreset("Switch")});
}

} // namespace
} // namespace kelvane
