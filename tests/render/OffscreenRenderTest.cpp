#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>

#include "OffscreenSurface.h"
#include "RunFixture.h"
#include "TempFolder.h"
#include "platform/render/Camera.h"
#include "platform/render/Image.h"
#include "platform/render/Light.h"
#include "platform/render/Screen.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderTexture.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/text/TextRenderer.h"
#include "platform/services/desktop/SpinnerBusyIndicator.h"
#include "ui/BusySpinnerView.h"

namespace kelvane::test {
namespace {

// The real renderer on an invisible offscreen surface of 180 x 320 pixels, with an orthographic camera
// showing 9 x 16 units: pixel (x, y from the top) = (20 * (wx + 4.5), 20 * (8 - wy)).
class Offscreen : public RunFixture {
protected:
    void SetUp() override
    {
        if (const auto reason = surface.Open(*run, 180, 320)) {
            GTEST_SKIP() << *reason;
        }
        GameObject& cam = Make("Main Camera");
        cam.SetTag("MainCamera");
        cam.transform().SetPosition({0.0f, 0.0f, -10.0f});
        camera = &cam.AddComponent<Camera>();
        camera->orthographic = true;
        camera->orthographicSize = 8.0f;
        camera->backgroundColor = {0.0f, 0.0f, 0.5f, 1.0f};
    }
    void TearDown() override
    {
        run->activeScene().DestroyAll();
        surface.renderer.reset();
        RunFixture::TearDown();
        surface.window.reset();
    }
    Image Draw()
    {
        Frames(1);
        Image image = surface.Capture();
        EXPECT_TRUE(surface.ok);
        return image;
    }
    static glm::ivec2 Pixel(float wx, float wy)
    {
        return {static_cast<int>(20.0f * (wx + 4.5f)), static_cast<int>(20.0f * (8.0f - wy))};
    }
    static void ExpectColor(const Image& image, glm::ivec2 at, glm::vec3 expected, float tolerance = 0.06f)
    {
        const glm::vec4 c = image.At(at.x, at.y);
        EXPECT_NEAR(c.r, expected.r, tolerance) << "at " << at.x << "," << at.y;
        EXPECT_NEAR(c.g, expected.g, tolerance) << "at " << at.x << "," << at.y;
        EXPECT_NEAR(c.b, expected.b, tolerance) << "at " << at.x << "," << at.y;
    }

