/*
 * Drives fades frame by frame on a test runtime and checks the values they leave on sprites, lines
 * and transforms. The fader tests start a MultiFader's sequence on the shared runner and read the
 * target after a counted number of frames; the first step runs inside StartSequence, so starting
 * values can be checked before a frame has passed. Later tests cover the layers above:
 * AnimationTools sequences, Menu fades built from the sprites below a menu, and preset poses
 * adapted to the screen's shape, where the item's render methods are called directly without a
 * sequence.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "platform/render/Camera.h"
#include "platform/render/LineRenderer.h"
#include "platform/render/Screen.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/text/TextRenderer.h"
#include "support/RunFixture.h"
#include "ui/AnimationTools.h"
#include "ui/Menu.h"
#include "ui/MultiFader.h"
#include "ui/MultiFaderItems.h"

namespace kelvane::test {
namespace {

// Runs sequences: a fader or a tool needs a component to run on.
class Runner : public Cloneable<Runner> {};

// GoogleTest builds a new fixture for each test, so a test may switch the runner off without
// stopping sequences in another.
class FaderTest : public RunFixture {
protected:
    FaderTest() : runner(Make("Runner").AddComponent<Runner>()) {}

    // The colour channels differ from one another and from 0 and 1, so a fade that writes more
    // than alpha shows up when a test compares them.
    SpriteRenderer& MakeSprite(const std::string& name, float alpha = 1.0f)
    {
        SpriteRenderer& s = Make(name).AddComponent<SpriteRenderer>();
        s.color = glm::vec4(0.5f, 0.6f, 0.7f, alpha);
        return s;
    }

    Runner& runner;
};

TEST_F(FaderTest, ADurationZeroFaderShowsTheFirstFrameThenTheFinalFrameThenCallsBack)
{
    SpriteRenderer& sprite = MakeSprite("Panel");
    std::vector<std::unique_ptr<MultiFaderItem>> items;
    items.push_back(std::make_unique<MultiFaderItem_SpriteRenderer>(sprite, 0.2f, 0.9f, ActivationSetting::DeactivateOnEnd));
    MultiFader fader(0.0f, std::move(items));
    int calls = 0;
    fader.SetOnFinishCallback([&] { ++calls; });

    // Even at duration 0 the fade takes three steps: alpha 0.2 inside StartSequence, alpha 0.9 and
    // the deactivation on the next frame, the callback on the one after. Whoever waits for the
    // callback finds the target already hidden for a frame.
    runner.StartSequence(fader.Fade());
    EXPECT_TRUE(fader.isRunning());
    EXPECT_FLOAT_EQ(sprite.color.a, 0.2f);
    EXPECT_EQ(glm::vec3(sprite.color), glm::vec3(0.5f, 0.6f, 0.7f));
    Frames(1);
    EXPECT_FLOAT_EQ(sprite.color.a, 0.9f);
    EXPECT_FALSE(sprite.gameObject().activeSelf()); // DeactivateOnEnd: at its final alpha, hidden
    EXPECT_EQ(calls, 0);
    Frames(1);
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(fader.isRunning());
}

TEST_F(FaderTest, ItemsRunOnGameTimeSkipDisabledOnesAndDestroyedTargets)
{
    SpriteRenderer& shown = MakeSprite("Shown");
    shown.gameObject().SetActive(false);
    SpriteRenderer& skipped = MakeSprite("Skipped", 0.3f);
    SpriteRenderer& doomed = MakeSprite("Doomed");
    MultiFader fader(1.0f, {});
    fader.Add<MultiFaderItem_SpriteRenderer>(shown, 0.0f, 1.0f, ActivationSetting::ActivateOnBegin);
    auto& off = fader.Add<MultiFaderItem_SpriteRenderer>(skipped, 0.0f, 1.0f, ActivationSetting::DeactivateOnEnd);
    // Switched off after Add but before Fade: the item must neither write alpha, which stays 0.3,
    // nor carry out its DeactivateOnEnd.
    off.enabled = false;
    fader.Add<MultiFaderItem_SpriteRenderer>(doomed, 1.0f, 0.0f, ActivationSetting::None);

    runner.StartSequence(fader.Fade());
    EXPECT_TRUE(shown.gameObject().activeSelf()); // shown before its first frame is drawn
    // Nothing reads this sprite again. The point is that the remaining frames run without touching
    // the destroyed target while the other items carry on.
    Destroy(doomed.gameObject());
    Frames(31, 1.0 / 60.0); // half a second of game time past the first frame
    // The tolerance leaves room for one frame: 1/60 s is about 0.017 of a one-second fade from 0
    // to 1.
    EXPECT_NEAR(shown.color.a, 0.5f, 0.02f);
    Frames(40);
    EXPECT_FLOAT_EQ(shown.color.a, 1.0f);
    EXPECT_FLOAT_EQ(skipped.color.a, 0.3f);
    EXPECT_TRUE(skipped.gameObject().activeSelf());
    EXPECT_FALSE(fader.isRunning());
}

TEST_F(FaderTest, ScaleItemsUseTheWholeVectorsFromFirstToLastFrame)
{
    GameObject& star = Make("Star");
    MultiFader fader(1.0f, {});
    // z starts and ends at 1 while x and y grow from 0, so scaling by one shared factor instead of
    // blending the whole vector would fail the z check at half time.
    fader.Add<MultiFaderItem_TransformScale>(star.transform(), glm::vec3(0.0f, 0.0f, 1.0f), glm::vec3(1.0f),
                                             ActivationSetting::None);
    runner.StartSequence(fader.Fade());
    EXPECT_EQ(star.transform().localScale(), glm::vec3(0.0f, 0.0f, 1.0f));
    Frames(31);
    EXPECT_NEAR(star.transform().localScale().x, 0.5f, 0.02f);
    EXPECT_FLOAT_EQ(star.transform().localScale().z, 1.0f);
    Frames(40);
    EXPECT_EQ(star.transform().localScale(), glm::vec3(1.0f));
}

TEST_F(FaderTest, MoveSmoothingAtHalfTime)
{
    using S = MultiFaderItem_TransformMove::SmoothType;
    struct Case {
        S type;
        float expected;
    };
    // At t = 0.5, Sin gives sin(45 degrees) = 0.7071 and Cos gives 1 - cos(45 degrees) = 0.2929,
    // so Sin is ahead of the straight line and Cos behind it. Each curve must still reach 1 at t =
    // 1, or a move would stop short of its target.
    for (const Case c : {Case{S::None, 0.5f}, Case{S::Sin, 0.70710678f}, Case{S::Cos, 0.29289322f}, Case{S::SmoothStep, 0.5f}}) {
        EXPECT_NEAR(MultiFaderItem_TransformMove::Smooth(c.type, 0.5f), c.expected, 1e-6f) << static_cast<int>(c.type);
        EXPECT_FLOAT_EQ(MultiFaderItem_TransformMove::Smooth(c.type, 1.0f), 1.0f);
    }
    // Half time cannot tell SmoothStep from None, as both give 0.5. A quarter can: 3 x 0.0625 - 2
    // x 0.015625 = 0.15625.
    EXPECT_FLOAT_EQ(MultiFaderItem_TransformMove::Smooth(S::SmoothStep, 0.25f), 0.15625f);
}

TEST_F(FaderTest, ALineGradientWithOneAlphaKeyHasOnlyThatKeyWritten)
{
    LineRenderer& line = Make("Beam").AddComponent<LineRenderer>();
    line.colorGradient.alphaKeys = {{1.0f, 0.0f}};
    MultiFader fader(0.0f, {});
    // The numbers are two from-to pairs, 0 to 0.4 for the first key and 0 to 0.8 for a second.
    // With one key the 0.8 has nowhere to go, and the item must not add a key for it.
    fader.Add<MultiFaderItem_LineRendererAlpha>(line, 0.0f, 0.4f, 0.0f, 0.8f, ActivationSetting::None);
    runner.StartSequence(fader.Fade());
    Frames(2);
    ASSERT_EQ(line.colorGradient.alphaKeys.size(), 1u);
    EXPECT_FLOAT_EQ(line.colorGradient.alphaKeys[0].alpha, 0.4f);
}

TEST_F(FaderTest, AStoppedFaderNoLongerCountsAsRunning)
{
    SpriteRenderer& sprite = MakeSprite("Panel");
    MultiFader fader(1.0f, {});
    fader.Add<MultiFaderItem_SpriteRenderer>(sprite, 0.0f, 1.0f, ActivationSetting::None);
    runner.StartSequence(fader.Fade());
    Frames(3);
    runner.gameObject().SetActive(false); // stops the owner's sequences
    // No frame passes after the owner goes inactive, so the stop itself has to end the running
    // state; the sequence gets no further step in which to do it.
    EXPECT_FALSE(fader.isRunning());
}

TEST(AnimationToolsBrightness, DarkensByMultiplyingAndLightensTowardsWhite)
{
    glm::vec4 dark(0.8f, 0.4f, 0.2f, 0.6f);
    // Each colour channel is multiplied by 1 - 0.5 and alpha is left alone. Halving a float is
    // exact, which is why EXPECT_EQ works here.
    AnimationTools::ApplyColorBrightness(dark, -0.5f);
    EXPECT_EQ(dark, glm::vec4(0.4f, 0.2f, 0.1f, 0.6f));
    glm::vec4 light(0.8f, 0.4f, 0.0f, 0.6f);
    // Each channel covers half its distance to 1: 0.8 + 0.2 x 0.5 = 0.9, and 0 rises to 0.5, which
    // multiplying could not do.
    AnimationTools::ApplyColorBrightness(light, 0.5f);
    for (int c = 0; c < 4; ++c) {
        EXPECT_NEAR(light[c], glm::vec4(0.9f, 0.7f, 0.5f, 0.6f)[c], 1e-6f) << c;
    }
}

TEST_F(FaderTest, AToolFadeEndsExactlyAtItsValueAndKeepsTheColour)
{
    SpriteRenderer& sprite = MakeSprite("Glow", 0.8f);
    // No start value is passed: the fade begins at the alpha the sprite has, 0.8.
    runner.StartSequence(AnimationTools::Fade(sprite, 0.0f, 0.25f));
    EXPECT_FLOAT_EQ(sprite.color.a, 0.8f);
    Frames(20);
    EXPECT_FLOAT_EQ(sprite.color.a, 0.0f);
    EXPECT_EQ(glm::vec3(sprite.color), glm::vec3(0.5f, 0.6f, 0.7f));

    GameObject& panel = Make("Panel");
    panel.transform().SetLocalPosition({1.0f, 2.0f, 0.0f});
    MenuAnimationPreset preset(0.5f, {});
    preset.animation.position = {0.0f, 20.0f, 0.0f};
    runner.StartSequence(AnimationTools::AnimateTransform(panel.transform(), preset));
    // The preset's position is the starting pose itself, not an offset: the panel jumps from (1,
    // 2, 0) to (0, 20, 0), not to (1, 22, 0).
    EXPECT_EQ(panel.transform().localPosition(), glm::vec3(0.0f, 20.0f, 0.0f));
    Destroy(panel); // mid-way: the sequence leaves it alone
    Frames(40);
}

// A menu as the game's menus are: sprites and texts below it, default fades.
class TestPanelMenu : public Cloneable<TestPanelMenu, Menu> {};

TEST_F(FaderTest, AMenuRefusesAFadeInWhileItsFadeOutRuns)
{
    GameObject& root = Make("Panel");
    TestPanelMenu& menu = root.AddComponent<TestPanelMenu>();
    EXPECT_FALSE(menu.FadeIn());
    EXPECT_EQ(log.Texts(LogLevel::Warning), std::vector<std::string>{"[Panel.FadeIn()] m_fadeIn not setup"});
    SpriteRenderer& back = MakeSprite("Back");
    back.transform().SetParent(&root.transform());
    // Back is parented before this call because setup works on the sprites it finds below the
    // menu.
    menu.SetupFadeAnimations();
    // The object is called Panel, so the screen name comes from the type name without its Menu
    // ending.
    EXPECT_EQ(menu.screenName(), "TestPanel");

    EXPECT_TRUE(menu.FadeOut());
    Frames(3);
    const float alpha = back.color.a;
    // A refused call must leave the running fade alone: if it still drew its own first frame, the
    // alpha read above would change.
    EXPECT_FALSE(menu.FadeIn());
    EXPECT_FALSE(menu.FadeOut());
    EXPECT_FLOAT_EQ(back.color.a, alpha);
    Frames(60);
    EXPECT_FALSE(menu.IsAnimationRunning());
    EXPECT_FLOAT_EQ(back.color.a, 0.0f);
    EXPECT_TRUE(menu.FadeIn());
}

TEST_F(FaderTest, AMenuFadesFiveDistinctAlphasAndReportsTheSixth)
{
    GameObject& root = Make("Settings");
    TestPanelMenu& menu = root.AddComponent<TestPanelMenu>();
    // Full alpha does not use up one of the five places: 0.5, 0.3, 0.2, 0.1 and 0.05 fill them,
    // and 0.02 is the sixth. The final 0.5 shares the place of the first one, so it raises no
    // second error.
    const float alphas[] = {1.0f, 0.5f, 0.3f, 0.2f, 0.1f, 0.05f, 0.02f, 0.5f};
    std::vector<SpriteRenderer*> sprites;
    for (int i = 0; i < 8; ++i) {
        SpriteRenderer& s = MakeSprite("S" + std::to_string(i), alphas[i]);
        s.transform().SetParent(&root.transform());
        sprites.push_back(&s);
    }
    menu.SetupFadeAnimations();
    EXPECT_EQ(log.Texts(LogLevel::Error),
              std::vector<std::string>{
                  "[SetupFadeAnimations] Could not add sprite 'S6' with alpha:0.02. Increase MAX_DIFFERENT_ALPHA_LIST_COUNT!"});
    ASSERT_TRUE(menu.FadeIn());
    EXPECT_FLOAT_EQ(sprites[1]->color.a, 0.0f);
    Frames(60);
    // The faded sprites end at the alpha they had during setup; S6 passes because its alpha was
    // left alone.
    for (int i = 0; i < 8; ++i) {
        EXPECT_FLOAT_EQ(sprites[i]->color.a, alphas[i]) << i; // the last one was never faded
    }
}

} // namespace
} // namespace kelvane::test

namespace kelvane::test {
namespace {

// Presets are authored for 9:16 and moved further out on other screens.
TEST_F(FaderTest, PresetPosesAdaptToTheScreenAndADualMotionPassesItsSecondPose)
{
    struct Case {
        int width;
        int height;
        glm::vec3 prepared;
    };
    // 1536 x 2048 (3:4, multiplier 0.75): x / 0.75; 1080 x 2340 (9:19.5, multiplier 1.22): y x 1.22.
    for (const Case c : {Case{1080, 1920, {12.0f, 20.0f, 0.0f}}, Case{1536, 2048, {16.0f, 20.0f, 0.0f}},
                         Case{1080, 2340, {12.0f, 20.0f * (0.5625f / (1080.0f / 2340.0f)), 0.0f}}}) {
        // A runtime per case, so each screen size gets its own main camera and no pose carries
        // over.
        auto fresh = std::make_unique<Runtime>();
        Screen::SetSize(*fresh, c.width, c.height);
        GameObject& cam = fresh->activeScene().CreateObject("Main Camera");
        cam.SetTag("MainCamera");
        cam.transform().SetPosition({0.0f, 0.0f, -10.0f});
        Camera& camera = cam.AddComponent<Camera>();
        camera.orthographic = true;
        MenuAnimationPresetDual preset;
        preset.animation.position = {12.0f, 20.0f, 0.0f};
        preset.animation.rotation = {0.0f, 0.0f, 90.0f};
        preset.subAnimation.animation.position = {0.0f, 2.0f, 0.0f};
        preset.subAnimation.startT = 0.25f;
        preset.OnAwake();
        // Adapting twice would push the pose out again: on the 3:4 screen x would go from 12 to 16
        // and then to 21.3.
        preset.OnAwake(); // once only
        EXPECT_NEAR(preset.animation.position.x, c.prepared.x, 1e-3f) << c.width << "x" << c.height;
        EXPECT_NEAR(preset.animation.position.y, c.prepared.y, 1e-3f) << c.width << "x" << c.height;
        EXPECT_NEAR(glm::degrees(glm::eulerAngles(preset.animation.rotationQuaternion).z), 90.0f, 1e-3f);

        // Closing: from the menu's pose to the sub pose in the first quarter, then out to the preset's.
        GameObject& menu = fresh->activeScene().CreateObject("Menu");
        MultiFaderItem_Menu item(menu.transform(), preset, MenuAnimation::Close, ActivationSetting::None);
        // startT is 0.25, so this is the moment the sub pose is reached in full. Its y of 2 is
        // scaled like the preset's own: 2 on 9:16, about 2.44 on 9:19.5.
        item.RenderLerp(0.25f);
        EXPECT_NEAR(menu.transform().localPosition().y, 2.0f * c.prepared.y / 20.0f, 1e-4f); // the sub pose, adapted too
        item.RenderFinalFrame();
        EXPECT_NEAR(menu.transform().localPosition().x, c.prepared.x, 1e-3f);
        item.RenderFirstFrame();
        EXPECT_EQ(menu.transform().localPosition(), glm::vec3(0.0f));
        // The runtime goes first, while the item and the preset are still in scope, so their
        // destructors run after the menu object is gone.
        fresh.reset();
    }
}

} // namespace
} // namespace kelvane::test
