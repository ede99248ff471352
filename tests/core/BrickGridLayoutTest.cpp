/*
 * Checks how a brick grid is fitted to the screen: which columns are dropped on narrow screens,
 * how large the bricks become and where each cell ends up. Rules builds a level with four empty
 * rows, Field a screen 9 units wide, and a BrickGridLayout made from both is queried directly or
 * walked over a GridCells. During a walk the layout asks the grid what a cell holds and hands back
 * placements, which the grid stores in the order received. Heights are relative to the top of the
 * grid, so rows go down from 0, while x is in world units.
 */
#include <map>
#include <utility>

#include <gtest/gtest.h>

#include "core/BrickGridLayout.h"
#include "platform/objects/Log.h"

namespace kelvane {
namespace {

// Column dropping is strongest at 9:16 and has ended by 3:4, so the tests probe these two ratios
// and points between and beyond them.
constexpr float PORTRAIT = 9.0f / 16.0f;
constexpr float TABLET = 3.0f / 4.0f;

// Only the size of the layout matters here, since what the cells hold comes from GridCells. The
// alignment test counts on the four rows. In layout version 2 a column is half a brick wide, so 24
// columns mean 12 bricks.
LevelData::Level Rules(int columns, LevelData::Level::DynamicColumns drop,
                     LevelData::Level::DynamicColumnsRestriction restriction = LevelData::Level::DynamicColumnsRestriction::None,
                     int layoutVersion = 1)
{
    LevelData::Level rules;
    rules.layout.assign(4, std::vector<int>(static_cast<std::size_t>(columns), 0));
    rules.layoutVersion = layoutVersion;
    rules.dynamicColumns = drop;
    rules.dynamicColumnsRestriction = restriction;
    return rules;
}

// A 9 x 16 world-unit screen centred on the origin; bricks are twice as wide as tall.
BrickPlayField Field(float aspect = PORTRAIT)
{
    // The aspect goes into cameraAspect alone and the width stays 9, so expected positions follow
    // from the number of kept columns without regard to the ratio.
    BrickPlayField field;
    field.screenWidth = 9.0f;
    field.xMin = -4.5f;
    field.cameraAspect = aspect;
    field.designAspect = PORTRAIT;
    field.topLine = 6.0f;
    field.bricksMinY = -4.0f;
    field.brickSize = {2.0f, 1.0f, 1.0f};
    return field;
}

// A grid written as in the level files: 1.. a brick, negative a vertical brick, 100.. a teleporter.
class GridCells : public BrickGridLayout::Cells {
public:
    std::map<std::pair<int, int>, int> cells; // (row, column) -> value
    std::map<int, LevelData::Teleporter> teleporters;
    std::vector<BrickGridLayout::BrickPlacement> bricks;
    std::vector<BrickGridLayout::TeleporterPlacement> placedTeleporters;

