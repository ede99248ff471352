#include "ui/NavigationData.h"

#include "ui/ButtonHandler.h"

namespace kelvane {

void NavigationData::Add(ButtonHandler* handler) { Add(std::vector<ButtonHandler*>{handler}); }

void NavigationData::Add(const std::vector<ButtonHandler*>& handlers)
{
    std::vector<NavigationItem> row;
    row.reserve(handlers.size());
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
    if (subIndex < 0 || subIndex >= static_cast<int>(row.size())) {
        return nullptr;
    }
    return &row[static_cast<std::size_t>(subIndex)];
}

} // namespace kelvane
