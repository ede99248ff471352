/*
 * Keeps a menu's buttons as rows and moves one selection, a row and a column, between them for a
 * gamepad. Add builds the rows, SetDefaultSelection picks a starting button, and ChangeSelection
 * searches for the next visible one, wrapping at the ends, and moves the highlight through MoveTo.
 * Buttons can be hidden or destroyed while selected, so visibility is tested at the time of each
 * search or click.
 */
#include "ui/NavigationData.h"

#include "platform/objects/GameObject.h"
#include "ui/ButtonHandler.h"

namespace kelvane {

void NavigationData::Add(ButtonHandler* handler) { Add(std::vector<ButtonHandler*>{handler}); }

void NavigationData::Add(const std::vector<ButtonHandler*>& handlers)
{
    std::vector<NavigationItem> row;
    row.reserve(handlers.size());
    // A null handler keeps its column as an empty Ref, which IsVisible rejects, so searches pass
    // over it.
    for (ButtonHandler* h : handlers) {
        row.push_back({h ? h->refAs<ButtonHandler>() : Ref<ButtonHandler>()});
    }
    m_rows.push_back(std::move(row));
}

const NavigationData::NavigationItem* NavigationData::GetItemAt(int index, int subIndex) const
{
    if (index < 0 || index >= static_cast<int>(m_rows.size())) {
        return nullptr;
    }
    const auto& row = m_rows[static_cast<std::size_t>(index)];
    // Checked against this row's own length, since rows may differ in size.
    if (subIndex < 0 || subIndex >= static_cast<int>(row.size())) {
        return nullptr;
    }
    return &row[static_cast<std::size_t>(subIndex)];
}

ButtonHandler* NavigationData::GetSelectedItem() const
{
    const NavigationItem* item = GetItemAt(m_selection.index, m_selection.subIndex);
    return item ? item->handler.get() : nullptr;
}

// The order matters: the object is asked only once the button is known to exist. A button under an
// inactive parent counts as hidden.
bool NavigationData::IsVisible(const NavigationItem& item)
{
    const ButtonHandler* button = item.handler.get();
    return button && !button->isDestroyed() && button->gameObject().activeInHierarchy();
}

bool NavigationData::IsSelectionVisible() const
{
    const NavigationItem* item = GetItemAt(m_selection.index, m_selection.subIndex);
    return item && IsVisible(*item);
}

bool NavigationData::IsSelected(const Component* button) const
{
    // Without the null test, a null button would equal an empty selection.
    return button && GetSelectedItem() == button;
}

// Does not ask for visibility, so a button hidden while highlighted can still have its highlight
// removed.
void NavigationData::HighlightSelection(bool highlight)
{
    if (ButtonHandler* button = GetSelectedItem(); button && !button->isDestroyed()) {
        button->SetGamepadHighlight(highlight);
    }
}

void NavigationData::ClickSelection()
{
    if (IsSelectionVisible()) {
        GetSelectedItem()->OnGamepadClick();
    }
}

void NavigationData::SelectFirstVisible()
{
    for (int r = 0; r < static_cast<int>(m_rows.size()); ++r) {
        const int column = FindVisibleInRow(r, 0);
        if (column >= 0) {
            m_selection = {r, column};
            return;
        }
    }
    m_selection = {};
}

void NavigationData::ClearSelection()
{
    // Must come before the selection changes, as it acts on the current one.
    HighlightSelection(false);
    SelectFirstVisible();
}

void NavigationData::SetDefaultSelection(bool highlight)
{
    SelectFirstVisible();
    if (highlight) {
        HighlightSelection(true);
    }
}

// The row must be valid; it is not checked. Four buttons with start 2 are tried as 2, 3, 0, 1, and
// a start past a shorter row's end becomes 0.
int NavigationData::FindVisibleInRow(int row, int start) const
{
    const auto& items = m_rows[static_cast<std::size_t>(row)];
    const int count = static_cast<int>(items.size());
    if (count == 0) {
        return -1;
    }
    if (start < 0 || start >= count) {
        start = 0;
    }
    for (int k = 0; k < count; ++k) {
        const int column = (start + k) % count;
        if (IsVisible(items[static_cast<std::size_t>(column)])) {
            return column;
        }
    }
    return -1;
}

void NavigationData::MoveTo(int index, int subIndex)
{
    HighlightSelection(false);
    m_selection = {index, subIndex};
    HighlightSelection(true);
}

// With four rows, stepping up from row 0 gives (-1 % 4 + 4) % 4 = 3. The search starts at the
// current column, and the column found replaces it.
bool NavigationData::ChangeSelectionIndex(int step)
{
    const int count = static_cast<int>(m_rows.size());
    if (count == 0) {
        return false;
    }
    const int current = m_selection.index < 0 || m_selection.index >= count ? 0 : m_selection.index;
    for (int k = 1; k < count; ++k) {
        const int row = ((current + step * k) % count + count) % count;
        const int column = FindVisibleInRow(row, m_selection.subIndex);
        if (column >= 0) {
            MoveTo(row, column);
            return true;
        }
    }
    return false; // back at the current row: nothing moves
}

// Unlike the row search, an invalid row fails here instead of counting as row 0.
bool NavigationData::ChangeSelectionSubIndex(int step)
{
    const int rowCount = static_cast<int>(m_rows.size());
    if (m_selection.index < 0 || m_selection.index >= rowCount) {
        return false;
    }
    const auto& items = m_rows[static_cast<std::size_t>(m_selection.index)];
    const int count = static_cast<int>(items.size());
    if (count == 0) {
        return false;
    }
    const int current = m_selection.subIndex < 0 || m_selection.subIndex >= count ? 0 : m_selection.subIndex;
    for (int k = 1; k < count; ++k) {
        const int column = ((current + step * k) % count + count) % count;
        if (IsVisible(items[static_cast<std::size_t>(column)])) {
            MoveTo(m_selection.index, column);
            return true;
        }
    }
    return false;
}

bool NavigationData::ChangeSelection(NavigationDir dir)
{
    switch (dir) {
    case NavigationDir::Up: return ChangeSelectionIndex(-1);
    case NavigationDir::Down: return ChangeSelectionIndex(1);
    case NavigationDir::Left: return ChangeSelectionSubIndex(-1);
    case NavigationDir::Right: return ChangeSelectionSubIndex(1);
    }
    return false;
}

} // namespace kelvane
