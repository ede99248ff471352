/*
 * Checks generated brick geometry: a bevelled box must fill its given size with its triangles
 * facing outward, and the pieces of a split brick must together span its width.
 */
#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include "core/BrickMesh.h"

namespace kelvane {
namespace {

TEST(BrickMesh, BevelledBoxIsClosedOutwardAndFillsItsSize)
{
    const glm::vec3 size(2.0f, 1.0f, 0.8f);
    const BrickMesh mesh = BrickMesh::BevelledBox(size, 0.1f);
    // Faces, edge strips and corner triangles share no vertices, which leaves each free to have
    // its own normal: 24 + 48 + 24 = 96.
    EXPECT_EQ(mesh.positions.size(), 6u * 4 + 12u * 4 + 8u * 3);
    EXPECT_EQ(mesh.indices.size() % 3, 0u);
    glm::vec3 low(1e9f), high(-1e9f);
    for (const glm::vec3& p : mesh.positions) {
        low = glm::min(low, p);
        high = glm::max(high, p);
    }
    EXPECT_EQ(high - low, size);
    // Every triangle winds counter-clockwise from outside, and faces away from the centre.
    for (std::size_t i = 0; i < mesh.indices.size(); i += 3) {
        const glm::vec3 a = mesh.positions[mesh.indices[i]];
        const glm::vec3 b = mesh.positions[mesh.indices[i + 1]];
        const glm::vec3 c = mesh.positions[mesh.indices[i + 2]];
        const glm::vec3 n = mesh.normals[mesh.indices[i]];
        EXPECT_NEAR(glm::length(n), 1.0f, 1e-5f);
        EXPECT_GT(glm::dot(glm::cross(b - a, c - a), n), 0.0f) << "triangle " << i / 3;
        // The box is centred on the origin, so the middle of a triangle doubles as its direction
        // from the centre.
        EXPECT_GT(glm::dot((a + b + c) / 3.0f, n), 0.0f) << "triangle " << i / 3;
    }
}

TEST(BrickMesh, PiecesTileTheBrick)
{
    const auto pieces = BrickMesh::Pieces({2.0f, 1.0f, 1.0f}, 4, 2, 0.05f);
    ASSERT_EQ(pieces.size(), 8u);
    float left = 1e9f, right = -1e9f;
    for (const BrickMesh& piece : pieces) {
        for (const glm::vec3& p : piece.positions) {
            left = std::min(left, p.x);
            right = std::max(right, p.x);
        }
    }
    // Pieces keep the brick's own coordinates, so the outer ends lie at half the width of 2 on
    // either side.
    EXPECT_FLOAT_EQ(left, -1.0f);
    EXPECT_FLOAT_EQ(right, 1.0f);
}

} // namespace
} // namespace kelvane
