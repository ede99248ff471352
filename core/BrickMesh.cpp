/*
 * Builds bevelled boxes as triangle lists, whole or cut into a grid of pieces. BevelledBox works
 * out the corner points of each face, strip and corner cut and passes them to AddPolygon, which
 * fixes the winding and adds the triangles. Pieces runs BevelledBox once per grid cell, and Append
 * joins finished meshes. Indices are offset by the number of positions already present, so
 * positions and normals must grow together.
 */
#include "core/BrickMesh.h"

#include <algorithm>

#include <glm/geometric.hpp>

namespace kelvane {

// Needs at least three corners of a convex polygon, because the winding is read from the first
// three and the triangles fan out from the first.
void BrickMesh::AddPolygon(const std::vector<glm::vec3>& corners, const glm::vec3& normal)
{
    const auto base = static_cast<std::uint32_t>(positions.size());
    // Corners come in order around the polygon; turn them so they wind counter-clockwise from outside.
    const glm::vec3 facing = glm::cross(corners[1] - corners[0], corners[2] - corners[0]);
    // A negative dot product means the corners run clockwise seen from outside, so they are stored
    // in reverse. Callers can therefore list them in either direction.
    const bool flip = glm::dot(facing, normal) < 0.0f;
    for (std::size_t i = 0; i < corners.size(); ++i) {
        positions.push_back(flip ? corners[corners.size() - 1 - i] : corners[i]);
        normals.push_back(normal);
    }
    // Four corners give the triangles (0, 1, 2) and (0, 2, 3), each offset by base.
    for (std::uint32_t i = 1; i + 1 < corners.size(); ++i) {
        indices.insert(indices.end(), {base, base + i, base + i + 1});
    }
}

void BrickMesh::Append(const BrickMesh& other)
{
    // Must be taken before the insert, or the appended indices would point past their own
    // vertices.
    const auto base = static_cast<std::uint32_t>(positions.size());
    positions.insert(positions.end(), other.positions.begin(), other.positions.end());
    normals.insert(normals.end(), other.normals.begin(), other.normals.end());
    for (std::uint32_t index : other.indices) {
        indices.push_back(base + index);
    }
}

BrickMesh BrickMesh::BevelledBox(const glm::vec3& size, float bevel, const glm::vec3& center)
{
    BrickMesh mesh;
    const glm::vec3 half = size * 0.5f;
    // The cap keeps the inner rectangle above zero for a box with positive sizes. For size (2, 1,
    // 1) and bevel 0.6, b becomes 0.475 and inner is (0.525, 0.025, 0.025).
    const float b = std::clamp(bevel, 0.0f, std::min({half.x, half.y, half.z}) * 0.95f);
    const glm::vec3 inner = half - glm::vec3(b);

    // Faces: axis a at sign s, the other two axes spanning the inner rectangle.
    for (int a = 0; a < 3; ++a) {
        const int u = (a + 1) % 3;
        const int v = (a + 2) % 3;
        for (float s : {-1.0f, 1.0f}) {
            std::vector<glm::vec3> corners;
            for (auto [su, sv] : {std::pair{-1.0f, -1.0f}, {1.0f, -1.0f}, {1.0f, 1.0f}, {-1.0f, 1.0f}}) {
                glm::vec3 p(0.0f);
                p[a] = s * half[a];
                p[u] = su * inner[u];
                p[v] = sv * inner[v];
                corners.push_back(center + p);
            }
            glm::vec3 normal(0.0f);
            normal[a] = s;
            mesh.AddPolygon(corners, normal);
        }
    }
    // Edge strips between the faces of axes a and c, running along axis d.
    for (int d = 0; d < 3; ++d) {
        const int a = (d + 1) % 3;
        const int c = (d + 2) % 3;
        for (float sa : {-1.0f, 1.0f}) {
            for (float sc : {-1.0f, 1.0f}) {
                std::vector<glm::vec3> corners;
                // Two points on the face of axis a, then two on the face of axis c with sd in
                // reverse order, so the outline goes around the strip without crossing itself.
                for (auto [onA, sd] : {std::pair{true, -1.0f}, {true, 1.0f}, {false, 1.0f}, {false, -1.0f}}) {
                    glm::vec3 p(0.0f);
                    p[d] = sd * inner[d];
                    p[a] = sa * (onA ? half[a] : inner[a]);
                    p[c] = sc * (onA ? inner[c] : half[c]);
                    corners.push_back(center + p);
                }
                glm::vec3 normal(0.0f);
                normal[a] = sa;
                normal[c] = sc;
                mesh.AddPolygon(corners, glm::normalize(normal));
            }
        }
    }
    // Corner triangles.
    for (float sx : {-1.0f, 1.0f}) {
        for (float sy : {-1.0f, 1.0f}) {
            for (float sz : {-1.0f, 1.0f}) {
                const glm::vec3 s(sx, sy, sz);
                std::vector<glm::vec3> corners;
                // Each point sits on a different face: one axis at full half size, the other two
                // at inner. The cut is equal on all axes, so the diagonal s is the triangle's true
                // normal.
                for (int axis = 0; axis < 3; ++axis) {
                    glm::vec3 p = s * inner;
                    p[axis] = s[axis] * half[axis];
                    corners.push_back(center + p);
                }
                mesh.AddPolygon(corners, glm::normalize(s));
            }
        }
    }
    return mesh;
}

// Pieces stay where they sit in the whole brick, which is centred on the origin: a width of 4 in 2
// columns puts centres at x = -1 and 1. They are returned row by row from the lowest y, and counts
// below 1 are treated as 1.
std::vector<BrickMesh> BrickMesh::Pieces(const glm::vec3& size, int columns, int rows, float bevel)
{
    std::vector<BrickMesh> pieces;
    columns = std::max(1, columns);
    rows = std::max(1, rows);
    const glm::vec3 piece(size.x / static_cast<float>(columns), size.y / static_cast<float>(rows), size.z);
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < columns; ++c) {
            const glm::vec3 center(-size.x * 0.5f + piece.x * (static_cast<float>(c) + 0.5f),
                                   -size.y * 0.5f + piece.y * (static_cast<float>(r) + 0.5f), 0.0f);
            pieces.push_back(BevelledBox(piece, bevel, center));
        }
    }
    return pieces;
}

} // namespace kelvane
