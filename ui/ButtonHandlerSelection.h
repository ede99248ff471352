#pragma once
#include "ui/ButtonHandler.h"

namespace kelvane {

// A button that keeps its pressed look while selected (tabs, upgrade slots): the pointer leaving it or
// going up does not clear the selection look.
class ButtonHandlerSelection : public Cloneable<ButtonHandlerSelection, ButtonHandler> {
public:
    bool isSelected() const { return m_isSelected; }
    // A different value shows the pressed look when selected, else the normal look.
    void SetSelected(bool selected);
    // Applies the look of the current selection again.
    void ForceUpdate();

protected:
    void SetDefaultSprite() override;

private:
    bool m_isSelected = false;
};

} // namespace kelvane
