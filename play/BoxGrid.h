#pragma once
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include <glm/vec2.hpp>

#include "play/BotPilot.h"

namespace kelvane {

// The bot's bricks filed by the cells of a uniform grid (about one brick per cell), so that the check of a
// way looks only at the boxes in the cells the way sweeps and answers as BotPilot::PathClear does against
// all of them. Built each time the bot looks at the field (again only when a box changed); its lists keep
// their room, so a warm rebuild allocates nothing.
class BoxGrid {
public:
    // Files a copy of `boxes`.
    void Build(std::span<const BotPilot::Box> boxes);
    // BotPilot::PathClear(from, to, radius, boxes, except) for the boxes of the last Build.
    bool PathClear(glm::vec2 from, glm::vec2 to, float radius, std::size_t except) const;

private:
    // The cell column or row holding `value` along one axis, clamped to the grid.
    int Column(float x) const;
    int Row(float y) const;

    std::vector<BotPilot::Box> m_boxes;
    bool m_built = false;
    glm::vec2 m_origin{0.0f};   // the lower left corner of cell (0, 0), world units
    glm::vec2 m_cellSize{1.0f}; // world units
    int m_columns = 0;
    int m_rows = 0;
    std::vector<std::uint32_t> m_cellStart; // cell c's boxes are m_items[m_cellStart[c], m_cellStart[c + 1])
    std::vector<std::uint32_t> m_items;     // box indices, cell by cell
    std::vector<std::uint32_t> m_fill;      // Build's scratch: where each cell's next index goes
};

} // namespace kelvane
