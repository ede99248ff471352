/*
 * Builds one beveled box and checks its triangle count, its extent on each axis and the direction
 * of its faces.
 */
#include <gtest/gtest.h>

#include <glm/common.hpp>
#include <glm/geometric.hpp>

#include "platform/render/Mesh.h"

namespace kelvane {
namespace {

TEST(Mesh, BeveledBoxIsClosedOutwardAndFillsItsSize)
{
    const glm::vec3 size(2.0f, 1.0f, 0.8f);
    const auto mesh = Mesh::BeveledBox(size, 0.1f);
    ASSERT_EQ(mesh->normals.size(), mesh->vertices.size());
    // Six faces and twelve edge strips of two triangles each, plus eight corner triangles, make 44
    // triangles or 132 indices.
    EXPECT_EQ(mesh->triangles.size(), (6u * 2 + 12u * 2 + 8u) * 3);
    glm::vec3 low(1e9f);
    glm::vec3 high(-1e9f);
    for (const glm::vec3& p : mesh->vertices) {
        low = glm::min(low, p);
        high = glm::max(high, p);
    }
    for (int axis = 0; axis < 3; ++axis) {
        EXPECT_NEAR(high[axis] - low[axis], size[axis], 1e-5f);
    }
    // Every triangle faces away from the centre, its normal agreeing with its winding.
    for (std::size_t i = 0; i < mesh->triangles.size(); i += 3) {
        const glm::vec3 a = mesh->vertices[mesh->triangles[i]];
        const glm::vec3 b = mesh->vertices[mesh->triangles[i + 1]];
        const glm::vec3 c = mesh->vertices[mesh->triangles[i + 2]];
        const glm::vec3 n = mesh->normals[mesh->triangles[i]];
        EXPECT_NEAR(glm::length(n), 1.0f, 1e-5f);
        EXPECT_GT(glm::dot(glm::cross(b - a, c - a), n), 0.0f) << "triangle " << i / 3;
        // The centroid serves as the outward direction because the box is centred on the origin;
        // an inward normal would give a negative product.
        EXPECT_GT(glm::dot((a + b + c) / 3.0f, n), 0.0f) << "triangle " << i / 3;
    }
}

} // namespace
} // namespace kelvane
