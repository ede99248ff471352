/*
 * Works out a mesh renderer's world-space box from the mesh's local one.
 */
#include "platform/MeshRenderer.h"

#include "platform/GameObject.h"

namespace kelvane {

Bounds MeshRenderer::bounds() const
{
    if (!mesh) {
        return Renderer::bounds();
    }
    const Bounds local = mesh->localBounds();
    const Transform& t = transform();
    glm::vec3 mn(1e30f);
    glm::vec3 mx(-1e30f);
    // Bits 0, 1 and 2 of i pick the signs of x, y and z, so i = 5 gives (1, -1, 1). All eight
    // corners are needed, since rotation can make any of them the extreme.
    for (int i = 0; i < 8; ++i) {
        const glm::vec3 sign((i & 1) ? 1.0f : -1.0f, (i & 2) ? 1.0f : -1.0f, (i & 4) ? 1.0f : -1.0f);
        const glm::vec3 w = t.TransformPoint(local.center + local.extents * sign);
        mn = glm::min(mn, w);
        mx = glm::max(mx, w);
    }
    return Bounds::FromMinMax(mn, mx);
}

} // namespace kelvane