    OffscreenSurface surface;
    Camera* camera = nullptr;
};

TEST_F(Offscreen, SpritesMeshesAndTextLandWhereTheCameraPutsThem)
{
    GameObject& square = Make("Square");
    square.transform().SetPosition({-2.0f, 4.0f, 0.0f});
    auto& sprite = square.AddComponent<SpriteRenderer>();
    sprite.sprite = Sprite::Shape("Square", {2.0f, 2.0f});
    sprite.color = {1.0f, 0.0f, 0.0f, 1.0f};

    GameObject& half = Make("Half");
    half.transform().SetPosition({-2.0f, 0.0f, 0.0f});
    auto& halfSprite = half.AddComponent<SpriteRenderer>();
    halfSprite.sprite = Sprite::Shape("Square", {2.0f, 2.0f});
    halfSprite.color = {1.0f, 1.0f, 1.0f, 0.5f};

    GameObject& box = Make("Box");
    box.transform().SetPosition({2.0f, 4.0f, 0.0f});
    box.transform().SetLocalScale(glm::vec3(2.0f));
    auto& mesh = box.AddComponent<MeshRenderer>();
    mesh.mesh = Mesh::Cube();
    mesh.ownMaterial.color = {0.0f, 1.0f, 0.0f, 1.0f};
    mesh.ownMaterial.shader = "Unlit";

    GameObject& label = Make("Label");
    label.transform().SetPosition({0.0f, -5.0f, 0.0f});
    auto& text = label.AddComponent<TextRenderer>();
    text.text = "HOLA";
    text.fontSize = 1.5f;

    const Image image = Draw();
    ASSERT_EQ(image.width, 180);
    ASSERT_EQ(image.height, 320);
    ExpectColor(image, {5, 5}, {0.0f, 0.0f, 0.5f});          // background
    ExpectColor(image, Pixel(-2.0f, 4.0f), {1.0f, 0.0f, 0.0f}); // sprite
    ExpectColor(image, Pixel(2.0f, 4.0f), {0.0f, 1.0f, 0.0f});  // unlit box
    ExpectColor(image, Pixel(-2.0f, 0.0f), {0.5f, 0.5f, 0.75f}); // half-transparent white over the blue
    ExpectColor(image, Pixel(-3.5f, 4.0f), {0.0f, 0.0f, 0.5f}); // just outside the sprite

    int bright = 0;
    for (int y = Pixel(0.0f, -4.2f).y; y < Pixel(0.0f, -5.8f).y; ++y) {
        for (int x = Pixel(-2.5f, 0.0f).x; x < Pixel(2.5f, 0.0f).x; ++x) {
            const glm::vec4 c = image.At(x, y);
            bright += (c.r > 0.9f && c.g > 0.9f) ? 1 : 0;
        }
    }
    EXPECT_GT(bright, 200) << "the text's letters are drawn";
}

TEST_F(Offscreen, ClippedSpritesAndTextStayInsideTheirRectangle)
{
    GameObject& panel = Make("Panel");
    auto& sprite = panel.AddComponent<SpriteRenderer>();
    sprite.sprite = Sprite::Shape("Square", {6.0f, 6.0f});
    sprite.color = {1.0f, 0.0f, 0.0f, 1.0f};
    sprite.SetClipRect({-1.0f, -1.0f}, {1.0f, 3.0f});

    GameObject& label = Make("Label");
    label.transform().SetPosition({0.0f, -5.0f, 0.0f});
    auto& text = label.AddComponent<TextRenderer>();
    text.text = "HOLA";
    text.fontSize = 1.5f;
    text.SetClipRect({-4.5f, -6.0f}, {0.0f, -4.0f}); // only the left half of the word

    const Image image = Draw();
    ExpectColor(image, Pixel(0.0f, 0.0f), {1.0f, 0.0f, 0.0f});
    ExpectColor(image, Pixel(0.0f, 2.5f), {1.0f, 0.0f, 0.0f});
    ExpectColor(image, Pixel(2.0f, 0.0f), {0.0f, 0.0f, 0.5f}); // inside the sprite, outside its rectangle
    ExpectColor(image, Pixel(0.0f, -2.0f), {0.0f, 0.0f, 0.5f});
    int left = 0;
    int right = 0;
    for (int y = Pixel(0.0f, -4.2f).y; y < Pixel(0.0f, -5.8f).y; ++y) {
        for (int x = Pixel(-2.5f, 0.0f).x; x < Pixel(2.5f, 0.0f).x; ++x) {
            const glm::vec4 c = image.At(x, y);
            (x < Pixel(0.0f, 0.0f).x ? left : right) += (c.r > 0.9f && c.g > 0.9f) ? 1 : 0;
        }
    }
    EXPECT_GT(left, 80);
    EXPECT_EQ(right, 0);
}

TEST_F(Offscreen, ATextureScaleRepeatsItAndAnOffsetSlidesIt)
{
    // A circle texture twice across a 4 x 2 quad: two circles, with the gap between them in the middle.
    GameObject& strip = Make("Strip");
    auto& sprite = strip.AddComponent<SpriteRenderer>();
    sprite.sprite = Sprite::Shape("Circle", {4.0f, 2.0f});
    sprite.color = {1.0f, 1.0f, 0.0f, 1.0f};
    sprite.ownMaterial.textureScale = {2.0f, 1.0f};
    Image image = Draw();
    ExpectColor(image, Pixel(-1.0f, 0.0f), {1.0f, 1.0f, 0.0f});
    ExpectColor(image, Pixel(1.0f, 0.0f), {1.0f, 1.0f, 0.0f});
    ExpectColor(image, Pixel(0.0f, 0.9f), {0.0f, 0.0f, 0.5f}, 0.1f);
    // Half a repeat on: a circle in the middle now.
    sprite.ownMaterial.textureOffset = {0.5f, 0.0f};
    image = Draw();
    ExpectColor(image, Pixel(0.0f, 0.0f), {1.0f, 1.0f, 0.0f});
    ExpectColor(image, Pixel(-1.0f, 0.9f), {0.0f, 0.0f, 0.5f}, 0.1f);
}

// A texture of one-texel checks (a power of two a side, and an odd size): drawn smaller than its texels
// it must come out as an even grey (its mipmaps, every level there), drawn larger its checks must show
// (quads larger than their textures skip the mipmaps).
TEST_F(Offscreen, ATextureDrawnSmallAveragesItsTexelsAndDrawnLargeShowsThem)
{
    TempFolder folder;
    GameObject& quad = Make("Checks");
    auto& sprite = quad.AddComponent<SpriteRenderer>();
    for (const int side : {64, 45}) {
        Image checks;
        checks.width = checks.height = side;
        checks.pixels.resize(static_cast<std::size_t>(side * side) * 4);
        for (int y = 0; y < side; ++y) {
            for (int x = 0; x < side; ++x) {
                const std::uint8_t v = (x + y) % 2 == 0 ? 255 : 0;
                std::uint8_t* px = &checks.pixels[static_cast<std::size_t>(y * side + x) * 4];
                px[0] = px[1] = px[2] = v;
                px[3] = 255;
            }
        }
        const std::string name = "checks" + std::to_string(side) + ".png";
        ASSERT_TRUE(checks.WritePng(folder / name));
        sprite.sprite.texture = folder / name;
        struct Case {
            float units; // the quad's side: 20 pixels a unit
            bool checksShow;
        };
        for (const Case& c : {Case{1.0f, false}, Case{8.0f, true}, Case{1.0f, false}}) {
            sprite.sprite.size = {c.units, c.units};
            const Image image = Draw();
            const int half = static_cast<int>(c.units * 10.0f) - 2;
            float lo = 1.0f;
            float hi = 0.0f;
            for (int dy = -half; dy <= half; ++dy) {
                for (int dx = -half; dx <= half; ++dx) {
                    const float v = image.At(90 + dx, 160 + dy).g;
                    lo = std::min(lo, v);
                    hi = std::max(hi, v);
                }
            }
            if (c.checksShow) {
                EXPECT_LT(lo, 0.2f) << side << " texels on " << c.units << " units";
                EXPECT_GT(hi, 0.8f) << side << " texels on " << c.units << " units";
            } else {
                EXPECT_NEAR(lo, 0.5f, 0.1f) << side << " texels on " << c.units << " units";
                EXPECT_NEAR(hi, 0.5f, 0.1f) << side << " texels on " << c.units << " units";
            }
        }
    }
}

TEST_F(Offscreen, LitSurfacesFacingTheLightAreBrighter)
{
    GameObject& box = Make("Box");
    box.transform().SetPosition({0.0f, 0.0f, 0.0f});
    box.transform().SetLocalScale(glm::vec3(4.0f));
    box.transform().SetEulerAngles({30.0f, 40.0f, 0.0f});
    auto& mesh = box.AddComponent<MeshRenderer>();
    mesh.mesh = Mesh::Cube();
    mesh.ownMaterial.color = {0.8f, 0.8f, 0.8f, 1.0f};
    const Image image = Draw();
    float lo = 1.0f;
    float hi = 0.0f;
    for (int y = 100; y < 220; y += 4) {
        for (int x = 40; x < 140; x += 4) {
            const glm::vec4 c = image.At(x, y);
            if (c.b > 0.55f || c.r > 0.05f) { // on the box, not the background
                lo = std::min(lo, c.r);
                hi = std::max(hi, c.r);
            }
        }
    }
    EXPECT_GT(hi - lo, 0.15f) << "faces at different angles to the light differ";
}

// A point light brightens the lit meshes and "LitSprite" sprites of its layers within its range, and
// nothing else: not a plain sprite, not a mesh on a layer outside its mask, not one beyond its range.
TEST_F(Offscreen, APointLightBrightensWhatItReachesOnItsLayers)
{
    auto box = [&](const char* name, glm::vec2 at, int layer) {
        GameObject& object = Make(name);
        object.SetLayer(layer);
        object.transform().SetPosition({at, 0.0f});
        object.transform().SetLocalScale({2.0f, 2.0f, 0.5f});
        auto& mesh = object.AddComponent<MeshRenderer>();
        mesh.mesh = Mesh::Cube();
        mesh.ownMaterial.color = {0.3f, 0.3f, 0.3f, 1.0f};
    };
    auto sprite = [&](const char* name, glm::vec2 at, const char* shader) {
        GameObject& object = Make(name);
        object.transform().SetPosition({at, 0.0f});
        auto& s = object.AddComponent<SpriteRenderer>();
        s.sprite = Sprite::Shape("Square", {1.5f, 1.5f});
        s.color = {0.4f, 0.4f, 0.4f, 1.0f};
        s.ownMaterial.shader = shader;
    };
    box("Near", {-2.0f, 4.0f}, 0);
    box("Masked", {2.0f, 4.0f}, 3);
    box("Far", {-2.0f, -5.0f}, 0);
    sprite("LitSprite", {-2.0f, 1.0f}, "LitSprite");
    sprite("Plain", {2.0f, 1.0f}, "Sprite");
    const Image dark = Draw();

    GameObject& lamp = Make("Lamp");
    lamp.transform().SetPosition({0.0f, 2.5f, -1.0f});
    auto& light = lamp.AddComponent<Light>();
    light.type = Light::Type::Point;
    light.range = 5.0f;
    light.intensity = 2.0f;
    light.cullingMask = ~(1u << 3);
    const Image lit = Draw();

    auto gain = [&](glm::vec2 at) { return lit.At(Pixel(at.x, at.y).x, Pixel(at.x, at.y).y).r - dark.At(Pixel(at.x, at.y).x, Pixel(at.x, at.y).y).r; };
    EXPECT_GT(gain({-1.5f, 3.5f}), 0.1f) << "a lit mesh in range";
    EXPECT_GT(gain({-1.5f, 1.3f}), 0.1f) << "a lit sprite in range";
    EXPECT_NEAR(gain({1.5f, 3.5f}), 0.0f, 0.01f) << "a mesh on a layer the light leaves out";
    EXPECT_NEAR(gain({1.5f, 1.3f}), 0.0f, 0.01f) << "a plain sprite";
    EXPECT_NEAR(gain({-2.0f, -5.0f}), 0.0f, 0.01f) << "a mesh beyond the range";
}

// A window turned to another aspect while a scene lives shows the scene whole, in the middle, with black
// bars; the next scene laid out takes the whole window.
TEST_F(Offscreen, AResizedWindowShowsTheSceneLetterboxedUntilTheNextLayout)
{
    surface.Close();
    if (const auto reason = surface.Open(*run, 320, 320)) {
        GTEST_SKIP() << *reason;
    }
    Screen::SetSize(*run, 180, 320); // laid out for the portrait window
    GameObject& edge = Make("LeftEdge");
    edge.transform().SetPosition({-4.0f, 0.0f, 0.0f}); // the left column of the 9 units the camera shows
    auto& sprite = edge.AddComponent<SpriteRenderer>();
    sprite.sprite = Sprite::Shape("Square", {1.0f, 16.0f});
    sprite.color = {1.0f, 0.0f, 0.0f, 1.0f};

    Image image = Draw();
    EXPECT_EQ(Screen::width(), 180);
    EXPECT_EQ(Screen::height(), 320);
    EXPECT_EQ(Screen::viewX(), 70);
    ExpectColor(image, {30, 160}, {0.0f, 0.0f, 0.0f});   // the bar on the left
    ExpectColor(image, {290, 160}, {0.0f, 0.0f, 0.0f});  // and on the right
    ExpectColor(image, {70 + 10, 160}, {1.0f, 0.0f, 0.0f}); // the field's left column, just inside
    ExpectColor(image, {160, 160}, {0.0f, 0.0f, 0.5f});  // the camera's background in the middle

    Screen::FitLayoutToWindow(*run); // what a scene load does
    image = Draw();
    EXPECT_EQ(Screen::width(), 320);
    EXPECT_EQ(Screen::viewX(), 0);
    ExpectColor(image, {30, 160}, {0.0f, 0.0f, 0.5f});
}

// Wider windows get bars beside the view, taller ones above and below; a rounding of the same aspect none.
TEST(ScreenView, KeepsTheLayoutsAspectInTheMiddleOfTheWindow)
{
    struct Case {
        int layoutW, layoutH, windowW, windowH;
        int x, y, w, h;
    };
    for (const Case c : {Case{540, 960, 1920, 1080, 656, 0, 608, 1080}, Case{540, 960, 540, 1400, 0, 220, 540, 960},
                         Case{540, 960, 1081, 1920, 0, 0, 1081, 1920}, Case{1080, 1920, 1080, 1920, 0, 0, 1080, 1920}}) {
        Screen::State state;
        state.layoutAspect = static_cast<float>(c.layoutW) / static_cast<float>(c.layoutH);
        state.windowWidth = c.windowW;
        state.windowHeight = c.windowH;
        Screen::PlaceView(state);
        EXPECT_EQ(glm::ivec4(state.viewX, state.viewY, state.width, state.height), glm::ivec4(c.x, c.y, c.w, c.h))
            << c.windowW << "x" << c.windowH;
    }
}

TEST_F(Offscreen, ACameraCanDrawIntoATargetThatASpriteShows)
{
    auto target = RenderTexture::Create(*run, "minimap", 64, 64);
    GameObject& side = Make("Side Camera");
    side.transform().SetPosition({100.0f, 0.0f, -10.0f});
    auto& sideCamera = side.AddComponent<Camera>();
    sideCamera.orthographic = true;
    sideCamera.targetTexture = target;
    sideCamera.depth = -1.0f;
    sideCamera.backgroundColor = {1.0f, 1.0f, 0.0f, 1.0f};

    GameObject& screen = Make("Screen");
    auto& sprite = screen.AddComponent<SpriteRenderer>();
    sprite.sprite.texture = "minimap";
    sprite.sprite.size = {4.0f, 4.0f};
    const Image image = Draw();
    ExpectColor(image, Pixel(0.0f, 0.0f), {1.0f, 1.0f, 0.0f});
}

TEST(OffscreenCommandLine, HeadlessScreenshotIsARealRender)
{
    // A folder of its own for the picture and the run's data: test runs of other checkouts may run at once.
    const test::TempFolder folder;
    const std::filesystem::path out = folder / "shot.png";
    const std::string command = std::string(KELVANE_BIN_DIR) + "/kelvane --headless --level 1-1 --max-seconds 3 --resolution 270x480" +
                                " --data-dir " + folder.path() + " --screenshot " + out.string() + " > /dev/null 2>&1";
    const int status = std::system(command.c_str());
    if (status != 0 && !std::filesystem::exists(out)) {
        GTEST_SKIP() << "kelvane could not render offscreen here (exit status " << status << ")";
    }
    Image image;
    ASSERT_TRUE(Image::Load(out.string(), image));
    ASSERT_EQ(image.width, 270);
    ASSERT_EQ(image.height, 480);
    // The play scene of level 1-1: its deep night-blue space (averaged, as stars and clouds cross it),
    // between the HUD and the bricks...
    glm::vec4 sky(0.0f);
    for (int y = 80; y < 120; ++y) {
        for (int x = 0; x < 40; ++x) {
            sky += image.At(x, y) / 1600.0f;
        }
    }
    EXPECT_LT(sky.r + sky.g, 0.3f);
    EXPECT_GT(sky.b, sky.r);
    // ...and, 30 pixels per unit, the paddle's light bar at its place, (0, -5.25), with a ball on it.
    const glm::vec4 paddle = image.At(135, 397);
    EXPECT_GT((paddle.r + paddle.g + paddle.b) / 3.0f, 0.7f);
    const glm::vec4 ball = image.At(135, 397 - static_cast<int>(30.0f * (0.15f + 0.1f + 0.16f)));
    EXPECT_GT((ball.r + ball.g + ball.b) / 3.0f, 0.8f);
    std::filesystem::remove(out);
}

} // namespace
} // namespace kelvane::test

