/*
 * Draws an error message through the real renderer and checks both the picture and the text
 * layout. SetUp opens an offscreen surface, loads the project's tags and layers and adds an
 * orthographic camera; the test then builds the message, lets it fade in, captures a frame and
 * measures it. Where no surface can be opened, the test is skipped.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "OffscreenSurface.h"
#include "RunFixture.h"
#include "platform/objects/Runtime.h"
#include "platform/objects/TagsAndLayers.h"
#include "platform/render/Camera.h"
#include "platform/render/Image.h"
#include "platform/text/TextRenderer.h"
#include "ui/SystemMessage.h"

namespace kelvane::test {
namespace {

// A system message over an empty screen at 1080 x 1920 (a 9 x 16 unit view), over the game's own texts and
// layers; the frames go to build/message_shots/ to be looked at.
class SystemMessageLook : public RunFixture {
protected:
    static constexpr int W = 1080;
    static constexpr int H = 1920;

    SystemMessageLook() : RunFixture(Options()) {}
    static Runtime::Options Options()
    {
        Runtime::Options options;
        options.resourceDir = KELVANE_DATA_DIR;
        return options;
    }
    void SetUp() override
    {
        if (const auto reason = surface.Open(*run, W, H)) {
            GTEST_SKIP() << *reason;
        }
        run->tagsAndLayers().LoadFromJson(*run->resources().LoadText("project.json"));
        GameObject& cam = Make("Main Camera");
        cam.SetTag("MainCamera");
        cam.transform().SetPosition({0.0f, 0.0f, -10.0f});
        Camera& camera = cam.AddComponent<Camera>();
        camera.orthographic = true;
        // Half the view height in units: 16 units over 1920 pixels make 120 pixels per unit, so
        // 1080 pixels span 9 units and x runs from -4.5 to 4.5.
        camera.orthographicSize = 8.0f;
        camera.backgroundColor = {0.04f, 0.05f, 0.12f, 1.0f};
        std::filesystem::create_directories("message_shots");
    }
    void TearDown() override
    {
        // The scene's objects and then the renderer go while the window's GL context still exists,
        // because freeing GL resources needs it; the window goes last.
        run->activeScene().DestroyAll();
        surface.renderer.reset();
        RunFixture::TearDown();
        surface.window.reset();
    }

    OffscreenSurface surface;
};

TEST_F(SystemMessageLook, AnErrorKeepsItsTitleAndTextInsideItsWindow)
{
    SystemMessage& message = SystemMessage::Build(scene(), true);
    message.Open(SystemMessage::COLOR_ERROR, "No es posible Cargar",
                 "Tu progreso actual en el juego és mas reciente que el ya guardado en la nube.");
    Frames(60); // faded in
    Image image = surface.Capture();
    ASSERT_TRUE(surface.ok);
    image.WritePng("message_shots/error_es.png");
    // The window's rim in the error colour at its left edge (x = -3.6 units), the screen's middle height.
    const glm::vec4 rim = image.At(static_cast<int>(120.0f * (4.5f - 3.6f)) + 6, H / 2);
    // The sample lies 120 * 0.9 = 108 pixels in, plus 6 to land on the rim: column 114, row 960.
    EXPECT_GT(rim.r, rim.b + 0.2f) << rim.r << " " << rim.g << " " << rim.b;
    for (TextRenderer* text : {message.title.get(), message.message.get()}) {
        ASSERT_NE(text, nullptr);
        text->ForceMeshUpdate();
        // Size times world scale turns the text's own width into units, comparable with the
        // window's half width of 3.6.
        const float half = 0.5f * text->textSize().x * text->transform().lossyScale().x;
        EXPECT_LT(text->transform().position().x + text->textCenter().x + half, 3.6f) << text->GetText();
        EXPECT_GT(text->transform().position().x + text->textCenter().x - half, -3.6f) << text->GetText();
    }
}

} // namespace
} // namespace kelvane::test
