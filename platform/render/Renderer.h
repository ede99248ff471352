#pragma once
#include <cstdint>
#include <string_view>

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "platform/physics/Bounds.h"
#include "platform/objects/Component.h"
#include "platform/render/Material.h"

namespace kelvane {

// What kind of drawing a renderer asks of the back-end.
enum class RendererKind : int { Sprite = 0, Mesh = 1, Line = 2, Particles = 3, Text = 4 };

// Base of everything that draws: which sorting layer and order it is drawn in, and its material.
// Transparent things (sprites, text, particles, lines, alpha materials) are drawn after opaque meshes,
// by sorting layer, then sorting order, then distance from the camera (farther first).
// An enabled renderer on an active object of a running scene is registered with the run's
// RenderRegistry; the back-end draws only registered renderers.
class Renderer : public Component {
public:
    // Sorting layers by name: "Default" is id 0; the others have their place in the project list + 1.
    // An unknown name gives 0.
    static int SortingLayerNameToID(std::string_view name);
    // Drawing rank of a sorting layer id (lower draws first).
    static int SortingLayerValue(int id);

    int sortingLayerID = 0;
    int sortingOrder = 0;
    // Shared material (owned by a pool, a template or a preset) drawn instead of the own one when set.
    Material* sharedMaterial = nullptr;
    Material ownMaterial;

    // Clipping (sliding windows, scrolling lists): with `clipping`, nothing of this renderer is drawn
    // outside `clipRect`, a rectangle of the world's x/y plane (x min, y min, x max, y max, world units).
    // Applies to everything drawn as quads: sprites, text, lines and particles.
    bool clipping = false;
    glm::vec4 clipRect{0.0f};
    void SetClipRect(const glm::vec2& min, const glm::vec2& max)
    {
        clipping = true;
        clipRect = glm::vec4(min, max);
    }
    void ClearClipRect() { clipping = false; }

    Material& material() { return sharedMaterial ? *sharedMaterial : ownMaterial; }
    const Material& material() const { return sharedMaterial ? *sharedMaterial : ownMaterial; }
    void SetSharedMaterial(Material* material) { sharedMaterial = material; }
    void SetSortingLayerName(std::string_view name) { sortingLayerID = SortingLayerNameToID(name); }

    virtual RendererKind kind() const = 0;
    // World-space box around what is drawn (used for layout and culling).
    virtual Bounds bounds() const;
    bool isVisible() const { return isActiveAndEnabled(); }

    void OnEnable() override;
    void OnDisable() override;

protected:
    // The world box around a box of the object's own space, turned and scaled with the object.
    Bounds WorldBounds(const Bounds& local) const;
    Renderer() = default;
    Renderer(const Renderer& other)
        : Component(other), sortingLayerID(other.sortingLayerID), sortingOrder(other.sortingOrder),
          sharedMaterial(other.sharedMaterial), ownMaterial(other.ownMaterial), clipping(other.clipping),
          clipRect(other.clipRect)
    {
    }

private:
    friend class RenderRegistry;
    int m_registryIndex = -1;
};

} // namespace kelvane
