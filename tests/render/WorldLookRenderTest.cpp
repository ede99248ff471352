#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include <glm/geometric.hpp>
#include <glm/vec3.hpp>

#include "OffscreenShots.h"
#include "TempFolder.h"
#include "app/CommandLine.h"
#include "app/Game.h"
#include "core/GameManager.h"
#include "foundation/EventHandler.h"
#include "platform/objects/Runtime.h"
#include "platform/render/Graphics.h"
#include "platform/render/Image.h"
#include "play/LevelBackground.h"

namespace kelvane::test {
namespace {

constexpr int WORLDS = 5;

struct WorldShot {
    int world;
    int level;
    int width;
    int height;
};

std::string ShotName(const WorldShot& c)
{
    return "level_" + std::to_string(c.world) + "-" + std::to_string(c.level) + "_" + std::to_string(c.width) + "x" +
           std::to_string(c.height);
}

std::string BottomTexture(int world) { return "backgrounds/world" + std::to_string(world) + "/bottom.png"; }

// The mean colour of rows [top, bottom) of an image, as fractions of the image height.
glm::vec3 MeanColour(const Image& image, float top, float bottom)
{
    glm::vec3 sum(0.0f);
    int count = 0;
    for (int y = static_cast<int>(top * image.height); y < static_cast<int>(bottom * image.height); y += 2) {
        for (int x = 0; x < image.width; x += 2) {
            sum += glm::vec3(image.At(x, y));
            ++count;
        }
    }
    return count ? sum / static_cast<float>(count) : sum;
}

// The colour's hue and saturation with its brightness taken out.
glm::vec3 Chroma(const glm::vec3& c) { return c / std::max(c.r + c.g + c.b, 1e-4f); }

class WorldShots : public ::testing::TestWithParam<WorldShot> {};

// The first and last level of each later world on a phone and a tablet, the whole play scene drawn
// once the bricks are in; the frames are kept in build/world_shots/ to look at. Each wears its own
// world's space: the background layers carry that world's textures, and the open space below the
// paddle is, of the five worlds' nebula floors, nearest in colour to its own.
TEST_P(WorldShots, TheLevelIsDrawnOverItsOwnWorldsSpace)
{
    const WorldShot c = GetParam();
    std::vector<glm::vec3> floors;
    for (int world = 1; world <= WORLDS; ++world) {
        Image texture;
        ASSERT_TRUE(Image::Load(std::string(KELVANE_DATA_DIR) + "/" + BottomTexture(world), texture)) << world;
        floors.push_back(Chroma(MeanColour(texture, 0.0f, 1.0f)));
    }
    TempFolder data;
    CommandLine options = OffscreenRun(data, c.width, c.height);
    options.level = std::make_pair(c.world, c.level);
    {
        Game game(options, [](const std::string&) {});
        Graphics& graphics = Graphics::Of(game.runtime());
        if (!game.window() || !graphics.available()) {
            GTEST_SKIP() << "no offscreen GL ES context here";
        }
        ASSERT_TRUE(game.Start());
        Runtime& run = game.runtime();
        const float step = run.time().fixedDeltaTime();
        // Through the logo and the loader into the level, until the bricks are in and the ball waits.
        const auto started = [] { return GameManager::instance() && GameManager::instance()->isGameStarted(); };
        for (float t = 0.0f; t < 20.0f && !started(); t += step) {
            run.Frame(step);
        }
        ASSERT_TRUE(started());
        for (int i = 0; i < 30; ++i) { // the glows and the aimer in full swing
            run.Frame(step);
        }
        EXPECT_FALSE(GameManager::instance()->GetSpawnedBricksList().empty());
        graphics.DrawFrame();
        Image frame;
        ASSERT_TRUE(graphics.ReadFrame(frame));
        ASSERT_EQ(frame.width, c.width);
        ASSERT_EQ(frame.height, c.height);
        const std::filesystem::path folder = std::filesystem::path(KELVANE_BIN_DIR) / ".." / "world_shots";
        std::filesystem::create_directories(folder);
        EXPECT_TRUE(frame.WritePng((folder / (ShotName(c) + ".png")).string()));

        const LevelBackground* background = LevelBackground::instance();
        ASSERT_NE(background, nullptr);
        EXPECT_EQ(background->bottomLayer.texture, BottomTexture(c.world));
        EXPECT_EQ(background->starLayers.texture,
                  "backgrounds/world" + std::to_string(c.world) + "/star.png");

        const glm::vec3 seen = Chroma(MeanColour(frame, 0.9f, 0.99f));
        int nearest = 0;
        for (int world = 1; world < WORLDS; ++world) {
            if (glm::distance(seen, floors[world]) < glm::distance(seen, floors[nearest])) {
                nearest = world;
            }
        }
        EXPECT_EQ(nearest + 1, c.world) << "seen " << seen.r << "," << seen.g << "," << seen.b;
    }
    EventHandler::ClearAll();
}

std::vector<WorldShot> FirstAndLastLevels()
{
    std::vector<WorldShot> shots;
    for (int world = 3; world <= WORLDS; ++world) {
        for (int level : {1, 10}) {
            for (const auto& [width, height] : {std::pair{1080, 1920}, std::pair{1536, 2048}}) {
                shots.push_back({world, level, width, height});
            }
        }
    }
    return shots;
}

INSTANTIATE_TEST_SUITE_P(LaterWorlds, WorldShots, ::testing::ValuesIn(FirstAndLastLevels()),
                         [](const ::testing::TestParamInfo<WorldShot>& shot) {
                             return "Level" + std::to_string(shot.param.world) + "_" + std::to_string(shot.param.level) +
                                    "_" + std::to_string(shot.param.width) + "x" + std::to_string(shot.param.height);
                         });

} // namespace
} // namespace kelvane::test
