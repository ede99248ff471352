#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

#include "OffscreenSurface.h"
#include "RunFixture.h"
#include "core/Brick.h"
#include "progress/BrickColorConfiguration.h"
#include "core/BrickFragments.h"
#include "core/BrickMovementsController.h"
#include "core/BrickNeon.h"
#include "core/BrickTemplates.h"
#include "core/GameManager.h"
#include "core/InvisibleBricksPulse.h"
#include "core/LevelCameras.h"
#include "core/LevelLayout.h"
#include "platform/storage/FileStorage.h"
#include "platform/render/Camera.h"
#include "platform/render/Image.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/objects/Scene.h"
#include "platform/objects/TagsAndLayers.h"
#include "platform/objects/TemplateLibrary.h"
#include "platform/objects/Transform.h"
#include "foundation/ScreenController.h"

namespace kelvane::test {
namespace {

std::string ReadText(const std::string& path) { return FileStorage::ReadPath(path).value_or(""); }

// Where the renders go: build/brick_shots/.
std::filesystem::path ShotsFolder()
{
    const std::filesystem::path folder = std::filesystem::path(KELVANE_BIN_DIR).parent_path() / "brick_shots";
    std::filesystem::create_directories(folder);
    return folder;
}

// A shipped level started in a play scene of the game's own cameras, drawn by the real renderer on an
// invisible surface of the screen's size in pixels.
class BrickLook : public RunFixture {
protected:
    BrickLook() : RunFixture(Options()) {}

    static Runtime::Options Options()
    {
        Runtime::Options options;
        options.resourceDir = KELVANE_DATA_DIR; // the installed data: the shipped catalogue, the brick tables
        return options;
    }

    // False when this machine cannot draw (no GL ES 3.0 offscreen).
    bool Open(int width, int height)
    {
        run->tagsAndLayers().LoadFromJson(ReadText(KELVANE_SOURCE_DIR "/data/project.json"));
        return !surface.Open(*run, width, height);
    }

    // The play scene as far as bricks go: cameras, screen, layout, game manager; then frames until the
    // fly-in is over (at most `seconds`). The bricks' movements, started at the end of the fly-in, are
    // frozen at once, so the shots see every brick in its cell.
    GameManager& StartLevel(int world, int level, float seconds = 12.0f)
    {
        LevelLayout::instance();
        BrickTemplates::Register(run->templates());
        GameManager::SetCurrentLevel(world, level);

        cameras = LevelCameras::BuildLevelCameras(scene());
        Make("ScreenController").AddComponent<ScreenController>();
        GameManager& manager = Make("GameManager").AddComponent<GameManager>();
        Frames(1);
        for (float t = 0.0f; t < seconds && LevelLayout::instance()->IsBrickAnimationInProgress(); t += 1.0f / 60.0f) {
            Frames(1);
        }
        BrickMovementsController::instance()->Freeze(true);
        // Glows and blinks in full swing.
        Frames(30);
        return manager;
    }

    Image Draw(const std::string& name)
    {
        Image image = surface.Capture();
        EXPECT_TRUE(surface.ok);
        const std::filesystem::path path = ShotsFolder() / (name + ".png");
        EXPECT_TRUE(image.WritePng(path.string())) << path;
        return image;
    }

    // The pixel (from the top-left) where the main camera shows a world point.
    glm::ivec2 PixelOf(const glm::vec3& world, const Image& image) const
    {
        const glm::vec3 screen = cameras.main->WorldToScreenPoint(world);
        return {static_cast<int>(screen.x), image.height - 1 - static_cast<int>(screen.y)};
    }

    // Colour with its brightness taken out: what lighting leaves of the hue.
    static glm::vec3 Hue(const glm::vec3& c)
    {
        const float top = std::max({c.r, c.g, c.b, 1e-3f});
        return c / top;
    }

    void TearDown() override
    {
        run->activeScene().DestroyAll();
        surface.renderer.reset();
        RunFixture::TearDown();
        surface.window.reset();
    }

