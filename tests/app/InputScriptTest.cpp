/*
 * Tests input scripts from both ends: the parsing of text into timed actions, and their effect on
 * a headless game that shows a two-button screen. RunScript writes the script to a temporary
 * folder, registers BuildTestScreen under the play scene's index, runs the game to its end, and
 * returns the exit status, ui log, logged errors and click count. The tests compare whole log
 * lines and error texts, so a change of wording or button layout fails here.
 */
#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "TempFolder.h"
#include "app/CommandLine.h"
#include "app/Game.h"
#include "app/InputScript.h"
#include "app/PlayScene.h"
#include "foundation/EventHandler.h"
#include "platform/render/Camera.h"
#include "platform/objects/Log.h"
#include "platform/input/PointerRaycaster2D.h"
#include "platform/objects/Runtime.h"
#include "platform/objects/Scene.h"
#include "platform/objects/SceneManager.h"
#include "ui/ButtonBuilder.h"
#include "ui/ButtonHandler.h"
#include "ui/Menu.h"

namespace kelvane::test {
namespace {

// A screen of two buttons that opens with the default fades; Confirm counts its clicks and closes it.
class ButtonTestMenu : public Cloneable<ButtonTestMenu, Menu> {
public:
    std::shared_ptr<int> confirmed = std::make_shared<int>(0);