namespace kelvane::test {
namespace {

class OffscreenSpinner : public Offscreen {};

TEST_F(OffscreenSpinner, TheBusyIndicatorShowsItsSpokesInTheMiddleOfTheScreen)
{
    auto& indicator = run->services().Install(std::make_unique<SpinnerBusyIndicator>());
    BusySpinnerView::Build(scene());
    indicator.Start(BusyIndicator::Style::Large);
    Frames(30);
    const Image image = Draw();
    EXPECT_TRUE(image.WritePng(KELVANE_BIN_DIR "/../busy_spinner.png"));
    // 12 spokes on a ring of radius 0.54 units around the centre: bright pixels there, the centre clear.
    int bright = 0;
    for (int y = 120; y < 200; ++y) {
        for (int x = 50; x < 130; ++x) {
            const glm::vec4 c = image.At(x, y);
            bright += (c.r > 0.5f && c.g > 0.5f) ? 1 : 0;
        }
    }
    EXPECT_GT(bright, 40);
    ExpectColor(image, Pixel(0.0f, 0.0f), {0.0f, 0.0f, 0.5f});
}

} // namespace
} // namespace kelvane::test

namespace kelvane::test {
namespace {

// A mostly clear texture keeps the cells its visible texels' filtering reaches, across the repeat's seam;
// a texture mostly covered, or clear but scattered in too many runs, keeps none (it is drawn whole).
TEST(SparseCells, MarkWhatFilteringReachesAcrossTheSeam)
{
    constexpr int C = GlRenderer::SparseCells::CELL;
    constexpr int SIZE = 8 * C;
    Image image;
    image.width = SIZE;
    image.height = SIZE;
    image.pixels.assign(static_cast<std::size_t>(SIZE) * SIZE * 4, 0);
    auto show = [&](int x, int y) { image.pixels[(static_cast<std::size_t>(y) * SIZE + x) * 4 + 3] = 200; };
    show(C + C / 2, C + C / 2); // well inside cell (1, 1)
    show(SIZE - 1, 0);          // the top-right corner: its filtering reaches the other three corners
    const GlRenderer::SparseCells cells = GlRenderer::FindSparseCells(image);
    ASSERT_EQ(cells.columns, 8);
    ASSERT_EQ(cells.rows, 8);
    int shown = 0;
    for (int row = 0; row < 8; ++row) {
        for (int column = 0; column < 8; ++column) {
            shown += cells.At(column, row) ? 1 : 0;
        }
    }
    EXPECT_TRUE(cells.At(1, 1));
    for (const auto& [column, row] : {std::pair{7, 0}, std::pair{0, 0}, std::pair{7, 7}, std::pair{0, 7}}) {
        EXPECT_TRUE(cells.At(column, row)) << column << "," << row;
    }
    EXPECT_EQ(shown, 5);

    // Mostly covered: drawn whole.
    for (std::size_t i = 3; i < image.pixels.size() * 3 / 4; i += 4) {
        image.pixels[i] = 255;
    }
    EXPECT_TRUE(GlRenderer::FindSparseCells(image).shows.empty());
    // Clear for the most part, but in more runs than the driver would gain from: drawn whole too.
    std::fill(image.pixels.begin(), image.pixels.end(), std::uint8_t{0});
    for (int y = 0; y < SIZE; y += 2 * C) {
        for (int x = 0; x < SIZE; x += 2 * C) {
            show(x + C / 2, y + C / 2);
        }
    }
    EXPECT_FALSE(GlRenderer::FindSparseCells(image).shows.empty()); // 16 runs
    image.width = image.height = 64 * C;
    image.pixels.assign(static_cast<std::size_t>(image.width) * image.height * 4, 0);
    for (int y = 0; y < image.height; y += 2 * C) {
        for (int x = 0; x < image.width; x += 2 * C) {
            image.pixels[(static_cast<std::size_t>(y + C / 2) * image.width + x + C / 2) * 4 + 3] = 200;
        }
    }
    EXPECT_TRUE(GlRenderer::FindSparseCells(image).shows.empty()); // 32 x 32 runs
}

} // namespace
} // namespace kelvane::test