    int At(int r, int c) const
    {
        auto it = cells.find({r, c});
        // Cells that were not set read as 0, so a test lists only the cells it fills.
        return it == cells.end() ? 0 : it->second;
    }
    std::optional<float> ResolveBrick(int r, int c) override
    {
        const int v = At(r, c);
        // Values from 100 up, with either sign, belong to teleporters and must be refused here, or
        // one cell would count as both kinds.
        if (v == 0 || std::abs(v) >= 100) {
            return std::nullopt;
        }
        return v < 0 ? 90.0f : 0.0f;
    }
    const LevelData::Teleporter* ResolveTeleporter(int r, int c) override
    {
        const int v = At(r, c);
        if (std::abs(v) < 100) {
            return nullptr;
        }
        // The number past 100 is the key, so 100 and -100 both name teleporter 0. A key without a
        // record makes at() throw. The pointer stays good while the map grows, because std::map
        // does not move its elements.
        return &teleporters.at(std::abs(v) - 100);
    }
    void PlaceBrick(const BrickGridLayout::BrickPlacement& p) override { bricks.push_back(p); }
    void PlaceTeleporter(const BrickGridLayout::TeleporterPlacement& p) override { placedTeleporters.push_back(p); }
};

TEST(BrickGridLayout, DroppedColumnCountFollowsAspectAndParity)
{
    using R = LevelData::Level::DynamicColumnsRestriction;
    struct Case {
        float aspect;
        R restriction;
        int expected;
    };
    // The count falls from 3 at 9:16 to 0 at 3:4. At 0.625, a third of the way, 2 columns go and
    // 10 stay, so ForceOddNumber settles for 1 and leaves 11. At 9:16 ForceEvenNumber takes 2
    // instead of 3, which leaves 10 rather than 9.
    const Case cases[] = {
        {PORTRAIT, R::None, 3},          // a quarter of 12
        {PORTRAIT, R::ForceOddNumber, 3}, // 9 left is odd already
        {PORTRAIT, R::ForceEvenNumber, 2},
        {0.625f, R::None, 2},
        {0.625f, R::ForceOddNumber, 1},   // 10 left would be even
        {0.625f, R::ForceEvenNumber, 2},
        {TABLET, R::None, 0},
        {1.0f, R::ForceEvenNumber, 0},
        {0.4f, R::None, 3}, // narrower than the design aspect counts as the design aspect
    };
    LogCapture log;
    for (const Case& c : cases) {
        const auto rules = Rules(12, LevelData::Level::DynamicColumns::Center, c.restriction);
        EXPECT_EQ(BrickGridLayout::GetColumnsToRemove(12, rules, c.aspect, PORTRAIT).count, c.expected)
            << "aspect " << c.aspect << " restriction " << static_cast<int>(c.restriction);
    }
    EXPECT_TRUE(log.Lines().empty());
}

TEST(BrickGridLayout, NoDropRuleKeepsEveryColumnAndWideScreensSpeedUpBalls)
{
    // Without a drop rule there is no speed-up either, even on a 3:4 screen.
    const auto none = Rules(12, LevelData::Level::DynamicColumns::None);
    const auto kept = BrickGridLayout::GetColumnsToRemove(12, none, TABLET, PORTRAIT);
    EXPECT_EQ(kept.count, 0);
    EXPECT_FALSE(kept.accelerationMultiplier);

    const auto center = Rules(12, LevelData::Level::DynamicColumns::Center);
    EXPECT_FALSE(BrickGridLayout::GetColumnsToRemove(12, center, PORTRAIT, PORTRAIT).accelerationMultiplier);
    const auto wide = BrickGridLayout::GetColumnsToRemove(12, center, 1.2f, PORTRAIT);
    ASSERT_TRUE(wide.accelerationMultiplier);
    // 0.75 / 0.5625 makes 1.333, where the plain ratio for an aspect of 1.2 would be 2.133.
    EXPECT_FLOAT_EQ(*wide.accelerationMultiplier, TABLET / PORTRAIT); // capped at 3:4
}

TEST(BrickGridLayout, CenterAndSidesDropFromTheirEnds)
{
    LogCapture log;
    struct Case {
        LevelData::Level::DynamicColumns drop;
        int columns;
        float aspect;
        std::vector<int> kept;
    };
    using D = LevelData::Level::DynamicColumns;
    // With 11 columns the single middle one, 5, goes first and then its left neighbour 4. With 12
    // there are two in the middle, and the right one, 6, is the start.
    const Case cases[] = {
        {D::Center, 11, 0.68f, {0, 1, 2, 3, 4, 6, 7, 8, 9, 10}},
        {D::Center, 11, 0.62f, {0, 1, 2, 3, 6, 7, 8, 9, 10}},
        {D::Center, 12, PORTRAIT, {0, 1, 2, 3, 4, 8, 9, 10, 11}}, // 6, then 5, then 7
        {D::Sides, 12, PORTRAIT, {2, 3, 4, 5, 6, 7, 8, 9, 10}},   // 0, then 11, then 1
        {D::Left, 12, PORTRAIT, {3, 4, 5, 6, 7, 8, 9, 10, 11}},
        {D::Right, 12, PORTRAIT, {0, 1, 2, 3, 4, 5, 6, 7, 8}},
    };
    for (const Case& c : cases) {
        BrickGridLayout layout(Rules(c.columns, c.drop), Field(c.aspect));
        EXPECT_EQ(layout.KeptColumns(), c.kept) << "rule " << static_cast<int>(c.drop) << " columns " << c.columns;
        // Kept columns hold on to their numbers from the level, so the last one can lie above the
        // number kept: 11 where 9 columns stay.
        EXPECT_EQ(layout.lastKeptColumn(), c.kept.back());
    }
    EXPECT_TRUE(log.Lines().empty());
}

TEST(BrickGridLayout, HalfColumnsDropWholeBricks)
{
    LogCapture log;
    const auto rules = Rules(24, LevelData::Level::DynamicColumns::Center, LevelData::Level::DynamicColumnsRestriction::None, 2);
    // A quarter of 12 bricks is 3, and the count is given in half columns, hence 6.
    EXPECT_EQ(BrickGridLayout::GetColumnsToRemove(24, rules, PORTRAIT, PORTRAIT).count, 6);

    BrickGridLayout layout(rules, Field());
    EXPECT_EQ(layout.visibleBrickColumns(), 9);
    EXPECT_FLOAT_EQ(layout.baseScale(), 0.5f); // 9 wide / 9 bricks / 2 per brick
    EXPECT_FLOAT_EQ(layout.columnStep(), 0.5f);
    // Pairs from the middle: 12-13, then 10-11, then 14-15.
    EXPECT_EQ(layout.KeptColumns(), (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 16, 17, 18, 19, 20, 21, 22, 23}));
    EXPECT_TRUE(log.Lines().empty());

