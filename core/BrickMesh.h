#pragma once
#include <cstdint>
#include <vector>

#include <glm/vec3.hpp>

namespace kelvane {

// Flat-shaded triangle geometry made by the game itself for bricks and their fragments: positions and
// normals per vertex (a vertex per face corner, so every face keeps its own normal), three indices per
// triangle, counter-clockwise seen from outside.
struct BrickMesh {
    std::vector<glm::vec3> positions;
    std::vector<glm::vec3> normals;
    std::vector<std::uint32_t> indices;

    // A box of `size` centred on `center` with every edge and corner cut by `bevel` (world units): six
    // faces, twelve edge strips that catch the light at an angle, eight corner triangles.
    static BrickMesh BevelledBox(const glm::vec3& size, float bevel, const glm::vec3& center = glm::vec3(0.0f));
    // A brick of `size` cut into columns x rows bevelled pieces, for the fragments it shatters into.
    static std::vector<BrickMesh> Pieces(const glm::vec3& size, int columns, int rows, float bevel);

    void Append(const BrickMesh& other);

private:
    void AddPolygon(const std::vector<glm::vec3>& corners, const glm::vec3& normal);
};

} // namespace kelvane