    OffscreenSurface surface;
    LevelCameras::Built cameras;
};

struct Screen {
    int width;
    int height;
};

struct ShotCase {
    int world;
    int level;
    Screen screen;
    int keptColumns; // brick widths side by side across the screen
};

class BrickLookShots : public BrickLook, public ::testing::WithParamInterface<ShotCase> {};

// After the fly-in every brick stands in its cell in its colour, the columns the screen drops are
// gone, and the grid spans the screen from edge to edge.
TEST_P(BrickLookShots, SettledBricksShowTheirColoursInTheKeptColumns)
{
    const ShotCase c = GetParam();
    if (!Open(c.screen.width, c.screen.height)) {
        GTEST_SKIP() << "no GL ES 3.0 context can be made here (offscreen video driver)";
    }
    GameManager& manager = StartLevel(c.world, c.level);
    ASSERT_FALSE(LevelLayout::instance()->IsBrickAnimationInProgress());
    for (Camera* camera : cameras.brickAnimation) {
        EXPECT_FALSE(camera->gameObject().activeSelf()) << "fly-in cameras are off once the bricks are in";
        EXPECT_EQ(camera->transform().localPosition(),
                  glm::vec3(0.0f, 0.0f, -LevelCameras::MAIN_CAMERA_DISTANCE * LevelCameras::ANIMATION_DISTANCE_FACTOR));
    }
    const Image image = Draw("level_" + std::to_string(c.world) + "-" + std::to_string(c.level) + "_" +
                             std::to_string(c.screen.width) + "x" + std::to_string(c.screen.height));
    ASSERT_EQ(image.width, c.screen.width);
    ASSERT_EQ(image.height, c.screen.height);

    const int bricksLayer = run->tagsAndLayers().NameToLayer("Bricks");
    std::set<int> columns; // brick centres across the screen, in hundredths of a world unit
    int checked = 0;
    for (const Ref<Brick>& ref : manager.GetSpawnedBricksList()) {
        const Brick* brick = ref.get();
        ASSERT_NE(brick, nullptr);
        EXPECT_TRUE(brick->gameObject().activeSelf());
        EXPECT_EQ(brick->gameObject().layer(), bricksLayer);
        columns.insert(static_cast<int>(std::lround(brick->transform().position().x * 100.0f)));
        // Neon bricks glow in particles; switches blink towards white.
        if (brick->isInvisible() || dynamic_cast<const BrickNeon*>(brick) || brick->IsSwitch()) {
            continue;
        }
        const BrickColorConfiguration& color = *brick->GetColorConfiguration();
        // An explosive brick adds the light of its explosive colour.
        const glm::vec3 expected = brick->IsExplosive() ? glm::vec3(color.brickColor) * 0.75f +
                                                              glm::vec3(color.explosiveColor) *
                                                                  BrickColorConfiguration::EXPLOSIVE_EMISSION
                                                        : glm::vec3(color.brickColor);
        const glm::ivec2 at = PixelOf(brick->transform().position(), image);
        const glm::vec3 seen(image.At(at.x, at.y));
        const glm::vec3 hueSeen = Hue(seen);
        const glm::vec3 hueExpected = Hue(expected);
        for (int i = 0; i < 3; ++i) {
            EXPECT_NEAR(hueSeen[i], hueExpected[i], 0.2f)
                << "brick at " << brick->transform().position().x << ", " << brick->transform().position().y << " seen "
                << seen.r << "," << seen.g << "," << seen.b;
        }
        ++checked;
    }
    EXPECT_GT(checked, 20);
    EXPECT_EQ(static_cast<int>(columns.size()), c.keptColumns);

    // The kept columns span the screen: the outermost bricks touch its edges.
    const glm::vec3 background(LevelCameras::BACKGROUND);
    for (const bool left : {true, false}) {
        const Brick* outer = nullptr;
        for (const Ref<Brick>& ref : manager.GetSpawnedBricksList()) {
            const float x = ref->transform().position().x;
            if (!ref->isInvisible() && (!outer || (left ? x < outer->transform().position().x - 0.01f
                                                        : x > outer->transform().position().x + 0.01f))) {
                outer = ref.get();
            }
        }
        ASSERT_NE(outer, nullptr);
        const int y = PixelOf(outer->transform().position(), image).y;
        const int x = left ? 6 : image.width - 7;
        EXPECT_GT(glm::length(glm::vec3(image.At(x, y)) - background), 0.15f) << "a brick covers x = " << x;
    }
}

std::string ShotName(const ::testing::TestParamInfo<ShotCase>& info)
{
    const ShotCase& c = info.param;
    return "Level" + std::to_string(c.world) + "_" + std::to_string(c.level) + "_" + std::to_string(c.screen.width) +
           "x" + std::to_string(c.screen.height);
}

// Level 2-6: 14 columns dropped from the sides to an even count on narrow screens (4 at 9:16, as at
// 9:19.5, where the aspect is raised to 9:16). Level 2-10: 16 half columns, its own list drops 0, 1, 14
// and 15 on narrow screens, leaving 6 bricks across; a 3:4 tablet keeps them all, 8 bricks across and
// the vertical bricks of the outer half columns.
INSTANTIATE_TEST_SUITE_P(Screens, BrickLookShots,
                         ::testing::Values(ShotCase{2, 6, {1080, 1920}, 10}, ShotCase{2, 6, {1080, 2340}, 10},
                                           ShotCase{2, 6, {1536, 2048}, 14}, ShotCase{2, 10, {1080, 1920}, 6},
                                           ShotCase{2, 10, {1080, 2340}, 6}, ShotCase{2, 10, {1536, 2048}, 10},
                                           ShotCase{2, 4, {1080, 1920}, 12}),
                         ShotName);

// Bricks hit by a laser shatter: their pieces fly in the brick's colour and their particles burst in the
// brick's particle colour; an invisible brick found by the power-up shows see-through.
TEST_F(BrickLook, HitBricksShatterIntoFragmentsAndParticles)
{
    if (!Open(1080, 1920)) {
        GTEST_SKIP() << "no GL ES 3.0 context can be made here (offscreen video driver)";
    }
    GameManager& manager = StartLevel(2, 3);
    std::vector<Ref<Brick>> bricks = manager.GetSpawnedBricksList();
    ASSERT_GT(bricks.size(), 12u);
    int hit = 0;
    for (std::size_t i = 0; i < bricks.size(); i += 5) {
        if (Brick* brick = bricks[i].get(); brick && !brick->IsBeingDestroyed()) {
            const glm::vec3 bottom = brick->transform().position() - glm::vec3(0.1f, 0.2f, 0.0f);
            for (int lives = brick->GetHealthPoints(); lives > 0 && bricks[i]; --lives) {
                brick->OnHit(static_cast<const BrickHitBall*>(nullptr), bottom, true);
            }
            ++hit;
        }
    }
    ASSERT_GT(hit, 3);
    Frames(9); // 0.15 s in: the pieces are on their way, the sparks in full burst
    std::vector<BrickFragments*> flying;
    for (BrickFragments* fragments : scene().FindObjectsOfType<BrickFragments>()) {
        if (fragments->isFlying()) {
            flying.push_back(fragments);
        }
    }
    EXPECT_FALSE(flying.empty());
    for (BrickFragments* fragments : flying) {
        ASSERT_FALSE(fragments->renderers().empty());
        for (const auto* renderer : fragments->renderers()) {
            EXPECT_EQ(&renderer->material(), fragments->shownMaterial());
        }
    }
    int sparks = 0;
    for (ParticleSystem* particles : scene().FindObjectsOfType<ParticleSystem>()) {
        sparks += particles->particleCount();
    }
    EXPECT_GT(sparks, 100);
    Draw("hits_2-3_1080x1920");

    Frames(54); // fading at 0.9 s, the first ones back in their pool
    Draw("hits_2-3_1080x1920_fading");
}

// 2-2's invisible bricks shown by the game manager: drawn see-through at the height of their pulse (the
// dark background shows through them), and gone again at its low point.
TEST_F(BrickLook, ShownInvisibleBricksPulseSeeThrough)
{
    if (!Open(1080, 1920)) {
        GTEST_SKIP() << "no GL ES 3.0 context can be made here (offscreen video driver)";
    }
    GameManager& manager = StartLevel(2, 2);
    ASSERT_TRUE(manager.HasInvisibleSpawnedBricks());
    const Brick* shown = nullptr;
    for (const Ref<Brick>& ref : manager.GetSpawnedBricksList()) {
        if (ref && ref->isInvisible()) {
            shown = ref.get();
            break;
        }
    }
    ASSERT_NE(shown, nullptr);
    const auto seenAt = [this, shown](const Image& image) {
        const glm::ivec2 pixel = PixelOf(shown->transform().position(), image);
        return glm::vec3(image.At(pixel.x, pixel.y));
    };
    const glm::vec3 hidden = seenAt(Draw("invisible_hidden_2-2_1080x1920"));

    manager.ShowInvisibleBricks();
    ASSERT_TRUE(manager.IsShowingInvisibleBricks());
    ASSERT_TRUE(shown->HasAlphaMaterial());
    const Material* material = shown->GetAlphaBrickMaterialTemplate();
    // Up to the peak, 0.67 / 0.875 = 0.766 s of game time: within one frame's rise (0.875 / 60) of it.
    int frames = 0;
    for (; frames < 120 && material->color.a < InvisibleBricksPulse::ALPHA_MAX - 0.015f; ++frames) {
        Frames(1);
    }
    EXPECT_NEAR(frames, 46, 1) << "the peak at 0.766 s";
    EXPECT_NEAR(material->color.a, InvisibleBricksPulse::ALPHA_MAX, 0.015f);
    const glm::vec3 peak = seenAt(Draw("invisible_pulse_peak_2-2_1080x1920"));
    // The same frame with the material made opaque: the peak lies between it and the background, two
    // thirds of the way and a little more where the lit white saturates.
    Material& drawn = *shown->GetAlphaBrickMaterialTemplate();
    const float peakAlpha = drawn.color.a;
    drawn.color.a = 1.0f;
    const glm::vec3 opaque = seenAt(surface.Capture());
    drawn.color.a = peakAlpha;
    const float share = glm::length(peak - hidden) / std::max(glm::length(opaque - hidden), 1e-3f);
    EXPECT_GT(glm::length(peak - hidden), 0.1f) << "drawn at the peak";
    EXPECT_GT(share, 0.5f) << "peak " << peak.r << " opaque " << opaque.r << " background " << hidden.r;
    EXPECT_LT(share, 0.9f) << "see-through: the dark background shows through";

    Frames(46); // about 0.77 s on: the low point
    EXPECT_LT(material->color.a, 0.05f);
    const glm::vec3 low = seenAt(Draw("invisible_pulse_low_2-2_1080x1920"));
    EXPECT_LT(glm::length(low - hidden), glm::length(peak - hidden) * 0.25f) << "faded out again";
}

} // namespace
} // namespace kelvane::test
