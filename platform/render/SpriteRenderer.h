#pragma once
#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "platform/render/Renderer.h"
#include "platform/render/Sprite.h"

namespace kelvane {

// Draws a sprite on a quad in its object's x/y plane, tinted by `color` (times the material colour).
// Sliced mode stretches the quad to `size` while the nine-slice corners keep their size.
class SpriteRenderer : public Cloneable<SpriteRenderer, Renderer> {
public:
    enum class DrawMode : int { Simple = 0, Sliced = 1 };

    Sprite sprite;
    glm::vec4 color{1.0f};
    DrawMode drawMode = DrawMode::Simple;
    glm::vec2 size{1.0f}; // world units at scale 1, used in sliced mode
    bool flipX = false;
    bool flipY = false;

    SpriteRenderer() { ownMaterial.shader = "Sprite"; ownMaterial.transparent = true; }

    // The quad's size in local units: the sprite's size, or `size` when sliced.
    glm::vec2 drawSize() const { return drawMode == DrawMode::Sliced ? size : sprite.size; }
    // What the drawn colour's light is multiplied by (a flare's brightness); 1 for a plain sprite.
    virtual float lightScale() const { return 1.0f; }
    RendererKind kind() const override { return RendererKind::Sprite; }
    Bounds bounds() const override;
};

} // namespace kelvane
