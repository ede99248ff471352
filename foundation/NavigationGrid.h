#pragma once
#include <vector>

namespace kelvane {

class Component;

enum class NavigationDir : int { Up = 0, Down = 1, Left = 2, Right = 3 };

// A menu's grid of buttons as the gamepad navigation drives it: a selection that moves, shows a highlight
// and is clicked by the confirm button. ui/NavigationData is the grid every menu builds; the navigation
// only holds the grid a menu handed it, never owns it.
class NavigationGrid {
public:
    virtual ~NavigationGrid() = default;
    // Moves the selection one step; false when nothing moved (a single visible button, an empty grid).
    virtual bool ChangeSelection(NavigationDir dir) = 0;
    // Shows or removes the gamepad highlight of the selected button.
    virtual void HighlightSelection(bool highlight) = 0;
    // Removes the highlight and selects the first visible button.
    virtual void ClearSelection() = 0;
    // Selects the first visible button, highlighted when asked.
    virtual void SetDefaultSelection(bool highlight) = 0;
    // The selected button is there and its object active in the scene.
    virtual bool IsSelectionVisible() const = 0;
    // The confirm button on the selected button (a gamepad click).
    virtual void ClickSelection() = 0;
    // `button` (a ButtonHandler) is the selected one.
    virtual bool IsSelected(const Component* button) const = 0;
};

} // namespace kelvane