    // ForceOddNumber works on whole bricks: 12 bricks, 3 to drop leaves 9.
    const auto odd = Rules(24, LevelData::Level::DynamicColumns::Center, LevelData::Level::DynamicColumnsRestriction::ForceOddNumber, 2);
    EXPECT_EQ(BrickGridLayout::GetColumnsToRemove(24, odd, PORTRAIT, PORTRAIT).count, 6);
    // Dropping 3 of 12 bricks would leave 9, so only 2 go, which is 4 half columns.
    const auto even = Rules(24, LevelData::Level::DynamicColumns::Center, LevelData::Level::DynamicColumnsRestriction::ForceEvenNumber, 2);
    EXPECT_EQ(BrickGridLayout::GetColumnsToRemove(24, even, PORTRAIT, PORTRAIT).count, 4);
}

TEST(BrickGridLayout, HalfColumnsWithOddCountsAreReported)
{
    LogCapture log;
    // Both the width of 23 and the list of three entries are odd, so the checks on either of them
    // speak up. Comparing the whole list fixes the order and number of the messages too, and shows
    // that construction carries on after each one.
    auto rules = Rules(23, LevelData::Level::DynamicColumns::Center, LevelData::Level::DynamicColumnsRestriction::None, 2);
    rules.dynamicColumnsCustom = std::vector<int>{11, 12, 10};
    BrickGridLayout layout(rules, Field());
    EXPECT_EQ(log.Texts(LogLevel::Error),
              (std::vector<std::string>{
                  "[GetColumnsToRemove] layoutVersion 2 requires total columns to be a pair number!",
                  "[GetColumnsToRemove] layoutVersion 2 requires size of dynamicColumnsCustom to be a pair number!",
                  "columnsToRemove must be a pair number in layoutVersion 2",
                  "size of dynamicColumnsPriority must be a pair number in layoutVersion 2",
              }));
}

TEST(BrickGridLayout, CustomDropListIsFollowedInOrder)
{
    LogCapture log;
    auto rules = Rules(12, LevelData::Level::DynamicColumns::Center);
    // Three columns have to go at 9:16, so the fourth entry is not used and column 3 stays.
    rules.dynamicColumnsCustom = std::vector<int>{11, 0, 7, 3};
    BrickGridLayout layout(rules, Field());
    EXPECT_EQ(layout.KeptColumns(), (std::vector<int>{1, 2, 3, 4, 5, 6, 8, 9, 10}));
    EXPECT_TRUE(log.Lines().empty());

    // One entry for three drops: the count itself shrinks to 1, and the layout reckons with 11
    // bricks across instead of 9.
    rules.dynamicColumnsCustom = std::vector<int>{4};
    BrickGridLayout shortList(rules, Field());
    EXPECT_EQ(shortList.columnsToRemove().count, 1);
    EXPECT_EQ(shortList.visibleBrickColumns(), 11);
    EXPECT_EQ(log.Texts(LogLevel::Warning),
              (std::vector<std::string>{"[GetColumnsToRemove] 'dynamicColumnsCustom' array doesn't have enough data! 2 "
                                        "columns won't be removed. Add more columns to 'dynamicColumnsCustom'"}));

    // An entry outside the grid or named twice drops nothing: the bricks keep the width they were scaled for.
    log.Clear();
    // Entries 2 and 5 each drop a column, while the second 2 and the 40 are passed over. So 2 of
    // the 3 wanted columns go, 10 stay and 1 is reported.
    rules.dynamicColumnsCustom = std::vector<int>{2, 2, 40, 5};
    BrickGridLayout faulty(rules, Field());
    EXPECT_EQ(faulty.KeptColumns().size(), 10u);
    EXPECT_EQ(log.Texts(LogLevel::Error),
              (std::vector<std::string>{"Error:1 columns could not be removed using dynamicColumnsCustom"}));
}

TEST(BrickGridLayout, BricksFillTheScreenWidthRowByRow)
{
    BrickGridLayout layout(Rules(12, LevelData::Level::DynamicColumns::Center), Field());
    GridCells grid;
    for (int c = 0; c < 12; ++c) {
        grid.cells[{0, c}] = 1;
    }
    // Row 1 stays empty but still takes up its height, which shows in the y of the last brick.
    grid.cells[{2, 0}] = 1;
    layout.Walk(grid);
    ASSERT_EQ(grid.bricks.size(), 10u); // 9 kept columns in row 0, one in row 2
    EXPECT_FLOAT_EQ(layout.baseScale(), 0.5f);
    // At scale 0.5 a brick is 1 wide and 0.5 high, so the first centre is at -4.5 + 0.5 and the
    // ninth at -4.5 + 8.5.
    EXPECT_FLOAT_EQ(grid.bricks.front().position.x, -4.0f);
    EXPECT_FLOAT_EQ(grid.bricks[8].position.x, 4.0f);
    // The placement carries the level's own column number, not the index among the kept ones,
    // which would be 8.
    EXPECT_EQ(grid.bricks[8].column, 11);
    EXPECT_FLOAT_EQ(grid.bricks.front().position.y, -0.25f);
    // Row 2 has its centre two and a half rows down: -2.5 * 0.5.
    EXPECT_FLOAT_EQ(grid.bricks[9].position.y, -1.25f);
    EXPECT_EQ(grid.bricks[9].bounds, glm::vec3(1.0f, 0.5f, 0.5f));
}

TEST(BrickGridLayout, VerticalBricksSitHalfARowLower)
{
    LogCapture log;
    // Eight half columns make four bricks, each 2.25 wide and 1.125 high.
    auto rules = Rules(8, LevelData::Level::DynamicColumns::None, LevelData::Level::DynamicColumnsRestriction::None, 2);
    GridCells grid;
    grid.cells[{0, 0}] = 1;  // horizontal over columns 0-1
    grid.cells[{0, 2}] = -1; // vertical in column 2, rows 0-1
    grid.cells[{0, 7}] = 1;  // horizontal on the last column: would hang over the edge
    grid.cells[{1, 7}] = -1; // vertical on the last column fits
    grid.cells[{0, 3}] = 3;  // horizontal from an odd half column
    BrickGridLayout layout(rules, Field(TABLET));
    layout.Walk(grid);
    // Five cells are set and four bricks come out: the horizontal one in row 0, column 7 is left
    // out without a log message. Placing goes row by row, so index 3 is the vertical brick of row
    // 1.
    ASSERT_EQ(grid.bricks.size(), 4u);
    const float w = layout.cellSize().x; // 9 / 4 bricks
    const float h = layout.cellSize().y;
    EXPECT_FLOAT_EQ(w, 2.25f);
    EXPECT_EQ(grid.bricks[0].position, glm::vec2(-4.5f + w * 0.5f, -h * 0.5f));
    // A vertical brick is one half column wide, so its centre lies a quarter of w past the left
    // edge of its column. It covers rows 0 and 1 and is centred on the border between them, at -h.
    EXPECT_EQ(grid.bricks[1].position, glm::vec2(-4.5f + w + w * 0.25f, -h));
    EXPECT_FLOAT_EQ(grid.bricks[1].rotation, 90.0f);
    EXPECT_EQ(grid.bricks[3].column, 7);
    EXPECT_EQ(grid.bricks[3].position, glm::vec2(-4.5f + 3.5f * w + w * 0.25f, -2.0f * h));
    EXPECT_TRUE(log.Lines().empty());
}

TEST(BrickGridLayout, UnknownRotationIsLoggedAndPlacedAsHorizontal)
{
    // Gives one cell an angle that is neither 0 nor 90, which the numbers in GridCells cannot
    // express.
    struct Tilted : GridCells {
        std::optional<float> ResolveBrick(int r, int c) override
        {
            return r == 0 && c == 0 ? std::optional<float>(45.0f) : std::nullopt;
        }
    } grid;
    LogCapture log;
    BrickGridLayout layout(Rules(4, LevelData::Level::DynamicColumns::None), Field());
    layout.Walk(grid);
    ASSERT_EQ(grid.bricks.size(), 1u);
    // Half a cell from the left edge is where a horizontal brick in column 0 sits.
    EXPECT_FLOAT_EQ(grid.bricks[0].position.x, -4.5f + layout.cellSize().x * 0.5f);
    EXPECT_EQ(log.Texts(LogLevel::Error), (std::vector<std::string>{"Unhandled rotation case. rotation=45"}));
}

TEST(BrickGridLayout, TeleporterOffsetSkipsDroppedColumns)
{
    LogCapture log;
    auto rules = Rules(12, LevelData::Level::DynamicColumns::Center);
    rules.dynamicColumnsCustom = std::vector<int>{4, 9, 10};
    GridCells grid;
    // A record gives the columns to the right, the rows up, and whether the teleporter sits level
    // with vertical bricks.
    grid.teleporters[0] = {3, 0, false};   // right across column 4
    grid.teleporters[1] = {-3, 1, true};   // left across column 4, one row up, level with vertical bricks
    grid.teleporters[2] = {0, 2, false};   // above the grid
    grid.teleporters[3] = {7, 0, false};   // beyond the last column
    // From column 2, three to the right is 5; from column 6, three to the left is 3. Both ways
    // cross the dropped column 4, so the shift on screen is 2 cells and not 3.
    grid.cells[{0, 2}] = 100;
    grid.cells[{1, 6}] = -101;
    // Row 1 less 2 is -1, and column 5 plus 7 is 12. Both lie just outside the grid, so these two
    // teleporters are logged and not placed.
    grid.cells[{1, 0}] = 102;
    grid.cells[{2, 5}] = 103;
    BrickGridLayout layout(rules, Field());
    layout.Walk(grid);
    const float cw = layout.cellSize().x;
    const float h = layout.cellSize().y;
    ASSERT_EQ(grid.placedTeleporters.size(), 2u);
    EXPECT_EQ(grid.placedTeleporters[0].offset, glm::vec2(2.0f * cw, 0.0f));
    EXPECT_EQ(grid.placedTeleporters[0].position, glm::vec2(-4.5f + 2.5f * cw, -0.5f * h));
    EXPECT_EQ(grid.placedTeleporters[1].offset, glm::vec2(-2.0f * cw, h));
    EXPECT_FLOAT_EQ(grid.placedTeleporters[1].position.y, -2.0f * h); // row 1, half a row lower
    EXPECT_EQ(log.Texts(LogLevel::Error), (std::vector<std::string>{
                                              "Invalid teleport destination (row -1 not found)",
                                              "Invalid teleport destination (column 12 not found)",
                                          }));
}

TEST(BrickGridLayout, MaxRowsAndVerticalAlignment)
{
    LogCapture log;
    const BrickPlayField field = Field();
    // 9 bricks across 9 units: rows of 0.5 between heights 6 and -4.
    EXPECT_EQ(BrickGridLayout::GetMaxBrickRows(12, Rules(12, LevelData::Level::DynamicColumns::Center), field), 20);
    // With all 12 bricks a row is 0.375 high; 10 / 0.375 is 26.67, and part of a row does not
    // count.
    EXPECT_EQ(BrickGridLayout::GetMaxBrickRows(12, Rules(12, LevelData::Level::DynamicColumns::None), field), 26);
    EXPECT_EQ(BrickGridLayout::GetMaxBrickRows(
                  24, Rules(24, LevelData::Level::DynamicColumns::Center, LevelData::Level::DynamicColumnsRestriction::None, 2), field),
              20);

    using V = LevelData::Level::VerticalAlign;
    // Four rows of 0.5 are 2 high. The height is that of the grid's top edge, so Bottom gives -4 +
    // 2, and Middle lies halfway between 6 and -2.
    const std::pair<V, float> cases[] = {{V::Top, 6.0f}, {V::Middle, 2.0f}, {V::Bottom, -2.0f}};
    for (const auto& [align, height] : cases) {
        auto rules = Rules(12, LevelData::Level::DynamicColumns::Center);
        rules.verticalAlign = align;
        EXPECT_FLOAT_EQ(BrickGridLayout(rules, field).ContainerHeight(), height) << static_cast<int>(align);
    }
}

} // namespace
} // namespace kelvane