    void Start() override
    {
        SetupFadeAnimations();
        FadeIn();
    }
};

void BuildTestScreen(Scene& scene, std::shared_ptr<int> confirmed)
{
    GameObject& cam = scene.CreateObject("Main Camera");
    cam.SetTag("MainCamera");
    cam.transform().SetPosition({0.0f, 0.0f, -10.0f});
    Camera& camera = cam.AddComponent<Camera>();
    camera.orthographic = true;
    // The orthographic size is half the view's height, so 8 shows 16 world units from top to
    // bottom; the pixel rectangles expected below depend on it.
    camera.orthographicSize = 8.0f;
    cam.AddComponent<PointerRaycaster2D>();

    GameObject& root = scene.CreateObject("ButtonTest");
    // Kept inactive while the menu, its buttons and the callback are put together, and activated
    // in the last step, so the screen comes up complete.
    root.SetActive(false);
    ButtonTestMenu& menu = root.AddComponent<ButtonTestMenu>();
    menu.confirmed = confirmed;
    ButtonStyle confirm;
    confirm.id = "Confirm";
    confirm.caption = "OK";
    ButtonHandler& ok = ButtonBuilder::Build(scene, &root.transform(), {0.0f, 1.0f, 0.0f}, confirm);
    // Copies Confirm's style so that both buttons have the same size, then changes only id and
    // caption. Cancel gets no callback here.
    ButtonStyle cancel = confirm;
    cancel.id = "Cancel";
    cancel.caption = "Back";
    ButtonBuilder::Build(scene, &root.transform(), {0.0f, -1.0f, 0.0f}, cancel);
    // The callback holds a Ref and tests it before fading out, so a click with the menu gone would
    // still be counted without touching it. The counter is captured as a shared pointer, which
    // lets RunScript read it after the scene has been destroyed.
    Ref<ButtonTestMenu> self = menu.refAs<ButtonTestMenu>();
    ok.SetOnClickCallback([self, confirmed] {
        ++*confirmed;
        if (self) {
            self->FadeOut();
        }
    });
    root.SetActive(true);
}

struct Ran {
    int status = -1;
    std::vector<std::string> uiLog;
    std::vector<std::string> errors;
    int confirmed = 0;
};

// `kelvane --headless --resolution WxH --input-script script --ui-log log`, with the play scene
// replaced by the test screen.
Ran RunScript(int width, int height, const std::string& script)
{
    TempFolder folder;
    folder.WriteFile("script.txt", script);
    CommandLine options;
    options.headless = true;
    options.width = width;
    options.height = height;
    options.dataDir = folder.path();
    options.maxSeconds = 10.0;
    options.level = std::make_pair(1, 1); // the run goes straight to the play scene, here the test screen
    options.inputScript = folder / "script.txt";
    options.uiLog = folder / "ui.log";
    Ran ran;
    auto confirmed = std::make_shared<int>(0);
    {
        // The capture is declared before the game and so outlives it, and the errors are copied
        // out before the block closes. The ui log is read after the block, when the game has been
        // destroyed.
        LogCapture log;
        Game game(options, [](const std::string&) {});
        // Has to come before Run, which goes straight to the play scene because a level is set.
        game.runtime().scenes().Register(PlayScene::BUILD_INDEX, "ButtonTest",
                                         [confirmed](Scene& scene) { BuildTestScreen(scene, confirmed); });
        ran.status = game.Run();
        ran.errors = log.Texts(LogLevel::Error);
    }
    EventHandler::ClearAll();
    std::istringstream lines(folder.ReadFile("ui.log"));
    for (std::string line; std::getline(lines, line);) {
        ran.uiLog.push_back(line);
    }
    ran.confirmed = *confirmed;
    return ran;
}

// The expected rectangles are left, top, width and height in pixels, with y growing downwards. At
// 1080x1920 Confirm sits one unit above the centre: 960 - 120 = 840, which is 774 plus half of
// 132. At 1536x2048 it is 1024 - 128 = 896, or 826 plus half of 140.
TEST(InputScript, TappingAButtonByIdClicksItAtEveryScreenSize)
{
    const std::string script = "# the screen has faded in by one second\n"
                               "1.0 tap-button Confirm\n"
                               "1.2 tap-button Missing\n"
                               "3.0 quit\n";
    struct Case {
        int width;
        int height;
        const char* confirm;
        const char* cancel;
    };
    // 16 world units high: 120 pixels a unit at 1920, 128 at 2048 (where 12 units show across).
    for (const Case c : {Case{1080, 1920, "button Confirm 324 774 432 132 \"OK\"", "button Cancel 324 1014 432 132 \"Back\""},
                         Case{1536, 2048, "button Confirm 538 826 460 140 \"OK\"", "button Cancel 538 1082 460 140 \"Back\""}}) {
        const Ran ran = RunScript(c.width, c.height, script);
        EXPECT_EQ(ran.status, 0);
        EXPECT_EQ(ran.uiLog, (std::vector<std::string>{"screen ButtonTest open", c.confirm, c.cancel, "screen ButtonTest closed"}))
            << c.width << "x" << c.height;
        EXPECT_EQ(ran.confirmed, 1);
        EXPECT_EQ(ran.errors, std::vector<std::string>{"[InputScript] tap-button Missing (line 3): no visible button with that id"});
    }
}

TEST(InputScript, AScriptThatCannotBeReadRefusesToStart)
{
    struct Case {
        const char* text;
        const char* error;
    };
    const Case cases[] = {
        {"1 tap 10\n", "input script line 1: tap needs X Y in pixels"},
        {"# fine\nsoon quit\n", "input script line 2: it must start with a time in seconds (0 or more)"},
        {"0.5 key enter\n", "input script line 1: unknown key 'enter' (escape, return, space, left, right, up, down, f11)"},
        {"2 jump\n", "input script line 1: unknown action 'jump'"},
        {"2 pad-connect\n", "input script line 1: pad-connect needs a \"NAME\""},
    };
    for (const Case& c : cases) {
        std::vector<InputScript::Action> actions;
        // A returned value is the error message and an empty one means success, so the assertion
        // must stop the test before an empty result is dereferenced.
        const auto error = InputScript::Parse(c.text, actions);
        ASSERT_TRUE(error.has_value()) << c.text;
        EXPECT_EQ(*error, c.error);
    }
    std::vector<InputScript::Action> actions;
    // The actions come out ordered by time, not by line: the quit at 2 s is written first but ends
    // up last. The two at 1 s keep their written order, so the pad is connected before its button
    // is pressed. The quoted name keeps its space and loses its quotes.
    ASSERT_FALSE(InputScript::Parse("2 quit\n1 pad-connect \"Pad One\"\n1 pad a\n", actions));
    ASSERT_EQ(actions.size(), 3u);
    EXPECT_EQ(actions[0].text, "Pad One");
    EXPECT_EQ(actions[1].verb, "pad");
    EXPECT_EQ(actions[2].verb, "quit");

    // A script file that cannot be opened makes Run return 2 instead of playing without input.
    CommandLine options;
    options.headless = true;
    options.inputScript = "/nonexistent/script.txt";
    LogCapture log;
    Game game(options, [](const std::string&) {});
    EXPECT_EQ(game.Run(), 2);
    EventHandler::ClearAll();
}

} // namespace
} // namespace kelvane::test
