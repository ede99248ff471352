#pragma once
#include <vector>

#include "foundation/NavigationGrid.h"
#include "platform/objects/Ref.h"

namespace kelvane {

class ButtonHandler;

// A menu's buttons as a grid for gamepad navigation: an ordered list of rows, each a row of buttons.
// The menu builds it and hands it to the GamepadController; the highlight moves over it.
//
// A button is visible while its object is active in the scene. Items hold handles: a button that is
// missing or destroyed counts as hidden, so a grid never calls a button that is gone. An empty grid or
// an empty row selects nothing and moves nowhere.
//
// Up and Down step through the rows, wrapping from the last to the first and back, and skip rows with no
// visible button; in a row the search starts at the current column (column 0 in a shorter row) and
// wraps round the row. Left and Right step along the row with wrap-around, skipping hidden buttons.
class NavigationData : public NavigationGrid {
public:
    struct NavigationItem {
        Ref<ButtonHandler> handler; // null when the button is gone
    };
    struct NavigationSelection {
        int index = 0;    // row
        int subIndex = 0; // position in the row
    };

    // A new row with one button, or with these buttons.
    void Add(ButtonHandler* handler);
    void Add(const std::vector<ButtonHandler*>& handlers);

    const std::vector<std::vector<NavigationItem>>& rows() const { return m_rows; }
    std::vector<std::vector<NavigationItem>>& rows() { return m_rows; }
    NavigationSelection& selection() { return m_selection; }
    const NavigationSelection& selection() const { return m_selection; }
    // The item at (row, position), or null outside the grid.
    const NavigationItem* GetItemAt(int index, int subIndex) const;
    // The selected item's button when it is there (visible or not), else null.
    ButtonHandler* GetSelectedItem() const;

    bool ChangeSelection(NavigationDir dir) override;
    void HighlightSelection(bool highlight) override;
    void ClearSelection() override;
    void SetDefaultSelection(bool highlight) override;
    bool IsSelectionVisible() const override;
    void ClickSelection() override;
    bool IsSelected(const Component* button) const override;

    static bool IsVisible(const NavigationItem& item);

private:
    // Selects the first visible button; (0, 0) when none is.
    void SelectFirstVisible();
    bool ChangeSelectionIndex(int step);
    bool ChangeSelectionSubIndex(int step);
    // The first visible column of `row` from `start` round to just before it, or -1.
    int FindVisibleInRow(int row, int start) const;
    void MoveTo(int index, int subIndex);

    std::vector<std::vector<NavigationItem>> m_rows;
    NavigationSelection m_selection;
};

} // namespace kelvane
