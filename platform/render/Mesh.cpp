/*
 * Builds and edits triangle meshes held as parallel arrays: one index picks a vertex with its
 * normal and uv, and `triangles` holds three such indices per triangle. The box shapes and the
 * quad are put together from AddFace, while the sphere and the bevel's corners append their
 * vertices directly. Generated triangles wind counter-clockwise seen from outside. Each
 * constructed mesh takes its own id, and changes made here to an existing mesh end in MarkChanged.
 */
#include "platform/render/Mesh.h"

#include <algorithm>
#include <atomic>
#include <cmath>

#include <glm/geometric.hpp>
#include <glm/gtc/constants.hpp>

namespace kelvane {
namespace {

std::uint64_t NextMeshId()
{
    // Ids only need to be unique while the process lives; no run reads them back.
    static std::atomic<std::uint64_t> next{1};
    // Atomic, so meshes made on different threads still get distinct ids.
    return next++;
}

// `u` and `v` run from the centre to the edges, so the face measures twice their lengths. Each
// face gets four vertices of its own, which keeps its normal flat instead of shared with its
// neighbours.
void AddFace(Mesh& m, glm::vec3 normal, glm::vec3 u, glm::vec3 v, glm::vec3 center)
{
    const auto base = static_cast<std::uint32_t>(m.vertices.size());
    const glm::vec3 corners[4] = {center - u - v, center + u - v, center + u + v, center - u + v};
    const glm::vec2 uvs[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    for (int i = 0; i < 4; ++i) {
        m.vertices.push_back(corners[i]);
        m.normals.push_back(normal);
        m.uv.push_back(uvs[i]);
    }
    // Counter-clockwise seen from outside.
    if (glm::dot(glm::cross(u, v), normal) > 0.0f) {
        m.triangles.insert(m.triangles.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
    } else {
        // Here u x v points inwards, so the last two corners of both triangles are swapped;
        // callers need not care about the order of `u` and `v`.
        m.triangles.insert(m.triangles.end(), {base, base + 2, base + 1, base, base + 3, base + 2});
    }
}

} // namespace

Mesh::Mesh() : m_id(NextMeshId()) {}
// A copy is a separate mesh, so it takes a fresh id rather than the source's.
Mesh::Mesh(const Mesh& other)
    : vertices(other.vertices), normals(other.normals), uv(other.uv), colors(other.colors),
      triangles(other.triangles), m_id(NextMeshId())
{
}
// The target keeps its own id and is marked as changed instead, since its contents are replaced.
Mesh& Mesh::operator=(const Mesh& other)
{
    vertices = other.vertices;
    normals = other.normals;
    uv = other.uv;
    colors = other.colors;
    triangles = other.triangles;
    MarkChanged();
    return *this;
}

Bounds Mesh::localBounds() const
{
    if (vertices.empty()) {
        return {};
    }
    glm::vec3 lo = vertices.front();
    glm::vec3 hi = lo;
    for (const glm::vec3& v : vertices) {
        lo = glm::min(lo, v);
        hi = glm::max(hi, v);
    }
    return Bounds::FromMinMax(lo, hi);
}

// Rebuilds smooth normals by summing the face normals around each vertex. Indices must lie within
// `vertices`; one or two left over at the end are ignored.
void Mesh::RecalculateNormals()
{
    normals.assign(vertices.size(), glm::vec3(0.0f));
    for (std::size_t i = 0; i + 2 < triangles.size(); i += 3) {
        const glm::vec3& a = vertices[triangles[i]];
        const glm::vec3& b = vertices[triangles[i + 1]];
        const glm::vec3& c = vertices[triangles[i + 2]];
        // Left unnormalised on purpose of weighting: its length is twice the triangle's area, so
        // larger triangles count for more.
        const glm::vec3 n = glm::cross(b - a, c - a);
        for (int k = 0; k < 3; ++k) {
            normals[triangles[i + k]] += n;
        }
    }
    for (glm::vec3& n : normals) {
        const float len = glm::length(n);
        // A vertex with no triangle, or whose sum cancels out, faces -z instead of dividing by
        // zero.
        n = len > 0.0f ? n / len : glm::vec3(0.0f, 0.0f, -1.0f);
    }
    MarkChanged();
}

// With no bevel, BeveledBox stops after its six faces: 24 vertices and 12 triangles.
std::shared_ptr<Mesh> Mesh::Cube() { return BeveledBox(glm::vec3(1.0f), 0.0f); }

std::shared_ptr<Mesh> Mesh::Quad()
{
    auto m = std::make_shared<Mesh>();
    AddFace(*m, {0, 0, -1}, {0.5f, 0, 0}, {0, 0.5f, 0}, {0, 0, 0});
    return m;
}

// Lays out a grid from the +y pole to the -y pole, with radius 0.5. Both counts are divisors and
// must be at least 1.
std::shared_ptr<Mesh> Mesh::Sphere(int segments, int rings)
{
    auto m = std::make_shared<Mesh>();
    for (int r = 0; r <= rings; ++r) {
        const float phi = glm::pi<float>() * static_cast<float>(r) / static_cast<float>(rings);
        // Runs one past the last segment: the seam's vertices are doubled so that u can end at 1
        // there while starting at 0.
        for (int s = 0; s <= segments; ++s) {
            const float theta = glm::two_pi<float>() * static_cast<float>(s) / static_cast<float>(segments);
            const glm::vec3 n(std::sin(phi) * std::cos(theta), std::cos(phi), std::sin(phi) * std::sin(theta));
            m->vertices.push_back(n * 0.5f);
            m->normals.push_back(n);
            m->uv.push_back({static_cast<float>(s) / segments, 1.0f - static_cast<float>(r) / rings});
        }
    }
    const auto row = static_cast<std::uint32_t>(segments + 1);
    for (int r = 0; r < rings; ++r) {
        for (int s = 0; s < segments; ++s) {
            const std::uint32_t a = r * row + s;
            // The vertex below `a` in the next ring; with 16 segments a row is 17 vertices long.
            const std::uint32_t b = a + row;
            m->triangles.insert(m->triangles.end(), {a, a + 1, b, a + 1, b + 1, b});
        }
    }
    return m;
}

std::shared_ptr<Mesh> Mesh::BeveledBox(glm::vec3 size, float bevel)
{
    auto m = std::make_shared<Mesh>();
    const glm::vec3 h = size * 0.5f;
    // The cap keeps some flat face on every side: a unit box asked for 0.6 gets 0.45, leaving
    // `inner` at 0.05.
    const float b = std::min({bevel, h.x * 0.9f, h.y * 0.9f, h.z * 0.9f});
    const glm::vec3 inner = h - glm::vec3(b);
    // Six faces, inset by the bevel.
    AddFace(*m, {1, 0, 0}, {0, 0, inner.z}, {0, inner.y, 0}, {h.x, 0, 0});
    AddFace(*m, {-1, 0, 0}, {0, 0, inner.z}, {0, inner.y, 0}, {-h.x, 0, 0});
    AddFace(*m, {0, 1, 0}, {inner.x, 0, 0}, {0, 0, inner.z}, {0, h.y, 0});
    AddFace(*m, {0, -1, 0}, {inner.x, 0, 0}, {0, 0, inner.z}, {0, -h.y, 0});
    AddFace(*m, {0, 0, 1}, {inner.x, 0, 0}, {0, inner.y, 0}, {0, 0, h.z});
    AddFace(*m, {0, 0, -1}, {inner.x, 0, 0}, {0, inner.y, 0}, {0, 0, -h.z});
    if (b <= 0.0f) {
        return m;
    }
    // Twelve edge strips at 45 degrees: each joins the borders of two faces.
    const float s = std::sqrt(0.5f);
    for (int axis = 0; axis < 3; ++axis) {
        const int a1 = (axis + 1) % 3;
        const int a2 = (axis + 2) % 3;
        for (int sx = -1; sx <= 1; sx += 2) {
            for (int sy = -1; sy <= 1; sy += 2) {
                glm::vec3 n(0.0f);
                n[a1] = sx * s;
                n[a2] = sy * s;
                glm::vec3 center(0.0f);
                // Midway across the bevel. For a unit box with bevel 0.1 the centre lies at 0.45
                // on both axes, and the strip runs from (0.5, 0.4) to (0.4, 0.5), meeting both
                // face borders.
                center[a1] = sx * (inner[a1] + b * 0.5f);
                center[a2] = sy * (inner[a2] + b * 0.5f);
                glm::vec3 u(0.0f);
                u[axis] = inner[axis];
                glm::vec3 v(0.0f);
                v[a1] = -sx * b * 0.5f;
                v[a2] = sy * b * 0.5f;
                AddFace(*m, n, u, v, center);
            }
        }
    }
    // Eight corner triangles.
    for (int c = 0; c < 8; ++c) {
        // The three bits of `c` choose the signs, so 0..7 visits every corner once.
        const glm::vec3 sg((c & 1) ? 1.0f : -1.0f, (c & 2) ? 1.0f : -1.0f, (c & 4) ? 1.0f : -1.0f);
        const glm::vec3 p0 = sg * glm::vec3(h.x, inner.y, inner.z);
        const glm::vec3 p1 = sg * glm::vec3(inner.x, h.y, inner.z);
        const glm::vec3 p2 = sg * glm::vec3(inner.x, inner.y, h.z);
        const glm::vec3 n = glm::normalize(sg);
        const auto base = static_cast<std::uint32_t>(m->vertices.size());
        for (const glm::vec3& p : {p0, p1, p2}) {
            m->vertices.push_back(p);
            m->normals.push_back(n);
            m->uv.push_back({0.5f, 0.5f});
        }
        // Mirroring a corner along one axis reverses the turn of p0, p1, p2, so the order is
        // tested for each corner.
        if (glm::dot(glm::cross(p1 - p0, p2 - p0), n) > 0.0f) {
            m->triangles.insert(m->triangles.end(), {base, base + 1, base + 2});
        } else {
            m->triangles.insert(m->triangles.end(), {base, base + 2, base + 1});
        }
    }
    return m;
}

} // namespace kelvane
