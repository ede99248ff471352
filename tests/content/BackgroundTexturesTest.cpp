/*
 * Checks the painted background textures against the looks file they are made from: that they
 * tile, keep the opacity of their layer, match a fresh painting pixel for pixel and are found by
 * the game. ShippedLooks parses that file for the tests, and Measure compares the jump at an
 * image's wrap with the grain inside it. A ramp that cannot tile shows that this measure notices a
 * seam, and the last tests cover the sparkle and a refused look.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include <glm/common.hpp>

#include "BackgroundLooks.h"
#include "BackgroundPainter.h"
#include "platform/objects/Log.h"
#include "platform/objects/Runtime.h"
#include "platform/render/Image.h"
#include "play/BackgroundTexture.h"
#include "play/LevelBackgroundBuilder.h"

namespace kelvane::texturegen {
namespace {

BackgroundLooks ShippedLooks()
{
    std::ifstream in(std::string(KELVANE_SOURCE_DIR) + "/data/backgrounds.json");
    std::stringstream text;
    text << in.rdbuf();
    BackgroundLooks looks;
    std::string error;
    // EXPECT and not ASSERT, which returns without a value and so cannot be used in a function
    // that returns one. The caller gets the looks as the parser left them.
    EXPECT_TRUE(ParseLooks(text.str(), looks, error)) << error;
    return looks;
}

// Mean difference (0..255, over the four channels) between pixel (x, y) and the pixel one step on,
// wrapping round: along x when `across`, else along y.
double Jump(const Image& image, int x, int y, bool across)
{
    // The remainder makes the last column's neighbour the first: in an image 64 wide, x = 63 leads
    // to 0.
    const int nx = across ? (x + 1) % image.width : x;
    const int ny = across ? y : (y + 1) % image.height;
    const glm::vec4 d = glm::abs(image.At(x, y) - image.At(nx, ny)) * 255.0f;
    return (d.r + d.g + d.b + d.a) / 4.0;
}

// How much the image jumps at its wrap (last column to first, last row to first) against the typical
// jump between any two neighbouring columns or rows inside it.
struct Seams {
    double horizontalSeam = 0.0;
    double verticalSeam = 0.0;
    double inside = 0.0;
};

Seams Measure(const Image& image)
{
    Seams s;
    double inside = 0.0;
    for (int y = 0; y < image.height; ++y) {
        // Dividing each row's jump by the height as it is added leaves the mean over all rows.
        s.horizontalSeam += Jump(image, image.width - 1, y, true) / image.height;
        for (int x = 0; x + 1 < image.width; ++x) {
            // Only steps along x are gathered, and the same grain later serves as the yardstick
            // for the vertical seam too.
            inside += Jump(image, x, y, true);
        }
    }
    for (int x = 0; x < image.width; ++x) {
        s.verticalSeam += Jump(image, x, image.height - 1, false) / image.width;
    }
    // A row has one inner step fewer than it has pixels: 64 by 64 gives 63 * 64 = 4032 steps.
    s.inside = inside / (static_cast<double>(image.width - 1) * image.height);
    return s;
}

double MeanAlpha(const Image& image)
{
    double sum = 0.0;
    // Pixels are four bytes each with alpha last, so alpha sits at 3, 7, 11 and so on. The result
    // is scaled to 0..1.
    for (std::size_t i = 3; i < image.pixels.size(); i += 4) {
        sum += image.pixels[i];
    }
    return sum / (image.pixels.size() / 4.0) / 255.0;
}

TEST(ShippedBackgrounds, EveryLayerTilesAcrossEachEdgeAndKeepsToItsRole)
{
    const BackgroundLooks looks = ShippedLooks();
    ASSERT_GE(looks.worlds.size(), 2u);
    for (const WorldLook& world : looks.worlds) {
        const struct {
            const std::string& texture;
            const char* role;
        } layers[] = {{world.bottom.texture, "bottom"}, {world.star.texture, "star"},
                      {world.starB.texture, "starB"}, {world.top.texture, "top"}};
        for (const auto& layer : layers) {
            Image image;
            ASSERT_TRUE(Image::Load(std::string(KELVANE_DATA_DIR) + "/" + layer.texture, image)) << layer.texture;
            const Seams s = Measure(image);
            const std::string role = layer.role;
            // A seam no rougher than the texture's own grain (plus the dither's one step).
            EXPECT_LE(s.horizontalSeam, 1.5 * s.inside + 1.0) << layer.texture;
            EXPECT_LE(s.verticalSeam, 1.5 * s.inside + 1.0) << layer.texture;
            if (role == "bottom") {
                // The sum is exact in a double, so the mean is 1 only if every pixel has alpha
                // 255; a single 254 would fail it.
                EXPECT_DOUBLE_EQ(MeanAlpha(image), 1.0) << layer.texture << " is opaque";
            } else if (role == "top") {
                EXPECT_LT(MeanAlpha(image), 0.05) << layer.texture << " is faint";
            } else {
                // 0.05 is a mean alpha of 12.75 out of 255, so bright stars pass as long as they
                // cover little of the layer.
                EXPECT_LT(MeanAlpha(image), 0.05) << layer.texture << " is mostly transparent";
            }
        }
    }
}

TEST(ShippedBackgrounds, ASeamIsCaughtWhereAnImageDoesNotWrap)
{
    Image ramp;
    ramp.width = 64;
    ramp.height = 64;
    for (int y = 0; y < 64; ++y) {
        for (int x = 0; x < 64; ++x) {
            // Red climbs by 4 a column up to 252. An inner step is 4 on one of four channels, a
            // mean of 1, while the wrap from 252 to 0 gives 63, far above the limit of 1.5 * 1 + 1
            // = 2.5.
            ramp.pixels.insert(ramp.pixels.end(), {static_cast<std::uint8_t>(x * 4), 0, 0, 255});
        }
    }
    const Seams s = Measure(ramp);
    EXPECT_GT(s.horizontalSeam, 1.5 * s.inside + 1.0);
}

TEST(ShippedBackgrounds, PaintingAgainGivesTheSamePixelsAsTheBuild)
{
    for (const PaintedTexture& painted : PaintAll(ShippedLooks())) {
        Image built;
        ASSERT_TRUE(Image::Load(std::string(KELVANE_DATA_DIR) + "/" + painted.texture, built)) << painted.texture;
        EXPECT_EQ(built.width, painted.image.width) << painted.texture;
        // Equal widths and equal pixel data imply equal heights. Comparing inside EXPECT_TRUE
        // keeps the bytes out of the failure message.
        EXPECT_TRUE(built.pixels == painted.image.pixels) << painted.texture << " differs from the build's";
    }
}

// The game reads the same file for its worlds: every texture it names is one the build painted.
TEST(ShippedBackgrounds, TheGameFindsEveryWorldsTextures)
{
    LogCapture log;
    Runtime::Options options;
    options.resourceDir = KELVANE_DATA_DIR;
    Runtime run(options);
    const auto worlds = LevelBackgroundBuilder::ReadWorlds(run);
    ASSERT_TRUE(worlds.has_value());
    // Stops on a mismatch, so front() below is not reached with an empty list.
    ASSERT_EQ(worlds->worlds.size(), ShippedLooks().worlds.size());
    for (const LevelBackground::WorldConfiguration& world : worlds->worlds) {
        for (const std::string& texture : {world.bottom, world.star, world.starB, world.top}) {
            EXPECT_TRUE(BackgroundTexture::Of(run, texture).found) << texture;
        }
    }
    EXPECT_EQ(worlds->fallback.bottom, worlds->worlds.front().bottom);
    EXPECT_TRUE(BackgroundTexture::Of(run, worlds->sparkleTexture).found);
    EXPECT_TRUE(log.Lines().empty());
}

TEST(BackgroundLooks, TheSparkleIsBrightInTheMiddleAndFadesBeforeItsEdge)
{
    const Image sparkle = PaintSparkle({"sparkle.png", 64});
    EXPECT_GT(sparkle.At(32, 32).a, 0.95f);
    EXPECT_GT(sparkle.At(32, 20).a, 0.2f);                   // along a ray
    // (24, 24) is about 11 pixels from the centre and (32, 20) is 12, so a plain round glow would
    // be brighter at the first; only a ray makes the second one win.
    EXPECT_GT(sparkle.At(32, 20).a, sparkle.At(24, 24).a);   // brighter than between two rays
    for (int i = 0; i < 64; ++i) {
        EXPECT_EQ(sparkle.At(i, 0).a, 0.0f);
        EXPECT_EQ(sparkle.At(0, i).a, 0.0f);
    }
}

TEST(BackgroundLooks, ABrokenLookIsRefusedWithTheReason)
{
    BackgroundLooks looks;
    std::string error;
    EXPECT_FALSE(ParseLooks(R"({"sparkle": {"texture": "s.png"}, "worlds": [{"name": "w", "bottom": {"texture": "b",
        "gradientTop": "blue"}, "star": {}, "starB": {}, "top": {}}]})", looks, error));
    // The message is compared whole, so it has to quote the rejected value.
    EXPECT_EQ(error, "not a #RRGGBB colour: blue");
}

} // namespace
} // namespace kelvane::texturegen
