/*
 * Computes the layers of tiling backgrounds and one standalone sparkle as RGBA pixels. PaintAll
 * paints the sparkle, then calls PaintWorld for each world, which runs the bottom, star and dust
 * painters with neighbouring seeds. The painters share no state: those that use noise build their
 * own TileNoise from the seed, so the output depends only on look and seed. The layers tile
 * because the noise is sampled at pixel centres over 0..1 with whole periods, and stars are
 * wrapped across the edges.
 */
#include "BackgroundPainter.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include <glm/common.hpp>
#include <glm/exponential.hpp>

#include "TileNoise.h"

namespace kelvane::texturegen {

namespace {

// Salts keep the noise fields of one world apart.
enum Salt : std::uint32_t { WARP_U = 10, WARP_V = 20, NEBULA = 30, TINT = 40, FILAMENT = 50, DITHER = 60,
                            // Fractal adds the octave number to its salt, so the gaps of ten leave
                            // room for ten octaves: NEBULA with six octaves uses 30 to 35.
                            CLUSTER = 70, PLACE = 80, DUST = 90 };

// Averaged octaves gather around 0.5; this spreads them back over 0..1.
float Spread(float n) { return std::clamp((n - 0.5f) * 2.6f + 0.5f, 0.0f, 1.0f); }

// Smoothstep: 0 up to edge0, 1 from edge1 on. Smooth(0.35, 0.8, 0.575) has t = 0.5 and gives 0.5.
// The floor on the width avoids dividing by zero when the edges coincide.
float Smooth(float edge0, float edge1, float x)
{
    const float t = std::clamp((x - edge0) / std::max(edge1 - edge0, 1e-6f), 0.0f, 1.0f);
    return t * t * (3.0f - 2.0f * t);
}

// Treats the colours as evenly spaced stops and blends the two around t. With three colours, t =
// 0.75 gives x = 1.5, halfway between the second and the third.
glm::vec3 Palette(const std::vector<glm::vec3>& colours, float t)
{
    if (colours.empty()) {
        return glm::vec3(0.0f);
    }
    if (colours.size() == 1) {
        return colours[0];
    }
    const float x = std::clamp(t, 0.0f, 1.0f) * static_cast<float>(colours.size() - 1);
    // At t = 1 x is the last index, which has no right neighbour, so the last pair is blended at 1
    // instead. The early returns keep size - 2 from wrapping around.
    const std::size_t i = std::min(static_cast<std::size_t>(x), colours.size() - 2);
    return glm::mix(colours[i], colours[i + 1], x - static_cast<float>(i));
}

// Triangular dither of one 8-bit step: the gradient's fine steps turn into grain instead of bands.
std::uint8_t Quantise(float value, const TileNoise& noise, int x, int y, int channel)
{
    const float a = noise.Unit(static_cast<std::uint32_t>(x), static_cast<std::uint32_t>(y), DITHER + channel);
    // Swapping x and y alone would repeat the first sample on the diagonal, so the salt differs
    // too. The sum less 1 lies between -1 and 1, most often near 0.
    const float b = noise.Unit(static_cast<std::uint32_t>(y), static_cast<std::uint32_t>(x), DITHER + 7 + channel);
    const float v = std::clamp(value, 0.0f, 1.0f) * 255.0f + (a + b - 1.0f);
    return static_cast<std::uint8_t>(std::clamp(std::lround(v), 0L, 255L));
}

Image Blank(int size)
{
    Image image;
    image.width = size;
    image.height = size;
    image.pixels.assign(static_cast<std::size_t>(size) * size * 4, 0);
    return image;
}

} // namespace

Image PaintBottom(const BottomLook& look, std::uint32_t seed)
{
    const TileNoise noise(seed);
    Image image = Blank(look.size);
    const int p = look.nebulaPeriod;
    // Width of one nebula cell. Scaling the warp by it makes look.warp count in cells: the warp
    // noise is centred to -0.5..0.5, so a warp of 1 shifts a sample by at most half a cell.
    const float cell = 1.0f / static_cast<float>(p);
    for (int y = 0; y < look.size; ++y) {
        const float v = (static_cast<float>(y) + 0.5f) / static_cast<float>(look.size);
        // Dark at the top and bottom edge, lighter across the middle: a gradient that meets itself.
        const float band = 0.5f - 0.5f * std::cos(2.0f * std::numbers::pi_v<float> * v);
        const glm::vec3 gradient = glm::mix(look.gradientBottom, look.gradientTop, band);
        for (int x = 0; x < look.size; ++x) {
            const float u = (static_cast<float>(x) + 0.5f) / static_cast<float>(look.size);
            const float wu = noise.Fractal(u, v, p, 4, WARP_U) - 0.5f;
            const float wv = noise.Fractal(u, v, p, 4, WARP_V) - 0.5f;
            // The shifted point may leave 0..1. The noise wraps there and the shift itself repeats
            // at the edges, so no seam opens.
            const float qu = u + look.warp * wu * cell;
            const float qv = v + look.warp * wv * cell;
            const float n = Spread(noise.Fractal(qu, qv, p, look.octaves, NEBULA));
            const float density = std::pow(Smooth(look.threshold, 1.0f, n), look.contrast);
            const float filament = 0.6f + 0.8f * Spread(noise.Fractal(qu, qv, p * 4, 3, FILAMENT));
            const glm::vec3 tint = Palette(look.nebula, Spread(noise.Fractal(qu, qv, p, 3, TINT)));
            // A wide faint haze around the clouds, then the clouds with their finer filaments.
            const glm::vec3 light = tint * look.nebulaStrength * (0.18f * n * n + density * filament);
            const glm::vec3 colour = gradient + light;
            std::uint8_t* px = &image.pixels[(static_cast<std::size_t>(y) * look.size + x) * 4];
            for (int c = 0; c < 3; ++c) {
                px[c] = Quantise(colour[c], noise, x, y, c);
            }
            px[3] = 255;
        }
    }
    return image;
}

// Adds the stars up in float buffers and converts to bytes at the end, so overlaps are not rounded
// or clipped on the way. Each random draw is keyed by the attempt number and a fixed index; a new
// draw needs an unused index to leave the others unchanged.
Image PaintStars(const StarsLook& look, std::uint32_t seed)
{
    const TileNoise noise(seed);
    const int size = look.size;
    const std::size_t pixels = static_cast<std::size_t>(size) * size;
    std::vector<float> alpha(pixels, 0.0f);
    std::vector<glm::vec3> light(pixels, glm::vec3(0.0f));
    const glm::vec3 fill = look.colors.empty() ? glm::vec3(1.0f) : look.colors[0];

    int placed = 0;
    // Rejected attempts do not count as placed, so the cap ends the search: a count of 100 stops
    // after 6000 tries, even with fewer stars.
    for (std::uint32_t attempt = 0; placed < look.count && attempt < static_cast<std::uint32_t>(look.count) * 60u;
         ++attempt) {
        const float u = noise.Unit(attempt, 1, PLACE);
        const float v = noise.Unit(attempt, 2, PLACE);
        // Clustered layers keep a star where the cloud field is dense.
        const float cloud = Smooth(0.35f, 0.8f, Spread(noise.Fractal(u, v, look.clusterPeriod, 4, CLUSTER)));
        // The chance of keeping a star runs from 1 - clustering outside the clouds to 1 inside
        // them. Clustering 0.6 with cloud 0 gives 0.4; clustering 0 keeps every attempt.
        if (noise.Unit(attempt, 3, PLACE) > (1.0f - look.clustering) + look.clustering * cloud) {
            continue;
        }
        ++placed;
        const float sizeDraw = std::pow(noise.Unit(attempt, 4, PLACE), look.sizePower);
        const float radius = look.minRadius + (look.maxRadius - look.minRadius) * sizeDraw;
        const float peak = look.brightness * (0.3f + 0.7f * noise.Unit(attempt, 5, PLACE)) * (0.6f + 0.4f * sizeDraw);
        const glm::vec3 colour =
            look.colors.empty() ? glm::vec3(1.0f)
                                : look.colors[noise.Hash(attempt, 6, PLACE) % look.colors.size()];
        const bool spikes = look.spikeLength > 0.0f && sizeDraw > 0.25f && noise.Unit(attempt, 7, PLACE) < look.spikeShare;
        const float sigma = std::max(radius * 0.5f, 0.35f);
        // Half the side of the square of pixels to visit. A radius of 2 gives sigma 1 and reach 4;
        // spikes of length 12 widen it to 18.
        const float reach = std::max(3.0f * sigma + 1.0f, spikes ? look.spikeLength * 1.5f : 0.0f);
        const float cx = u * static_cast<float>(size);
        const float cy = v * static_cast<float>(size);
        const int x0 = static_cast<int>(std::floor(cx - reach));
        const int x1 = static_cast<int>(std::ceil(cx + reach));
        const int y0 = static_cast<int>(std::floor(cy - reach));
        const int y1 = static_cast<int>(std::ceil(cy + reach));
        for (int y = y0; y <= y1; ++y) {
            const float dy = static_cast<float>(y) + 0.5f - cy;
            const int wy = ((y % size) + size) % size; // a star across an edge comes back at the other
            for (int x = x0; x <= x1; ++x) {
                const float dx = static_cast<float>(x) + 0.5f - cx;
                float a = peak * std::exp(-(dx * dx + dy * dy) / (2.0f * sigma * sigma));
                if (spikes) {
                    const float fall = look.spikeLength / 3.0f;
                    a += peak * 0.55f * (std::exp(-std::abs(dx) / fall) * std::exp(-dy * dy / 0.5f) +
                                         std::exp(-std::abs(dy) / fall) * std::exp(-dx * dx / 0.5f));
                }
                if (a < 1.0f / 512.0f) {
                    continue;
                }
                // The remainder of a negative number is negative, hence the added size: with size
                // 512, x = -3 becomes 509.
                const int wx = ((x % size) + size) % size;
                const std::size_t i = static_cast<std::size_t>(wy) * size + wx;
                alpha[i] += a;
                // Weighted by a, so dividing by the summed alpha below gives the mean colour of
                // overlapping stars, each counted by its strength here.
                light[i] += colour * a;
            }
        }
    }

    Image image = Blank(size);
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            const std::size_t i = static_cast<std::size_t>(y) * size + x;
            // Empty pixels keep the stars' colour, so filtering never darkens a star's rim.
            const glm::vec3 colour = alpha[i] > 1e-4f ? glm::min(light[i] / alpha[i], glm::vec3(1.0f)) : fill;
            std::uint8_t* px = &image.pixels[i * 4];
            for (int c = 0; c < 3; ++c) {
                px[c] = static_cast<std::uint8_t>(std::lround(colour[c] * 255.0f));
            }
            px[3] = static_cast<std::uint8_t>(std::lround(std::min(alpha[i], 1.0f) * 255.0f));
        }
    }
    return image;
}

