#pragma once
#include <memory>

#include "platform/render/Material.h"

namespace kelvane {

// The sheen over a perfect game's stars, on level selection's perfect tiles and on the level-cleared menu:
// each menu's sheen sprites share one additive material, and the menu scrolls that material's texture.
class PerfectStarSheen {
public:
    // Texture heights a second by which the texture offset moves; running down, it carries the sheen up
    // through each sprite.
    static constexpr float SCROLL_SPEED = -1.0f;

    // The menu's shared material, "PerfectStarGlow": a sprite's, adding its light.
    static std::shared_ptr<Material> MakeMaterial();
    // Back to where a run starts: the offset at minus half a texture height.
    static void Restart(Material& material);
    // One frame's scroll by `deltaTime` seconds, the offset wrapped into 0..1.
    static void Scroll(Material& material, float deltaTime);
};

} // namespace kelvane
