/*
 * Keeps a trail as a fixed pool of sections, oldest first, with the live ones packed at the front.
 * Begin sets the position from which the first movement is measured. Each Advance then ages the
 * sections, drops the expired ones, and may append one at the new position if MayAddSection and
 * the minimum distance allow it.
 */
#include "play/TrailRibbon.h"

#include <algorithm>

#include <glm/geometric.hpp>

namespace kelvane {

TrailRibbon::TrailRibbon() : TrailRibbon(Settings{}) {}

TrailRibbon::TrailRibbon(Settings settings) : m_settings(settings)
{
    // Two sections are the fewest that form a quad, and they keep the reserve size below positive.
    m_settings.maxPoints = std::max(2, m_settings.maxPoints);
    const auto points = static_cast<std::size_t>(m_settings.maxPoints);
    m_sections.assign(points, TrailSection{glm::vec3(0.0f), glm::vec3(0.0f, 1.0f, 0.0f), -1.0f});
    m_vertices.assign(2 * points, glm::vec3(0.0f));
    m_colors.assign(2 * points, glm::vec4(0.0f));
    m_uvs.assign(2 * points, glm::vec2(0.0f));
    m_triangles.reserve(6 * points - 6);
    // Each section owns two neighbouring vertices, and each pair of sections shares a quad. For 3
    // points, k = 1 gives the triangles 2, 3, 4 and 4, 3, 5. The indices depend only on the pool
    // size.
    for (std::uint32_t k = 0; k + 1 < points; ++k) {
        const std::uint32_t v = 2 * k;
        m_triangles.insert(m_triangles.end(), {v, v + 1, v + 2, v + 2, v + 1, v + 3});
    }
}

void TrailRibbon::Begin(glm::vec3 position) { m_lastPosition = position; }

// Reading clears the flag, so the caller gets the warning once.
bool TrailRibbon::TakeFullWarning() { return std::exchange(m_fullWarningDue, false); }

void TrailRibbon::Advance(glm::vec3 position, glm::vec3 up, float frameSeconds)
{
    // Age the sections and find the live range. Free sections (from activeCount on, at -1) stay free and
    // at -1 unless a frame of a second or more ages one into its lifetime: the walk stops at the free ones
    // but for such a frame.
    const bool freeStayFree = -1.0f + frameSeconds < 0.0f;
    const int aged = freeStayFree ? m_activeCount : m_settings.maxPoints;
    int lowest = -1;
    int highest = -1;
    for (int i = 0; i < aged; ++i) {
        TrailSection& s = m_sections[static_cast<std::size_t>(i)];
        s.timeActive += frameSeconds;
        // A section whose age equals the lifetime has already expired.
        if (s.timeActive >= 0.0f && s.timeActive < m_settings.lifetime) {
            if (lowest < 0) {
                lowest = i;
                m_minActiveX = m_maxActiveX = s.position.x;
            }
            highest = i;
            m_minActiveX = std::min(m_minActiveX, s.position.x);
            m_maxActiveX = std::max(m_maxActiveX, s.position.x);
        }
    }
    // Without horizontal movement the last direction stays in force.
    const float movedX = position.x - m_lastPosition.x;
    if (movedX < 0.0f) {
        m_direction = Direction::Left;
    } else if (movedX > 0.0f) {
        m_direction = Direction::Right;
    }

    // Compact the live range to the front; everything after it is free.
    m_activeCount = 0;
    if (lowest >= 0) {
        // New sections go to the end, so the expired ones gather at the front. With live indices 2
        // to 6, five sections move to 0 to 4.
        m_activeCount = highest - lowest + 1;
        std::copy(m_sections.begin() + lowest, m_sections.begin() + highest + 1, m_sections.begin());
    }
    for (int i = m_activeCount; i < aged; ++i) {
        m_sections[static_cast<std::size_t>(i)].timeActive = -1.0f;
    }

    // Lifts or lowers the newest section with the object before the distance test, so a purely
    // vertical move adds no height difference to that distance.
    if (m_settings.updateTrailStartOnVerticalMovement && m_activeCount > 0 && position.y != m_lastPosition.y) {
        m_sections[static_cast<std::size_t>(m_activeCount - 1)].position.y = position.y;
    }

    // The call can also shift the live sections, so it must come before the distance test and runs
    // only while emitting.
    if (m_emitting && MayAddSection(movedX)) {
        const bool farEnough =
            m_activeCount == 0 ||
            glm::distance(m_sections[static_cast<std::size_t>(m_activeCount - 1)].position, position) >
                m_settings.minDistance;
        if (m_activeCount < m_settings.maxPoints) {
            if (farEnough) {
                TrailSection& s = m_sections[static_cast<std::size_t>(m_activeCount)];
                s.position = position;
                s.timeActive = 0.0f;
                s.upDir = up * (m_settings.height / 2.0f);
                ++m_activeCount;
            }
        } else if (!m_loggedWarning) {
            m_loggedWarning = true;
            m_fullWarningDue = true;
        }
    }
    // Updated last, because MayAddSection rebuilds the new x from the old position plus movedX.
    m_lastPosition = position;
}

bool TrailRibbon::MayAddSection(float movedX)
{
    const bool any = m_activeCount > 0;
    if (m_settings.ignoreLeftMovements) {
        if (m_direction == Direction::Left) {
            if (m_settings.onIgnoreMovementsMoveTrailToOppositeDirection) {
                // Carries the ribbon along with the object: a move from x 5 to 4.8 shifts each
                // live section by -0.2.
                for (int i = 0; i < m_activeCount; ++i) {
                    m_sections[static_cast<std::size_t>(i)].position.x += movedX;
                }
            }
            return false;
        }
        // After a turn back, nothing is added until the object passes the foremost live section:
        // with one at x 3, an object at x 2 adds none. The bounds come from this frame's ageing
        // pass and mean nothing without live sections.
        if (m_settings.preventOverlapping && m_direction == Direction::Right && any && m_maxActiveX > m_lastPosition.x + movedX) {
            return false;
        }
    }
    // Mirror of the case above, testing against the smallest live x.
    if (m_settings.ignoreRightMovements) {
        if (m_direction == Direction::Right) {
            if (m_settings.onIgnoreMovementsMoveTrailToOppositeDirection) {
                for (int i = 0; i < m_activeCount; ++i) {
                    m_sections[static_cast<std::size_t>(i)].position.x += movedX;
                }
            }
            return false;
        }
        if (m_settings.preventOverlapping && m_direction == Direction::Left && any && m_minActiveX < m_lastPosition.x + movedX) {
            return false;
        }
    }
    return true;
}

} // namespace kelvane
