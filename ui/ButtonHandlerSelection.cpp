/*
 * Keeps the hover look on a selected button by ignoring requests for the default sprite while the
 * flag is set.
 */
#include "ui/ButtonHandlerSelection.h"

namespace kelvane {

void ButtonHandlerSelection::SetSelected(bool selected)
{
    if (selected == m_isSelected) {
        return;
    }
    // Stored before ForceUpdate, which reads it to pick the sprite.
    m_isSelected = selected;
    ForceUpdate();
}

void ButtonHandlerSelection::ForceUpdate()
{
    if (m_isSelected) {
        SetHoverSprite();
    } else {
        SetDefaultSprite();
    }
}

void ButtonHandlerSelection::SetDefaultSprite()
{
    if (m_isSelected) {
        return;
    }
    ButtonHandler::SetDefaultSprite();
}

} // namespace kelvane
