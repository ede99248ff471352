/*
 * Opens the game's menus offscreen, at each screen shape and language, and checks that panels,
 * texts and buttons fit the frame and keep clear of one another. Three of the tests reach their
 * menu through a timed input script, and the fourth builds the resume question directly. Each
 * steps the run to a moment when the menu should be showing, calls Shoot to fill the shared frame,
 * and then projects renderers to boxes in that frame's pixels. Shoot has to come first because the
 * box helpers take the frame's size from it.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "OffscreenShots.h"
#include "TempFolder.h"
#include "app/CommandLine.h"
#include "app/Game.h"
#include "foundation/EventHandler.h"
#include "foundation/MultilanguageField.h"
#include "platform/objects/GameObject.h"
#include "platform/objects/Runtime.h"
#include "platform/objects/Scene.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/render/Camera.h"
#include "platform/render/Graphics.h"
#include "platform/render/Image.h"
#include "platform/render/Renderer.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/text/TextRenderer.h"
#include "ui/ButtonHandler.h"
#include "ui/HUD.h"
#include "ui/LevelResumeMessage.h"
#include "ui/PowerUpsMenu.h"
#include "ui/SettingsMenu.h"
#include "ui/UIController.h"
#include "ui/UpgradesMenu.h"

namespace kelvane::test {
namespace {

std::string Name(const ::testing::TestParamInfo<ShotCase>& info) { return ShotName(info.param); }

// The run's fixed frames from `now` until `until` seconds of game time (60 a second); `now` moves on.
void PlayUntil(Runtime& run, double until, double& now)
{
    // The caller's clock carries over between calls: playing to 11.0 and then to 17.0 steps about
    // 660 frames and then about 360 more. A time already reached steps nothing.
    for (; now < until; now += 1.0 / 60.0) {
        run.Frame(run.time().fixedDeltaTime());
    }
}

// The same for `seconds` from here.
void PlayFor(Runtime& run, double seconds)
{
    // The clock starts at zero on each call, so calls add up: 4.0 and then 2.0 leave the run six
    // seconds in.
    double now = 0.0;
    PlayUntil(run, seconds, now);
}

// Holds the last frame read and the checks that measure against it; GoogleTest makes a new fixture
// for each test, so no frame passes from one test to another.
class MenuShots : public ::testing::TestWithParam<ShotCase> {
protected:
    // Draws the current state, reads it into `frame` and saves it under the shot's name followed
    // by the case's. A failed read returns from this method only, so the calling test goes on to
    // its own checks.
    void Shoot(Graphics& graphics, const std::string& name)
    {
        graphics.DrawFrame();
        ASSERT_TRUE(graphics.ReadFrame(frame));
        const std::filesystem::path folder = std::filesystem::path(KELVANE_BIN_DIR) / ".." / "menu_shots";
        std::filesystem::create_directories(folder);
        EXPECT_TRUE(frame.WritePng((folder / (name + "_" + ShotName(GetParam()) + ".png")).string()));
    }
    // Boxes have y growing downwards from the top of the frame, and touching a border still counts
    // as inside.
    void ExpectInside(const Box& box) const
    {
        EXPECT_GE(box.min.x, 0.0f) << box.what;
        EXPECT_GE(box.min.y, 0.0f) << box.what;
        EXPECT_LE(box.max.x, static_cast<float>(frame.width)) << box.what;
        EXPECT_LE(box.max.y, static_cast<float>(frame.height)) << box.what;
    }
    // Tests each pair once. Boxes that overlap by design must therefore not be put in the same
    // list.
    static void ExpectApart(const std::vector<Box>& boxes)
    {
        for (std::size_t i = 0; i < boxes.size(); ++i) {
            for (std::size_t j = i + 1; j < boxes.size(); ++j) {
                EXPECT_FALSE(boxes[i].Overlaps(boxes[j])) << boxes[i].what << " over " << boxes[j].what;
            }
        }
    }
    // Every shown button under `root` holds its caption.
    static void ExpectCaptionsFit(GameObject& root)
    {
        for (ButtonHandler* button : root.GetComponentsInChildren<ButtonHandler>()) {
            TextRenderer* caption = button->textMesh.get();
            const BoxCollider2D* body = button->gameObject().GetComponent<BoxCollider2D>();
            // Buttons with no text, no collider or a hidden caption have nothing to compare and
            // are passed over.
            if (!caption || !body || caption->GetText().empty() || !caption->gameObject().activeInHierarchy()) {
                continue;
            }
            // textSize() is read from the text's mesh, so the mesh is brought up to date first.
            caption->ForceMeshUpdate();
            // Text and collider sizes are local; each is multiplied by its own world scale to make
            // the two widths comparable.
            const float captionWidth = caption->textSize().x * caption->transform().lossyScale().x;
            const float bodyWidth = body->size.x * button->transform().lossyScale().x;
            EXPECT_LE(captionWidth, bodyWidth) << button->id << " \"" << caption->GetText() << "\"";
        }
    }
    // The text itself goes into the label, so a failure shows which wording in which language did
    // not fit.
    Box TextBox(const std::string& what, const TextRenderer& text, const Camera& camera)
    {
        return OnScreen(what + " \"" + text.GetText() + "\"", text, camera, frame.height);
    }
    // The settings panel's rim on the screen, after checking that it lies inside the frame, that every
    // button holds its caption, and that the bottom row (data privacy, back, privacy policy) reads at one
    // size with each caption inside its button.
    Box CheckSettings(SettingsMenu& menu, const Camera& camera)
    {
        // The rim stands for the whole panel, and its box is returned so that the caller can place
        // it against the counter or the strip.
        const Box panel = OnScreen("settings panel", *menu.panelRim, camera, frame.height);
        ExpectInside(panel);
        ExpectCaptionsFit(menu.gameObject());
        // Both start beyond any real size, so the first caption sets the smallest and the largest
        // at once.
        float smallest = 1e9f;
        float largest = 0.0f;
        for (ButtonHandler* button : {menu.dataPrivacyButton.get(), menu.backButton.get(), menu.privacyPolicyButton.get()}) {
            TextRenderer& caption = *button->textMesh;
            caption.ForceMeshUpdate();
            // The size as drawn, not as set: a font size of 0.4 under a scale of 0.5 counts as
            // 0.2, so captions under different scales can be compared.
            const float size = caption.fontSize * caption.transform().lossyScale().y;
            smallest = std::min(smallest, size);
            largest = std::max(largest, size);
            const Box text = TextBox(button->id, caption, camera);
            // Here the caption is held against the button's drawn box on all four sides, which
            // also catches one that is narrow enough but off centre or too tall.
            const Box body = OnScreen(button->id, *button->gameObject().GetComponent<Renderer>(), camera, frame.height);
            EXPECT_GE(text.min.x, body.min.x) << text.what;
            EXPECT_GE(text.min.y, body.min.y) << text.what;
            EXPECT_LE(text.max.x, body.max.x) << text.what;
            EXPECT_LE(text.max.y, body.max.y) << text.what;
        }
        // With a largest size of 0.40 the smallest may go down to 0.30; a caption at 0.28 fails.
        EXPECT_GE(smallest, largest * 0.75f) << "the bottom row's captions read at one size";
        return panel;
    }

    // The last frame Shoot read. Its width and height are the limits in ExpectInside, and its
    // height is what OnScreen is given.
    Image frame;
};

// Both shop menus on each supported screen shape, in each language: the upgrades menu with the longest
// names showing (the laser's ammunition in the power-ups tab) and the power-ups menu. Nothing leaves
// the frame, no text lies over another, every button holds its caption. Kept in build/menu_shots/.
TEST_P(MenuShots, TheUpgradesAndPowerUpsMenusFitTheScreen)
{
    const ShotCase c = GetParam();
    TempFolder data;
    // The times are tied to the two shots below: the first, at 11 seconds, falls after the tap on
    // Slot4 and before Back at 12; the second, at 17, comes three seconds after PowerUps is
    // tapped. Moving a tap means checking both.
    data.WriteFile("script.txt",
                   "6 tap-button Upgrades\n8 tap-button Tab1\n9 tap-button Slot4\n12 tap-button Back\n14 tap-button PowerUps\n");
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
        double now = 0.0;
        PlayUntil(run, 11.0, now);
        Shoot(graphics, "upgrades");
        Camera* camera = Camera::main();
        ASSERT_NE(camera, nullptr);
        std::vector<UpgradesMenu*> shops = run.activeScene().FindObjectsOfType<UpgradesMenu>();
        ASSERT_EQ(shops.size(), 1u);
        UpgradesMenu& shop = *shops.front();
        // Without a selected slot the detail texts would not be those the test means to measure.
        ASSERT_NE(shop.selectedSlot(), nullptr);
        std::vector<Box> details;
        for (const Ref<TextRenderer>& text : {shop.upgradeDetails.name, shop.upgradeDetails.description, shop.upgradeDetails.currentEffect,
                                              shop.upgradeDetails.nextLevelIncrement, shop.upgradeDetails.price,
                                              shop.upgradeDetails.purchaseButton->textMesh}) {
            ASSERT_TRUE(text);
            details.push_back(TextBox("details", *text, *camera));
        }
        // The tabs and the coin counter form a group of their own: they are tested against each
        // other, not against the detail texts.
        std::vector<Box> header;
        for (UpgradeTab* tab : shop.tabs()) {
            header.push_back(OnScreen("tab " + tab->title->GetText(), *tab->button->gameObject().GetComponent<Renderer>(), *camera,
                                      frame.height));
        }
        // The counter joins the group only if the HUD exists and has its text; its absence does
        // not fail this test.
        if (HUD* hud = HUD::instance(); hud && hud->coinsText) {
            header.push_back(TextBox("coins", *hud->coinsText, *camera));
        }
        for (const std::vector<Box>* group : {&details, &header}) {
            for (const Box& box : *group) {
                ExpectInside(box);
            }
            ExpectApart(*group);
        }
        ExpectCaptionsFit(shop.gameObject());

        PlayUntil(run, 17.0, now);
        Shoot(graphics, "powerups");
        std::vector<PowerUpsMenu*> lists = run.activeScene().FindObjectsOfType<PowerUpsMenu>();
        ASSERT_EQ(lists.size(), 1u);
        PowerUpsMenu& list = *lists.front();
        // Finding the menu shows only that it exists, so its open state is checked separately
        // before anything is measured.
        ASSERT_TRUE(list.isOpen());
        std::vector<Box> names;
        for (const PowerUpsMenu::PowerUpDescriptor& descriptor : list.descriptors()) {
            names.push_back(TextBox("name", *descriptor.text, *camera));
        }
        for (const Ref<GameObject>& icon : list.icons()) {
            for (Renderer* part : icon->GetComponentsInChildren<Renderer>()) {
                // One box for the rim stands for the icon. Adding the sprites drawn within it as
                // well would make ExpectApart report an icon as overlapping itself.
                if (part->kind() == RendererKind::Sprite && part->gameObject().name() == "Rim") {
                    names.push_back(OnScreen("icon", *part, *camera, frame.height));
                }
            }
        }
        // Title and back button go in the same list as the names and icons, so ExpectApart tests
        // them all against one another.
        names.push_back(TextBox("title", *list.title, *camera));
        names.push_back(OnScreen("back", *list.backButton->gameObject().GetComponent<Renderer>(), *camera, frame.height));
        for (const Box& box : names) {
            ExpectInside(box);
        }
        ExpectApart(names);
        ExpectCaptionsFit(list.gameObject());
    }
    EventHandler::ClearAll();
}

// The main menu's settings, as opened and again with one-handed mode on (its sensitivity row makes the
// panel taller): the panel lies inside the frame, clear of the coin counter, and sits in the middle of the
// room under it (no band of empty screen below it). Kept in build/menu_shots/.
TEST_P(MenuShots, TheMainMenusSettingsSitUnderTheCoinCounter)
{
    const ShotCase c = GetParam();
    TempFolder data;
    // The shots at 8.0 and 10.0 seconds fall two seconds after the first tap and one and a half
    // after the second.
    data.WriteFile("script.txt", "6 tap-button Settings\n8.5 tap-button OneHandedMode\n");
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
        double now = 0.0;
        for (const std::string shot : {"settings", "settings_one_handed"}) {
            // The second pass goes on from the same clock, so the panel is still open from the
            // first and only the mode has changed.
            PlayUntil(run, shot == "settings" ? 8.0 : 10.0, now);
            Shoot(graphics, shot);
            std::vector<SettingsMenu*> menus = run.activeScene().FindObjectsOfType<SettingsMenu>();
            ASSERT_EQ(menus.size(), 1u) << shot;
            SettingsMenu& menu = *menus.front();
            const Camera* camera = Camera::main();
            ASSERT_NE(camera, nullptr);
            HUD* hud = HUD::instance();
            // The container is dereferenced below, so a missing HUD ends the test here.
            ASSERT_TRUE(hud && hud->container);
            const Box panel = CheckSettings(menu, *camera);
            float counterBottom = 0.0f;
            for (Renderer* part : hud->container->GetComponentsInChildren<Renderer>()) {
                const Box counter = OnScreen("coin counter", *part, *camera, frame.height);
                EXPECT_FALSE(panel.Overlaps(counter)) << shot << ": the panel covers the " << part->gameObject().name();
                // With y growing downwards, the largest max.y over all the parts is the counter's
                // lower edge.
                counterBottom = std::max(counterBottom, counter.max.y);
            }
            // Centred in the room under the counter: the band above the panel and the one below it differ by
            // no more than the gamepad hints' line.
            const float above = panel.min.y - counterBottom;
            const float below = static_cast<float>(frame.height) - panel.max.y;
            // At a height of 1920 the bands may differ by 192 pixels: 300 above and 450 below
            // pass, 300 and 500 do not.
            EXPECT_LE(std::abs(above - below), 0.1f * static_cast<float>(frame.height)) << shot << " above " << above << " below " << below;
        }
    }
    EventHandler::ClearAll();
}

// A level's pause, then its settings (the compact layout): inside the frame, under the strip of lives,
// score and coins, the bottom row at one size.
TEST_P(MenuShots, ThePausesSettingsSitUnderTheLevelsStrip)
{
    const ShotCase c = GetParam();
    TempFolder data;
    // Escape pauses the level at two seconds and Settings is tapped a second later; the 300 frames
    // below end at five, two seconds after that tap.
    data.WriteFile("script.txt", "2 key escape\n3 tap-button Settings\n");
    CommandLine options = OffscreenRun(data, c.width, c.height);
    options.language = c.language;
    options.level = std::make_pair(1, 1);
    options.bot = "idle";
    options.inputScript = data / "script.txt";
    {
        Game game(options, [](const std::string&) {});
        Graphics& graphics = Graphics::Of(game.runtime());
        if (!game.window() || !graphics.available()) {
            GTEST_SKIP() << "no offscreen GL ES context here";
        }
        ASSERT_TRUE(game.Start());
        Runtime& run = game.runtime();
        for (int i = 0; i < 60 * 5; ++i) {
            run.Frame(run.time().fixedDeltaTime());
        }
        Shoot(graphics, "pause_settings");
        std::vector<SettingsMenu*> menus = run.activeScene().FindObjectsOfType<SettingsMenu>();
        ASSERT_EQ(menus.size(), 1u);
        UIController* ui = UIController::instance();
        ASSERT_TRUE(ui && ui->menuCamera && ui->strip);
        // The panel is projected through the UI's menu camera here, where the main menu's test
        // uses the main camera; a box is only right for the camera that draws the object.
        const Box panel = CheckSettings(*menus.front(), *ui->menuCamera);
        const Camera* stripCamera = nullptr;
        for (Camera* camera : run.activeScene().FindObjectsOfType<Camera>()) {
            // Of the cameras that see the strip's layer, the one with the greatest depth is taken:
            // depths 0, 2 and 1 give the one at 2. On a tie the first one found stays.
            if (camera->SeesLayer(ui->strip->gameObject().layer()) && (!stripCamera || camera->depth > stripCamera->depth)) {
                stripCamera = camera;
            }
        }
        ASSERT_NE(stripCamera, nullptr);
        const Box strip = OnScreen("strip", *ui->strip, *stripCamera, frame.height);
        // The panel's top may touch the strip's lower edge but not rise above it.
        EXPECT_GE(panel.min.y, strip.max.y) << "the panel covers the level's strip";
    }
    EventHandler::ClearAll();
}

// The question of a kept level with the longest level name and a big score, over the main menu. Kept in
// build/menu_shots/ as resume_*.png.
TEST_P(MenuShots, TheResumeQuestionFitsTheScreen)
{
    const ShotCase c = GetParam();
    TempFolder data;
    CommandLine options = OffscreenRun(data, c.width, c.height);
    options.language = c.language;
    {
        Game game(options, [](const std::string&) {});
        Graphics& graphics = Graphics::Of(game.runtime());
        if (!game.window() || !graphics.available()) {
            GTEST_SKIP() << "no offscreen GL ES context here";
        }
        ASSERT_TRUE(game.Start());
        Runtime& run = game.runtime();
        // The message is built in code, not reached by a script, so the run is first given four
        // seconds to bring up the menu behind it.
        PlayFor(run, 4.0);
        LevelResumeState state;
        state.worldId = 5;
        state.levelId = 10;
        state.score = 1234567;
        state.lives = 3;
        // One default entry keeps the list of bricks from being empty.
        state.bricks.push_back({});
        LevelResumeMessage& message = LevelResumeMessage::Create(run.activeScene(), state);
        // Creating the message does not stand in for opening it; the two seconds that follow let
        // it settle before the shot.
        message.Open();
        PlayFor(run, 2.0);
        Shoot(graphics, "resume");
        Camera* camera = Camera::main();
        ASSERT_NE(camera, nullptr);
        std::vector<Box> parts{TextBox("title", *message.title, *camera), TextBox("details", *message.message, *camera)};
        // Both buttons are checked for existence before they are dereferenced, and their drawn
        // bodies, not their captions, are the boxes kept apart.
        for (const Ref<ButtonHandler>& button : {message.resumeButton, message.discardButton}) {
            ASSERT_TRUE(button);
            parts.push_back(OnScreen("button " + button->id, *button->gameObject().GetComponent<Renderer>(), *camera,
                                     frame.height));
        }
        for (const Box& box : parts) {
            ExpectInside(box);
        }
        ExpectApart(parts);
        ExpectCaptionsFit(message.gameObject());
    }
    EventHandler::ClearAll();
}

// Three sizes in two languages make six cases, and each runs all four tests above, so a full pass
// starts the game 24 times.
INSTANTIATE_TEST_SUITE_P(Screens, MenuShots,
                         ::testing::Values(ShotCase{1080, 1920, "en"}, ShotCase{1080, 1920, "es"},
                                           ShotCase{1080, 2340, "en"}, ShotCase{1080, 2340, "es"},
                                           ShotCase{1536, 2048, "en"}, ShotCase{1536, 2048, "es"}),
                         Name);

} // namespace
} // namespace kelvane::test
