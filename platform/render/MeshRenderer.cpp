/*
 * Turns the mesh's local box into world bounds, with a fallback for no mesh.
 */
#include "platform/render/MeshRenderer.h"

#include "platform/objects/GameObject.h"

namespace kelvane {

Bounds MeshRenderer::bounds() const
{
    if (!mesh) {
        return Renderer::bounds();
    }
    return WorldBounds(mesh->localBounds());
}

} // namespace kelvane
