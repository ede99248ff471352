#pragma once
#include <string>
#include <vector>

#include "BackgroundLooks.h"
#include "platform/render/Image.h"

namespace kelvane::texturegen {

// One painted texture and the name the game loads it by (a path under the data folder).
struct PaintedTexture {
    std::string texture;
    Image image;
};

// Paints the four layers of one world: the opaque bottom, the two star layers and the dust on top.
// Every layer wraps at each edge (the texture's last column runs on into its first, and its last row
// into its first), and the same look always gives the same pixels.
std::vector<PaintedTexture> PaintWorld(const WorldLook& look);
// The sparkle, then every world's layers in order.
std::vector<PaintedTexture> PaintAll(const BackgroundLooks& looks);

Image PaintBottom(const BottomLook& look, std::uint32_t seed);
Image PaintStars(const StarsLook& look, std::uint32_t seed);
Image PaintDust(const DustLook& look, std::uint32_t seed);
Image PaintSparkle(const SparkleLook& look);

} // namespace kelvane::texturegen
