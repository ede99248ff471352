#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "platform/physics/Bounds.h"

namespace kelvane {

// Triangles in local space. A dynamic mesh is one whose arrays change while it is shown: after
// changing them call MarkChanged(), and the back-end uploads them again before the next draw.
class Mesh {
public:
    std::vector<glm::vec3> vertices;
    std::vector<glm::vec3> normals; // one per vertex, or empty (flat lighting from the view)
    std::vector<glm::vec2> uv;      // one per vertex, or empty
    std::vector<glm::vec4> colors;  // one per vertex, or empty (white)
    std::vector<std::uint32_t> triangles;

    Mesh();
    Mesh(const Mesh& other);
    Mesh& operator=(const Mesh& other);

    void MarkChanged() { ++m_version; }
    std::uint64_t version() const { return m_version; }
    // Unique for the run's life of this mesh; the back-end keys its buffers by it.
    std::uint64_t id() const { return m_id; }
    Bounds localBounds() const;
    // Normals from the triangles (each vertex the average of its faces).
    void RecalculateNormals();

    // Built-in shapes, centred on the origin, one unit across.
    static std::shared_ptr<Mesh> Cube();
    static std::shared_ptr<Mesh> Quad();
    static std::shared_ptr<Mesh> Sphere(int segments = 24, int rings = 16);
    // A box with bevelled edges (bevel in units), for bricks and buttons that catch the light.
    static std::shared_ptr<Mesh> BeveledBox(glm::vec3 size, float bevel);

private:
    std::uint64_t m_id;
    std::uint64_t m_version = 1;
};

} // namespace kelvane
