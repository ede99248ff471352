#include "play/BoxGrid.h"

#include <algorithm>
#include <cmath>

#include <glm/common.hpp>

namespace kelvane {
namespace {

// The grid is at most this many cells along each axis (a field holds a few dozen bricks across).
constexpr int MOST_CELLS = 64;
// World units a way's sweep is widened by when its cells are picked, against rounding: a cell taken in
// excess only has its boxes tested as usual.
constexpr float MARGIN = 1e-3f;

// A box with finite corners in order; with any other, every way is checked against all boxes.
bool Fileable(const BotPilot::Box& box)
{
    return std::isfinite(box.min.x) && std::isfinite(box.min.y) && std::isfinite(box.max.x) &&
           std::isfinite(box.max.y) && box.min.x <= box.max.x && box.min.y <= box.max.y;
}

} // namespace

void BoxGrid::Build(std::span<const BotPilot::Box> boxes)
{
    if (m_built && std::equal(boxes.begin(), boxes.end(), m_boxes.begin(), m_boxes.end())) {
        return;
    }
    m_built = true;
    m_boxes.assign(boxes.begin(), boxes.end());
    m_columns = 0;
    m_rows = 0;
    m_cellStart.clear();
    m_items.clear();
    glm::vec2 lo(0.0f);
    glm::vec2 hi(0.0f);
    glm::vec2 sizes(0.0f);
    std::size_t filed = 0;
    for (const BotPilot::Box& box : boxes) {
        if (!Fileable(box)) {
            return;
        }
        lo = filed == 0 ? box.min : glm::min(lo, box.min);
        hi = filed == 0 ? box.max : glm::max(hi, box.max);
        sizes += glm::abs(box.max - box.min);
        ++filed;
    }
    if (filed == 0) {
        return;
    }
    // Cells about as large as the average box.
    const glm::vec2 span = hi - lo;
    const glm::vec2 average = sizes / static_cast<float>(filed);
    const auto cellsAlong = [](float length, float cell) {
        if (!(length > 0.0f) || !(cell > 0.0f)) {
            return 1;
        }
        return static_cast<int>(std::clamp(std::ceil(length / cell), 1.0f, static_cast<float>(MOST_CELLS)));
    };
    m_columns = cellsAlong(span.x, average.x);
    m_rows = cellsAlong(span.y, average.y);
    m_origin = lo;
    m_cellSize = {span.x > 0.0f ? span.x / static_cast<float>(m_columns) : 1.0f,
                  span.y > 0.0f ? span.y / static_cast<float>(m_rows) : 1.0f};

    // Each box goes into every cell its box overlaps: counted, then placed.
    const std::size_t cells = static_cast<std::size_t>(m_columns) * static_cast<std::size_t>(m_rows);
    m_cellStart.assign(cells + 1, 0);
    for (const BotPilot::Box& box : boxes) {
        for (int row = Row(box.min.y); row <= Row(box.max.y); ++row) {
            for (int column = Column(box.min.x); column <= Column(box.max.x); ++column) {
                ++m_cellStart[static_cast<std::size_t>(row * m_columns + column) + 1];
            }
        }
    }
    for (std::size_t c = 0; c < cells; ++c) {
        m_cellStart[c + 1] += m_cellStart[c];
    }
    m_items.resize(m_cellStart[cells]);
    m_fill.assign(m_cellStart.begin(), m_cellStart.end() - 1);
    for (std::size_t i = 0; i < boxes.size(); ++i) {
        const BotPilot::Box& box = boxes[i];
        for (int row = Row(box.min.y); row <= Row(box.max.y); ++row) {
            for (int column = Column(box.min.x); column <= Column(box.max.x); ++column) {
                m_items[m_fill[static_cast<std::size_t>(row * m_columns + column)]++] = static_cast<std::uint32_t>(i);
            }
        }
    }
}

int BoxGrid::Column(float x) const
{
    const float at = (x - m_origin.x) / m_cellSize.x;
    if (!(at >= 0.0f)) {
        return 0;
    }
    return at >= static_cast<float>(m_columns) ? m_columns - 1 : static_cast<int>(at);
}

int BoxGrid::Row(float y) const
{
    const float at = (y - m_origin.y) / m_cellSize.y;
    if (!(at >= 0.0f)) {
        return 0;
    }
    return at >= static_cast<float>(m_rows) ? m_rows - 1 : static_cast<int>(at);
}

bool BoxGrid::PathClear(glm::vec2 from, glm::vec2 to, float radius, std::size_t except) const
{
    if (m_columns == 0 || !std::isfinite(from.x) || !std::isfinite(from.y) || !std::isfinite(to.x) ||
        !std::isfinite(to.y) || !std::isfinite(radius)) {
        return BotPilot::PathClear(from, to, radius, m_boxes, except);
    }
    const BotPilot::Way way(from, to, radius);
    const float reach = std::abs(radius) + MARGIN;
    // A box the way meets has a point within `reach` of the segment across each axis: it sits in a cell of
    // a column the sweep crosses, at a height the segment passes within that column's span (and reach).
    const int firstColumn = Column(way.low.x - reach);
    const int lastColumn = Column(way.high.x + reach);
    for (int column = firstColumn; column <= lastColumn; ++column) {
        const float left = m_origin.x + static_cast<float>(column) * m_cellSize.x - reach;
        const float right = left + m_cellSize.x + 2.0f * reach;
        float t0 = 0.0f;
        float t1 = 1.0f;
        if (std::abs(way.delta.x) > 1e-6f) {
            t0 = (left - from.x) / way.delta.x;
            t1 = (right - from.x) / way.delta.x;
            if (t0 > t1) {
                std::swap(t0, t1);
            }
            t0 = std::max(t0, 0.0f);
            t1 = std::min(t1, 1.0f);
            if (t0 > t1) {
                continue;
            }
        }
        const float y0 = from.y + way.delta.y * t0;
        const float y1 = from.y + way.delta.y * t1;
        const int firstRow = Row(std::min(y0, y1) - reach);
        const int lastRow = Row(std::max(y0, y1) + reach);
        for (int row = firstRow; row <= lastRow; ++row) {
            const auto cell = static_cast<std::size_t>(row * m_columns + column);
            for (std::uint32_t k = m_cellStart[cell]; k < m_cellStart[cell + 1]; ++k) {
                const std::uint32_t i = m_items[k];
                if (i != except && way.Meets(m_boxes[i])) {
                    return false;
                }
            }
        }
    }
    return true;
}

} // namespace kelvane
