#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include <glm/vec3.hpp>

namespace kelvane::texturegen {

// How each world's background layers are painted, as data/backgrounds.json describes them.
// Sizes are pixels of a square texture; periods count noise cells across it.

// The opaque bottom: a dark gradient that returns to its start over one texture height (so it tiles),
// under a nebula of domain-warped noise.
struct BottomLook {
    std::string texture;
    int size = 1024;
    glm::vec3 gradientTop{0.04f, 0.07f, 0.2f};
    glm::vec3 gradientBottom{0.01f, 0.02f, 0.05f};
    std::vector<glm::vec3> nebula; // colours the nebula moves through
    float nebulaStrength = 0.5f;   // the nebula's brightest added light, 0..1
    int nebulaPeriod = 3;
    int octaves = 6;
    float warp = 1.0f;             // how far the nebula's shapes are pushed around, in cells
    float threshold = 0.4f;        // noise level where the nebula starts
    float contrast = 1.5f;         // power on the nebula's density: higher gives thinner, sharper clouds
};

// A star layer, mostly transparent: round soft stars, some with four spikes.
struct StarsLook {
    std::string texture;
    int size = 1024;
    int count = 1000;
    float minRadius = 0.6f; // pixels
    float maxRadius = 1.6f;
    float sizePower = 3.0f; // higher: fewer big stars
    float brightness = 0.75f;
    std::vector<glm::vec3> colors;
    float spikeShare = 0.0f;  // fraction of the bigger half of the stars with spikes
    float spikeLength = 0.0f; // pixels
    float clustering = 0.0f;  // 0 spreads stars evenly, 1 gathers them all in noise clouds
    int clusterPeriod = 3;
};

// The faint dust over everything.
struct DustLook {
    std::string texture;
    int size = 512;
    glm::vec3 color{0.5f, 0.65f, 1.0f};
    float alpha = 0.1f; // densest dust's opacity
    int period = 2;
    int octaves = 5;
    float threshold = 0.5f;
};

struct WorldLook {
    std::string name;
    std::uint32_t seed = 1;
    BottomLook bottom;
    StarsLook star;
    StarsLook starB;
    DustLook top;
};

// The glint every star particle of the background is drawn with: a soft core with four thin rays.
struct SparkleLook {
    std::string texture;
    int size = 64;
};

struct BackgroundLooks {
    std::vector<WorldLook> worlds;
    SparkleLook sparkle;
};

// Reads the looks of every world from the text of data/backgrounds.json; false with the reason in
// `error` when the text is not such a file.
bool ParseLooks(const std::string& text, BackgroundLooks& out, std::string& error);

} // namespace kelvane::texturegen
