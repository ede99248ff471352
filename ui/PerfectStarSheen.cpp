/*
 * Makes the additive sprite material and moves only its vertical texture offset, which the caller
 * restarts and then scrolls once a frame.
 */
#include "ui/PerfectStarSheen.h"

#include <cmath>

namespace kelvane {

std::shared_ptr<Material> PerfectStarSheen::MakeMaterial()
{
    auto material = std::make_shared<Material>();
    material->name = "PerfectStarGlow";
    material->shader = "Sprite";
    material->additive = true;
    return material;
}

void PerfectStarSheen::Restart(Material& material)
{
    material.textureOffset.y = -(material.textureScale.y * 0.5f);
}

void PerfectStarSheen::Scroll(Material& material, float deltaTime)
{
    const float y = material.textureOffset.y + SCROLL_SPEED * deltaTime;
    // Floor rounds down, so negatives wrap too: -0.25 becomes 0.75.
    material.textureOffset.y = y - std::floor(y);
}

} // namespace kelvane
