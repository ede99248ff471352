/*
 * Drives the whole game in an offscreen window with a scripted gamepad, opens the settings by pad
 * alone, and checks the live objects as well as the drawn pixels. Each case writes its input
 * script into a temporary folder, steps the game for nine seconds, then draws and reads back one
 * frame. The navigation grid, the controller profile and the glyph sprites are compared with the
 * case, and the highlight ring is looked for in the frame itself. Those checks need the scene, so
 * they run inside the block that owns the Game.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "OffscreenShots.h"
#include "TempFolder.h"
#include "app/CommandLine.h"
#include "app/Game.h"
#include "foundation/EventHandler.h"
#include "foundation/GamepadButtonSprite.h"
#include "foundation/GamepadController.h"
#include "platform/objects/GameObject.h"
#include "platform/objects/Runtime.h"
#include "platform/objects/Scene.h"
#include "platform/render/Camera.h"
#include "platform/render/Graphics.h"
#include "platform/render/Image.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/text/TextRenderer.h"
#include "ui/ButtonHandler.h"
#include "ui/NavigationData.h"
#include "ui/SettingsMenu.h"

namespace kelvane::test {
namespace {

struct PadCase {
    int width;
    int height;
    const char* language;
    const char* pad; // the joystick name plugged in
    // The expected answer for the pad name above; it also picks the suffix of the test and picture
    // names.
    bool playstation;
};

std::string Name(const ::testing::TestParamInfo<PadCase>& info)
{
    // Gives names such as 1080x1920_en_ps4. GoogleTest accepts only letters, digits and
    // underscores here, so the pad's own name, which has spaces, is left out.
    return std::to_string(info.param.width) + "x" + std::to_string(info.param.height) + "_" + info.param.language +
           (info.param.playstation ? "_ps4" : "_xbox");
}

class GamepadShots : public ::testing::TestWithParam<PadCase> {};

// The main menu's settings opened with the pad and one Down pressed: the highlight rests on the second row
// (the sound toggle) and the hints under the panel show the pad's own glyphs. The frames are kept in
// build/gamepad_shots/ to look at.
TEST_P(GamepadShots, TheHighlightAndTheGlyphsShowOnTheSettings)
{
    const PadCase c = GetParam();
    TempFolder data;
    // Each script line is a time in seconds and a command; the pad's name is quoted because it
    // holds spaces. The run ends at nine seconds, one second after Down.
    data.WriteFile("script.txt", std::string("0.1 pad-connect \"") + c.pad + "\"\n6.0 pad a\n8.0 pad down\n");
    CommandLine options = OffscreenRun(data, c.width, c.height);
    options.language = c.language;
    options.inputScript = data / "script.txt";
    {
        Game game(options, [](const std::string&) {});
        Graphics& graphics = Graphics::Of(game.runtime());
        if (!game.window() || !graphics.available()) {
            GTEST_SKIP() << "no offscreen GL ES context here";
        }
        ASSERT_TRUE(game.Start());
        Runtime& run = game.runtime();
        for (int i = 0; i < 60 * 9; ++i) {
            run.Frame(run.time().fixedDeltaTime());
        }
        // Draws the state the last step left, so the pixels and the object checks below describe
        // the same moment.
        graphics.DrawFrame();
        Image frame;
        ASSERT_TRUE(graphics.ReadFrame(frame));
        const std::filesystem::path folder = std::filesystem::path(KELVANE_BIN_DIR) / ".." / "gamepad_shots";
        std::filesystem::create_directories(folder);
        // Name reads only the case, so the index 0 given here has no effect on the file name.
        EXPECT_TRUE(frame.WritePng((folder / ("settings_" + Name({c, 0}) + ".png")).string()));

        std::vector<SettingsMenu*> menus = run.activeScene().FindObjectsOfType<SettingsMenu>();
        ASSERT_EQ(menus.size(), 1u);
        const NavigationData& grid = *menus.front()->GetNavigationData();
        EXPECT_EQ(grid.selection().index, 1);
        ButtonHandler* sound = grid.GetSelectedItem();
        ASSERT_NE(sound, nullptr);
        EXPECT_EQ(sound->id, "Sound");
        EXPECT_TRUE(sound->isGamepadHighlighted());
        EXPECT_EQ(GamepadController::instance()->isPlaystationProfileActive(), c.playstation);

        // The ring's warm yellow just outside the toggle's left edge, half way up.
        glm::ivec4 rect;
        ASSERT_TRUE(sound->ScreenRect(rect));
        int ringPixels = 0;
        // Scans one row, from 25 pixels outside the left edge to 4 inside it: with rect.x at 200,
        // columns 175 to 204.
        for (int x = rect.x - 25; x < rect.x + 5; ++x) {
            const glm::vec4 p = frame.At(x, rect.y + rect.w / 2); // rows from the top, as the frame reads
            // Low blue is what tells the ring from white, which would pass the red and green
            // limits.
            ringPixels += (p.r > 0.75f && p.g > 0.6f && p.b < 0.5f) ? 1 : 0;
        }
        EXPECT_GT(ringPixels, 0) << "no highlight ring at the sound toggle";

        // Every glyph of the settings shows the pad's kind, inside the frame.
        const Camera* camera = Camera::main();
        ASSERT_NE(camera, nullptr);
        int glyphs = 0;
        for (GamepadButtonSprite* glyph : menus.front()->gameObject().GetComponentsInChildren<GamepadButtonSprite>()) {
            const SpriteRenderer* sprite = glyph->gameObject().GetComponent<SpriteRenderer>();
            ASSERT_NE(sprite, nullptr);
            const std::string texture = sprite->sprite.texture;
            // Compares two truths: a PlayStation case needs one of these two textures, an Xbox
            // case needs neither.
            EXPECT_EQ(texture == "shape:PadCross" || texture == "shape:PadCircle", c.playstation) << texture;
            const glm::vec3 at = camera->WorldToScreenPoint(glyph->transform().position());
            EXPECT_GT(at.x, 0.0f);
            EXPECT_LT(at.x, static_cast<float>(frame.width));
            EXPECT_GT(at.y, 0.0f);
            ++glyphs;
        }
        // Without this count the loop above would pass with no glyphs at all.
        EXPECT_EQ(glyphs, 2) << "select and back";
    }
    EventHandler::ClearAll();
}

// Both pads run in both languages at 1080 x 1920; the other two sizes pair each language with one
// pad, which makes eight cases.
INSTANTIATE_TEST_SUITE_P(Screens, GamepadShots,
                         ::testing::Values(PadCase{1080, 1920, "en", "Xbox 360 Controller", false},
                                           PadCase{1080, 1920, "en", "PS4 Controller", true},
                                           PadCase{1080, 1920, "es", "Xbox 360 Controller", false},
                                           PadCase{1080, 1920, "es", "PS4 Controller", true},
                                           PadCase{1080, 2340, "en", "Xbox 360 Controller", false},
                                           PadCase{1080, 2340, "es", "PS4 Controller", true},
                                           PadCase{1536, 2048, "en", "PS4 Controller", true},
                                           PadCase{1536, 2048, "es", "Xbox 360 Controller", false}),
                         Name);

} // namespace
} // namespace kelvane::test
