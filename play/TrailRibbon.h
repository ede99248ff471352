#pragma once
#include <cstdint>
#include <utility>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

namespace kelvane {

// A ribbon behind a moving object, built from the positions it passed in the last fraction of a second
// and fading from a start to an end colour. Plain geometry (world units, seconds of frame time): the
// TrailMesh component feeds it the object's pose each frame and has the arrays built into a dynamic mesh.
class TrailRibbon {
public:
    enum class Direction : int { None = 0, Left = 1, Right = 2 };

    struct Settings {
        int maxPoints = 50;        // sections
        float height = 2.0f;       // ribbon width
        float lifetime = 0.25f;    // seconds a section lives
        bool ignoreLeftMovements = false;
        bool ignoreRightMovements = false;
        bool updateTrailStartOnVerticalMovement = true;
        bool onIgnoreMovementsMoveTrailToOppositeDirection = true;
        bool preventOverlapping = true;
        float minDistance = 0.1f; // between new sections
        glm::vec4 startColor{1.0f};
        glm::vec4 endColor{1.0f, 1.0f, 1.0f, 0.0f};
    };

    struct TrailSection {
        glm::vec3 position{0.0f}; // world
        glm::vec3 upDir{0.0f};    // half the ribbon width along the section's up
        float timeActive = -1.0f; // seconds; -1 = free
    };

    TrailRibbon();
    explicit TrailRibbon(Settings settings);

    // First placement: the object's position becomes the current and last position.
    void Begin(glm::vec3 position);
    // One frame after all movement. `position` is the object's world position, `up` its up axis (unit),
    // `toLocal` turns a world point into the object's local space for the vertices (called only when
    // there is a mesh to build).
    template <class ToLocal>
    void Update(glm::vec3 position, glm::vec3 up, float frameSeconds, ToLocal&& toLocal)
    {
        Update(position, up, frameSeconds, toLocal, m_vertices, m_colors, m_uvs);
    }
    // The same, building the arrays into the caller's (a mesh's own, sized as vertices() is): each build
    // writes every entry. The ribbon's own arrays are then left as they were.
    template <class ToLocal>
    void Update(glm::vec3 position, glm::vec3 up, float frameSeconds, ToLocal&& toLocal,
                std::vector<glm::vec3>& vertices, std::vector<glm::vec4>& colors, std::vector<glm::vec2>& uvs)
    {
        Advance(position, up, frameSeconds);
        if (m_activeCount < 2) {
            m_meshActive = false;
            return;
        }
        m_meshActive = true;
        if (vertices.size() != m_vertices.size() || colors.size() != m_colors.size() || uvs.size() != m_uvs.size()) {
            vertices.resize(m_vertices.size());
            colors.resize(m_colors.size());
            uvs.resize(m_uvs.size());
        }
        BuildMesh(toLocal, vertices, colors, uvs);
    }

    // Stopped, the ribbon adds no sections and shrinks away as they age.
    void SetEmitting(bool emitting) { m_emitting = emitting; }
    bool emitting() const { return m_emitting; }
    void SetLifetime(float seconds) { m_settings.lifetime = seconds; }

    int activeCount() const { return m_activeCount; }
    bool meshVisible() const { return m_meshActive; }
    // True the first frame a section could not be added because all were in use.
    bool TakeFullWarning();
    const std::vector<TrailSection>& sections() const { return m_sections; }
    const std::vector<glm::vec3>& vertices() const { return m_vertices; }
    const std::vector<glm::vec4>& colors() const { return m_colors; }
    const std::vector<glm::vec2>& uvs() const { return m_uvs; }
    const std::vector<std::uint32_t>& triangles() const { return m_triangles; }
    const Settings& settings() const { return m_settings; }

private:
    void Advance(glm::vec3 position, glm::vec3 up, float frameSeconds);
    bool MayAddSection(float movedX);
    template <class ToLocal>
    void BuildMesh(const ToLocal& toLocal, std::vector<glm::vec3>& vertices, std::vector<glm::vec4>& colors,
                   std::vector<glm::vec2>& uvs) const;

    Settings m_settings;
    std::vector<TrailSection> m_sections; // oldest first
    std::vector<glm::vec3> m_vertices;
    std::vector<glm::vec4> m_colors;
    std::vector<glm::vec2> m_uvs;
    std::vector<std::uint32_t> m_triangles;
    int m_activeCount = 0;
    float m_minActiveX = 0.0f;
    float m_maxActiveX = 0.0f;
    glm::vec3 m_lastPosition{0.0f};
    Direction m_direction = Direction::None;
    bool m_meshActive = false;
    bool m_emitting = true;
    bool m_fullWarningDue = false;
    bool m_loggedWarning = false;
};

template <class ToLocal>
void TrailRibbon::BuildMesh(const ToLocal& toLocal, std::vector<glm::vec3>& vertices, std::vector<glm::vec4>& colors,
                            std::vector<glm::vec2>& uvs) const
{
    const float last = static_cast<float>(m_activeCount - 1);
    for (int j = 0; j < m_activeCount; ++j) {
        const TrailSection& s = m_sections[static_cast<std::size_t>(j)];
        const float u = static_cast<float>(j) / last;
        const glm::vec4 color = m_settings.endColor + (m_settings.startColor - m_settings.endColor) * u;
        const std::size_t v = 2 * static_cast<std::size_t>(j);
        vertices[v] = toLocal(s.position - s.upDir);
        vertices[v + 1] = toLocal(s.position + s.upDir);
        uvs[v] = {u, 0.0f};
        uvs[v + 1] = {u, 1.0f};
        colors[v] = color;
        colors[v + 1] = color;
    }
    // Free sections collapse onto the newest one, invisible.
    const std::size_t newest = 2 * static_cast<std::size_t>(m_activeCount - 1);
    for (std::size_t v = 2 * static_cast<std::size_t>(m_activeCount); v < vertices.size(); v += 2) {
        vertices[v] = vertices[newest];
        vertices[v + 1] = vertices[newest + 1];
        uvs[v] = uvs[v + 1] = {0.0f, 0.0f};
        colors[v] = colors[v + 1] = glm::vec4(0.0f);
    }
}

} // namespace kelvane
