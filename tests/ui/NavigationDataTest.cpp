/*
 * Checks how a selection moves over rows of buttons and how the gamepad controller drives it.
 * GridTest turns strings into a NavigationData, so a case can be read as a small picture, and
 * compares the id of the selected button afterwards. GridNavigationTest adds headless audio and an
 * injected pad, so the same kind of grid is moved by presses that pass through GamepadController.
 * The controller is handed the address of a local grid, so those tests discard it before the grid
 * goes out of scope.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "foundation/AudioController.h"
#include "foundation/GamepadController.h"
#include "platform/audio/headless/HeadlessAudioSystem.h"
#include "platform/input/InputInjector.h"
#include "support/RunFixture.h"
#include "ui/ButtonHandler.h"
#include "ui/NavigationData.h"

namespace kelvane::test {
namespace {

// Grids of plain buttons named by their letters; '-' is a hidden button, '0' a missing one.
class GridTest : public RunFixture {
protected:
    // Each character becomes one column, so an empty string gives a row with no buttons. Hidden
    // buttons exist but are inactive, while missing ones are null entries; both must be passed
    // over, by different checks.
    NavigationData Grid(const std::vector<std::string>& rows)
    {
        NavigationData grid;
        for (const std::string& row : rows) {
            std::vector<ButtonHandler*> buttons;
            for (char c : row) {
                if (c == '0') {
                    buttons.push_back(nullptr);
                    continue;
                }
                GameObject& object = Make(std::string(1, c));
                ButtonHandler& button = object.AddComponent<ButtonHandler>();
                button.id = std::string(1, c);
                object.SetActive(c != '-');
                buttons.push_back(&button);
            }
            grid.Add(buttons);
        }
        return grid;
    }
    // Falls back to "none" when the grid has no selected button, so a failed comparison prints a
    // readable word instead of crashing on a null pointer.
    static std::string Selected(const NavigationData& grid)
    {
        const ButtonHandler* button = grid.GetSelectedItem();
        return button ? button->id : "none";
    }
};

TEST_F(GridTest, MovesSkipHiddenButtonsAndWrap)
{
    struct Case {
        const char* what;
        std::vector<std::string> rows;
        NavigationData::NavigationSelection from;
        NavigationDir dir;
        bool moves;
        const char* lands;
    };
    using D = NavigationDir;
    // The selection is {row, column}, counted from 0. In the first case b at {0, 1} goes past the
    // hidden row and keeps column 1, landing on d. In the hidden column case the search goes on
    // from column 1 to column 2, so it finds f and not d.
    const Case cases[] = {
        {"a hidden middle row is skipped", {"ab", "--", "cd"}, {0, 1}, D::Down, true, "d"},
        {"into a shorter row: column 0", {"abc", "d"}, {0, 2}, D::Down, true, "d"},
        {"down from the last row wraps", {"a", "b", "c"}, {2, 0}, D::Down, true, "a"},
        {"up from the first row wraps", {"a", "b", "c"}, {0, 0}, D::Up, true, "c"},
        {"the same column when visible", {"abc", "def"}, {0, 1}, D::Down, true, "e"},
        {"a hidden column: on round the row", {"abc", "d-f"}, {0, 1}, D::Down, true, "f"},
        {"right wraps round the row", {"abc"}, {0, 2}, D::Right, true, "a"},
        {"left skips a hidden button", {"a-c"}, {0, 2}, D::Left, true, "a"},
        {"one visible button: no move", {"a", "-"}, {0, 0}, D::Down, false, "a"},
        {"one in its row: no move", {"a-"}, {0, 0}, D::Right, false, "a"},
        {"a missing button is hidden", {"a", "0", "b"}, {0, 0}, D::Down, true, "b"},
        {"an empty row is skipped", {"a", "", "b"}, {0, 0}, D::Down, true, "b"},
    };
    for (const Case& c : cases) {
        NavigationData grid = Grid(c.rows);
        // Written straight into the grid, so the starting point does not depend on the default
        // selection.
        grid.selection() = c.from;
        EXPECT_EQ(grid.ChangeSelection(c.dir), c.moves) << c.what;
        EXPECT_EQ(Selected(grid), c.lands) << c.what;
    }
}

TEST_F(GridTest, AGridWithNothingToSelectDoesNothing)
{
    // No rows, one empty row, one missing button, and a missing one above a hidden one. Each call
    // below must cope with having no target, and the selection must stay at {0, 0}.
    for (const std::vector<std::string>& rows : {std::vector<std::string>{}, {""}, {"0"}, {"0", "-"}}) {
        NavigationData grid = Grid(rows);
        for (NavigationDir dir : {NavigationDir::Up, NavigationDir::Down, NavigationDir::Left, NavigationDir::Right}) {
            EXPECT_FALSE(grid.ChangeSelection(dir));
        }
        grid.SetDefaultSelection(true);
        grid.HighlightSelection(true);
        grid.ClickSelection();
        EXPECT_FALSE(grid.IsSelectionVisible());
        EXPECT_EQ(grid.selection().index, 0);
        EXPECT_EQ(grid.selection().subIndex, 0);
    }
}

TEST_F(GridTest, TheFirstVisibleButtonIsTheDefaultAndADestroyedOneCountsAsHidden)
{
    NavigationData grid = Grid({"-0", "ab"});
    // Row 0 holds only a hidden and a missing button, so the default has to come from row 1.
    grid.SetDefaultSelection(true);
    EXPECT_EQ(Selected(grid), "a");
    EXPECT_TRUE(grid.GetSelectedItem()->isGamepadHighlighted());
    ASSERT_TRUE(grid.ChangeSelection(NavigationDir::Right));
    EXPECT_FALSE(grid.GetItemAt(1, 0)->handler->isGamepadHighlighted()) << "the old button lost the highlight";
    Destroy(grid.GetItemAt(1, 0)->handler->gameObject());
    Frames(1);
    // With a destroyed, b is the one visible button left, so a move has nowhere to land and
    // reports false.
    EXPECT_FALSE(grid.ChangeSelection(NavigationDir::Left)) << "the destroyed button is not a place to go";
    grid.ClearSelection();
    // Clearing does not go back to {0, 0}, where the hidden button sits; it ends on the first
    // visible button, now b.
    EXPECT_EQ(Selected(grid), "b");
}

// The controller over a real grid: A clicks the highlighted button, moves play the select sound.
class GridNavigationTest : public GridTest {
protected:
    // The members are references to systems owned by the run, set up in the order they are
    // declared: audio, then pad. The audio object stays inactive until its clip is assigned, so
    // the controller already has the select sound when it becomes active. The pad is connected and
    // given a frame before the controller is asked to look for it.
    GridNavigationTest()
        : audio(static_cast<HeadlessAudioSystem&>(run->AddSystem<AudioSystem>(
              std::make_unique<HeadlessAudioSystem>(run->time(), run->resources().folder())))),
          pad(InputInjector::AddHeadlessInput(*run))
    {
        GameObject& object = Make("AudioController");
        object.SetActive(false);
        AudioController& sounds = object.AddComponent<AudioController>();
        sounds.OnSelectButton = audio.CreateClip("OnSelectButton", 1, 1000, std::vector<std::int16_t>(100, 1000));
        object.SetActive(true);
        pad.PadConnect("Xbox 360 Controller");
        Frames(1);
        GamepadController::instance()->CheckConnection();
    }
    // Held for one frame and then released for long enough that the next call counts as a new
    // press, not as a repeat of this one.
    void Press(Input::ControllerButton button)
    {
        pad.PadButton(button, true);
        Frames(1);
        pad.PadButton(button, false);
        Frames(15); // past the repeat wait
    }
    // Counts since the fixture was built, not since the last call, so an unchanged total means the
    // presses in between were silent.
    int SelectSounds() const
    {
        int count = 0;
        for (const auto& e : audio.events()) {
            count += e.clip == "OnSelectButton" ? 1 : 0;
        }
        return count;
    }

    HeadlessAudioSystem& audio;
    InputInjector& pad;
};

TEST_F(GridNavigationTest, TheDPadMovesTheHighlightWithASoundAndAClicksIt)
{
    NavigationData grid = Grid({"ab", "c"});
    std::vector<std::string> clicked;
    for (const auto& row : grid.rows()) {
        for (const auto& item : row) {
            // The id is copied into the callback, while the list is captured by reference and must
            // outlive the clicks. The handler is used unchecked, so this grid must not contain a
            // '0'.
            item.handler->SetOnClickCallback([&clicked, id = item.handler->id] { clicked.push_back(id); });
        }
    }
    GamepadController& controller = *GamepadController::instance();
    controller.SetNavigationData(&grid, true);
    EXPECT_TRUE(grid.GetItemAt(0, 0)->handler->isGamepadHighlighted());
    // Right goes from a to b. Down then finds no column 1 in the second row and falls back to
    // column 0, which is c: two moves, two sounds.
    Press(Input::ControllerButton::DPadRight);
    Press(Input::ControllerButton::DPadDown);
    EXPECT_EQ(Selected(grid), "c");
    EXPECT_EQ(SelectSounds(), 2);
    Press(Input::ControllerButton::A);
    EXPECT_EQ(clicked, std::vector<std::string>{"c"});
    EXPECT_TRUE(grid.GetSelectedItem()->isGamepadHighlighted());

    // A hidden selection hands the highlight on; one visible button moves nowhere and stays quiet.
    grid.GetSelectedItem()->gameObject().SetActive(false);
    // Hides b as well, so a is the one button the highlight can go to. Hiding alone is not relied
    // on to move it: the call below tells the controller.
    grid.GetItemAt(0, 1)->handler->gameObject().SetActive(false);
    controller.OnNavigationItemVisibilityChange({grid.GetSelectedItem()});
    EXPECT_EQ(Selected(grid), "a");
    EXPECT_TRUE(grid.GetSelectedItem()->isGamepadHighlighted());
    Press(Input::ControllerButton::DPadDown);
    Press(Input::ControllerButton::DPadRight);
    EXPECT_EQ(Selected(grid), "a");
    EXPECT_EQ(SelectSounds(), 2);
    controller.DiscardNavigationData(&grid);
}

} // namespace
} // namespace kelvane::test

namespace kelvane::test {
namespace {

TEST_F(GridNavigationTest, AGridThatBecomesCurrentWithItsSelectionHiddenLightsTheFirstVisibleButton)
{
    NavigationData grid = Grid({"ab", "c"});
    // {1, 0} is c, which is hidden before the controller sees the grid. The selection has to move
    // to a, or a press of A would act on a button nobody can see.
    grid.selection() = {1, 0};
    grid.GetSelectedItem()->gameObject().SetActive(false); // kept from an earlier visit, hidden since
    GamepadController& controller = *GamepadController::instance();
    controller.SetNavigationData(&grid, false);
    EXPECT_EQ(Selected(grid), "a") << "A acts on what is lit";
    EXPECT_TRUE(grid.GetSelectedItem()->isGamepadHighlighted());
    controller.DiscardNavigationData(&grid);
}

} // namespace
} // namespace kelvane::test
