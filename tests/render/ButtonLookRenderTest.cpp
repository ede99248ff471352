#include <gtest/gtest.h>

#include <filesystem>

#include "OffscreenSurface.h"
#include "RunFixture.h"
#include "platform/render/Camera.h"
#include "platform/render/Image.h"
#include "platform/render/LensFlare.h"
#include "platform/text/TextRenderer.h"
#include "ui/ButtonBuilder.h"
#include "ui/ButtonHandler.h"

namespace kelvane::test {
namespace {

// A built button at 1080 x 1920 under an orthographic camera of 9 x 16 units (120 pixels a unit),
// drawn normal and pressed; the frames go to build/button_shots/ to be looked at.
class ButtonLook : public RunFixture {
protected:
    static constexpr int W = 1080;
    static constexpr int H = 1920;

    void SetUp() override
    {
        if (const auto reason = surface.Open(*run, W, H)) {
            GTEST_SKIP() << *reason;
        }
        GameObject& cam = Make("Main Camera");
        cam.SetTag("MainCamera");
        cam.transform().SetPosition({0.0f, 0.0f, -10.0f});
        Camera& camera = cam.AddComponent<Camera>();
        camera.orthographic = true;
        camera.orthographicSize = 8.0f;
        camera.backgroundColor = {0.04f, 0.05f, 0.12f, 1.0f};
        std::filesystem::create_directories("button_shots");
    }
    void TearDown() override
    {
        run->activeScene().DestroyAll();
        surface.renderer.reset();
        RunFixture::TearDown();
        surface.window.reset();
    }
    Image Draw(const std::string& name)
    {
        Frames(1);
        Image image = surface.Capture();
        EXPECT_TRUE(surface.ok);
        image.WritePng("button_shots/" + name + ".png");
        return image;
    }
    static glm::ivec2 Pixel(float wx, float wy)
    {
        return {static_cast<int>(120.0f * (wx + 4.5f)), static_cast<int>(120.0f * (8.0f - wy))};
    }

    OffscreenSurface surface;
};

float Luminance(const glm::vec4& c) { return 0.2126f * c.r + 0.7152f * c.g + 0.0722f * c.b; }

TEST_F(ButtonLook, APressedButtonIsDarkerSmallerAndLowerThanANormalOne)
{
    ButtonStyle style;
    style.id = "Play";
    style.caption = "PLAY";
    style.size = {4.0f, 1.2f};
    ButtonHandler& button = ButtonBuilder::Build(scene(), nullptr, {0.0f, 0.0f, 0.0f}, style);
    GameObject& flare = Make("TitleFlare");
    flare.transform().SetPosition({0.0f, 4.0f, 0.0f});
    flare.AddComponent<LensFlare>().color = {0.6f, 0.8f, 1.0f, 1.0f};

    const Image normal = Draw("button_normal");
    PointerEventData pointer;
    button.OnPointerDown(pointer);
    const Image pressed = Draw("button_pressed");

    // The body left of the caption, at mid height: darker when pressed.
    const glm::ivec2 body = Pixel(-1.55f, -0.15f);
    const glm::vec4 n = normal.At(body.x, body.y);
    const glm::vec4 p = pressed.At(body.x, body.y);
    EXPECT_GT(n.b, 0.4f) << "the body is drawn in its blue";
    EXPECT_LT(Luminance(p), Luminance(n) * 0.85f);
    // Just inside the normal body's right edge: body when normal, outside the smaller pressed body.
    const glm::ivec2 edge = Pixel(1.95f, 0.0f);
    EXPECT_GT(Luminance(normal.At(edge.x, edge.y)), Luminance(pressed.At(edge.x, edge.y)) + 0.1f);
    // Above the pressed body's top edge (it sinks and shrinks) the normal body is still there.
    const glm::ivec2 top = Pixel(0.0f, 0.56f);
    EXPECT_GT(Luminance(normal.At(top.x, top.y)), Luminance(pressed.At(top.x, top.y)) + 0.05f);
    // The caption draws white letters on the body; the flare lights the background above.
    int bright = 0;
    for (int x = Pixel(-1.0f, 0.0f).x; x < Pixel(1.0f, 0.0f).x; ++x) {
        bright += Luminance(normal.At(x, Pixel(0.0f, 0.0f).y)) > 0.85f ? 1 : 0;
    }
    EXPECT_GT(bright, 20);
    const glm::ivec2 glow = Pixel(0.0f, 4.0f);
    EXPECT_GT(Luminance(normal.At(glow.x, glow.y)), 0.5f);
}

TEST_F(ButtonLook, ALongCaptionShrinksToFitItsButton)
{
    ButtonStyle style;
    style.id = "Continue";
    style.caption = "CONTINUAR PARTIDA";
    style.size = {3.0f, 1.0f};
    style.fontSize = 0.6f;
    style.color = {0.95f, 0.45f, 0.18f, 1.0f};
    style.captionTint = {1.0f, 0.9f, 0.7f, 1.0f};
    ButtonHandler& button = ButtonBuilder::Build(scene(), nullptr, {0.0f, -3.0f, 0.0f}, style);
    const Image image = Draw("button_long_caption");
    ASSERT_TRUE(button.textMesh);
    EXPECT_LT(button.textMesh->fontSize, 0.6f);
    EXPECT_LE(button.textMesh->textSize().x, 3.0f);
    // Outside the body, left and right of it at the caption's height, nothing white.
    for (const float x : {-1.7f, 1.7f}) {
        const glm::ivec2 p = Pixel(x, -3.0f);
        EXPECT_LT(Luminance(image.At(p.x, p.y)), 0.6f) << x;
    }
}

} // namespace
} // namespace kelvane::test
