#pragma once
#include <memory>

#include "platform/render/Mesh.h"
#include "platform/render/Renderer.h"

namespace kelvane {

// Draws a mesh with its material: "Lit" (the directional light and ambient), or "Unlit". Opaque
// materials are drawn first with depth; transparent ones with the sprites, in sorting order; an
// always-on-top material ignores depth and draws over its camera's other things.
// Meshes of the same shape and material kind are drawn together in one instanced draw.
class MeshRenderer : public Cloneable<MeshRenderer, Renderer> {
public:
    std::shared_ptr<Mesh> mesh; // shared between copies; copy it for a per-object dynamic mesh

    MeshRenderer() { ownMaterial.shader = "Lit"; }

    RendererKind kind() const override { return RendererKind::Mesh; }
    Bounds bounds() const override;
};

} // namespace kelvane
