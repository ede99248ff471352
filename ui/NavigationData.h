#pragma once
#include <vector>

#include "platform/objects/Ref.h"

namespace kelvane {

class ButtonHandler;

// A menu's buttons as a grid for gamepad navigation: an ordered list of rows, each a row of buttons.
// The menu builds it and hands it to the gamepad navigation (MenuNavigation); the highlight moves over it.
class NavigationData {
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
    void ClearSelection() { m_selection = {}; }

private:
    std::vector<std::vector<NavigationItem>> m_rows;
    NavigationSelection m_selection;
};

// Where menus hand their navigation grids: the gamepad navigation plugs itself into
// ServiceSlot<MenuNavigation>; until then the grids go nowhere.
class MenuNavigation {
public:
    virtual ~MenuNavigation() = default;
    // Who: a menu, when its fade-in starts (clearCurrentSelection true) or when it takes the pad back.
    virtual void SetNavigationData(NavigationData* /*navData*/, bool /*clearCurrentSelection*/) {}
    // Who: a menu being destroyed; forgets the grid if it is the current one.
    virtual void DiscardNavigationData(NavigationData* /*navData*/) {}
};

} // namespace kelvane