// The colour is the same in every pixel and only alpha carries the noise. look.color is scaled
// without a clamp, so its channels must lie in 0..1.
Image PaintDust(const DustLook& look, std::uint32_t seed)
{
    const TileNoise noise(seed);
    Image image = Blank(look.size);
    for (int y = 0; y < look.size; ++y) {
        const float v = (static_cast<float>(y) + 0.5f) / static_cast<float>(look.size);
        for (int x = 0; x < look.size; ++x) {
            const float u = (static_cast<float>(x) + 0.5f) / static_cast<float>(look.size);
            const float n = Spread(noise.Fractal(u, v, look.period, look.octaves, DUST));
            const float a = look.alpha * std::pow(Smooth(look.threshold, 1.0f, n), 1.5f);
            std::uint8_t* px = &image.pixels[(static_cast<std::size_t>(y) * look.size + x) * 4];
            for (int c = 0; c < 3; ++c) {
                px[c] = static_cast<std::uint8_t>(std::lround(look.color[c] * 255.0f));
            }
            px[3] = Quantise(a, noise, x, y, 3);
        }
    }
    return image;
}

Image PaintSparkle(const SparkleLook& look)
{
    Image image = Blank(look.size);
    const float half = static_cast<float>(look.size) * 0.5f;
    for (int y = 0; y < look.size; ++y) {
        const float dy = (static_cast<float>(y) + 0.5f - half) / half;
        for (int x = 0; x < look.size; ++x) {
            const float dx = (static_cast<float>(x) + 0.5f - half) / half;
            const float r2 = dx * dx + dy * dy;
            const float core = std::exp(-r2 / 0.04f);
            const float halo = 0.45f * std::exp(-r2 / 0.18f);
            const float rays = 0.8f * (std::exp(-std::abs(dx) * 5.0f) * std::exp(-dy * dy / 0.003f) +
                                       std::exp(-std::abs(dy) * 5.0f) * std::exp(-dx * dx / 0.003f));
            // Fades out before the edge so the quad's border never shows.
            const float edge = 1.0f - Smooth(0.75f, 1.0f, std::max(std::abs(dx), std::abs(dy)));
            // Capped before the fade, so the fade starts from at most 1. At size 64 the outermost
            // pixel centre lies at 0.984, where edge is about 0.01.
            const float a = std::min(core + halo + rays, 1.0f) * edge;
            std::uint8_t* px = &image.pixels[(static_cast<std::size_t>(y) * look.size + x) * 4];
            px[0] = px[1] = px[2] = 255;
            px[3] = static_cast<std::uint8_t>(std::lround(a * 255.0f));
        }
    }
    return image;
}

// Each layer gets its own seed; star and starB use the same salts, so one shared seed would give
// them the same candidate positions. World seeds at least four apart keep layers of different
// worlds from sharing one.
std::vector<PaintedTexture> PaintWorld(const WorldLook& look)
{
    std::vector<PaintedTexture> out;
    out.push_back({look.bottom.texture, PaintBottom(look.bottom, look.seed)});
    out.push_back({look.star.texture, PaintStars(look.star, look.seed + 1)});
    out.push_back({look.starB.texture, PaintStars(look.starB, look.seed + 2)});
    out.push_back({look.top.texture, PaintDust(look.top, look.seed + 3)});
    return out;
}

std::vector<PaintedTexture> PaintAll(const BackgroundLooks& looks)
{
    std::vector<PaintedTexture> out{{looks.sparkle.texture, PaintSparkle(looks.sparkle)}};
    for (const WorldLook& look : looks.worlds) {
        for (PaintedTexture& painted : PaintWorld(look)) {
            out.push_back(std::move(painted));
        }
    }
    return out;
}

} // namespace kelvane::texturegen
