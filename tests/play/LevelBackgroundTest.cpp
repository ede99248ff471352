/*
 * Checks how a level background picks textures for a world, changes its look with the ball speed
 * and moves its scrolling layers. The fixture sets up the camera and then the screen controller,
 * since layers take their size from the screen. Backgrounds and layers are built on inactive
 * objects, configured and then activated, so that waking sees the finished settings. After that,
 * world loads, events and whole frames drive the components, and the tests read back offsets,
 * rotations, particle settings, sounds and log lines.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "foundation/AudioController.h"
#include "platform/render/Camera.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/audio/headless/HeadlessAudioSystem.h"
#include "play/BackgroundRotatorOnMovePaddle.h"
#include "play/BackgroundScroller.h"
#include "play/BackgroundScrollerParticles.h"
#include "foundation/PlaySession.h"
#include "play/LevelBackground.h"
#include "play/StaticAnimatedBackground.h"
#include "support/RunFixture.h"
#include "foundation/EventHandler.h"
#include "foundation/ScreenController.h"

namespace kelvane::test {
namespace {

using Mode = LevelBackground::SpeedMode;
using Configuration = LevelBackground::WorldConfiguration;

// A play scene's main camera (orthographic, 8 units up from the middle, 10 units in front of the plane)
// with its screen controller, and a level background whose layers a test adds.
class LevelBackgroundTest : public RunFixture {
protected:
    void SetUp() override
    {
        GameObject& cameraObject = Make("Main Camera");
        cameraObject.SetTag("MainCamera");
        cameraObject.transform().SetPosition({0.0f, 0.0f, -10.0f});
        Camera& camera = cameraObject.AddComponent<Camera>();
        camera.orthographic = true;
        // Half of the visible height, so the view is 2 x 8 = 16 units high; the emitter test below
        // builds its 16.4 on this.
        camera.orthographicSize = 8.0f;
        // The result is dropped: the call is here so that the controller is asked for when the
        // camera already has its tag and size.
        ScreenController::instance();
    }

    // The background, woken once `build` has set its configuration and made its layers below it.
    LevelBackground& MakeBackground(const std::function<void(LevelBackground&, GameObject&)>& build = {})
    {
        GameObject& root = Make("LevelBackground");
        // Adding a component to an active object would wake it at once, before its configuration
        // and layers exist. Layers that `build` puts below the root stay asleep with it and wake
        // when the root is activated.
        root.SetActive(false);
        LevelBackground& background = root.AddComponent<LevelBackground>();
        // Calling an empty std::function throws, so leaving `build` out gives a background with
        // its fields untouched.
        if (build) {
            build(background, root);
        }
        root.SetActive(true);
        return background;
    }

    GameObject& Child(GameObject& parent, const char* name) { return scene().CreateObject(name, &parent.transform()); }
};

TEST_F(LevelBackgroundTest, WorldsRepeatTheConfigurationListAndNeverIndexOutsideIt)
{
    LevelBackground& background = MakeBackground([](LevelBackground& b, GameObject&) {
        b.worldConfigurations = {{"a", "a*", "aB", "a^", -45.0f, 1.0f}, {"b", "b*", "bB", "b^", 0.0f, 2.0f}};
    });
    // With two entries, world w uses index w - 1 wrapped into 0..1. World 3 gives 2, wrapped to 0,
    // which is "a"; world 0 gives -1, wrapped to 1, which is "b"; world -4 gives -5, also wrapped
    // to 1. A plain % would leave a negative index for the last kinds of world.
    const struct {
        int world;
        const char* bottom;
    } cases[] = {{1, "a"}, {2, "b"}, {3, "a"}, {4, "b"}, {0, "b"}, {-1, "a"}, {-4, "b"}};
    for (const auto& c : cases) {
        background.LoadWorld(c.world);
        EXPECT_EQ(background.currentConfiguration().bottom, c.bottom) << "world " << c.world;
        EXPECT_EQ(background.bottomLayer.texture, c.bottom) << "world " << c.world;
    }
    EXPECT_TRUE(log.Lines().empty());
}

TEST_F(LevelBackgroundTest, MissingTexturesComeFromTheDefaultAndAreNamedWhenItHasNoneEither)
{
    LevelBackground& background = MakeBackground([](LevelBackground& b, GameObject&) {
        b.defaultConfiguration = {"d", "d*", "dB", "d^", -45.0f, 1.0f};
        b.worldConfigurations = {{"a", "a*", "", "", -45.0f, 1.0f}};
    });
    background.LoadWorld(1);
    const Configuration& c = background.currentConfiguration();
    EXPECT_EQ(c.top, "d^");
    // A missing second star texture takes the default's star texture.
    EXPECT_EQ(c.starB, "d*");
    // The layer receives the name after the fallback has been resolved, so it shows "d*" although
    // the default's own second star texture is "dB".
    EXPECT_EQ(background.starLayersB.texture, "d*");

    // Both sources are emptied on the living background, which works because LoadWorld reads these
    // fields again on each call.
    background.defaultConfiguration = {};
    background.worldConfigurations = {{}};
    log.Clear();
    // One entry serves world 7 as well, and the messages name the world that was asked for, not
    // the index of the entry used.
    background.LoadWorld(7);
    EXPECT_EQ(log.Texts(LogLevel::Error), (std::vector<std::string>{
                                              "[LevelBackground] bottom texture is null! World: 7",
                                              "[LevelBackground] star texture is null! World: 7",
                                              "[LevelBackground] starB texture is null! World: 7",
                                              "[LevelBackground] top texture is null! World: 7",
                                          }));
}

TEST_F(LevelBackgroundTest, AnEmptyConfigurationListFallsBackToTheDefault)
{
    LevelBackground& background = MakeBackground([](LevelBackground& b, GameObject&) {
        b.defaultConfiguration = {"d", "d*", "dB", "d^", 10.0f, 1.0f};
    });
    // The check below compares the whole log, so lines written while the background was built have
    // to go first.
    log.Clear();
    background.LoadWorld(5);
    EXPECT_EQ(background.currentConfiguration().bottom, "d");
    // Here the default is taken over whole and keeps its own "dB"; the fallback to the default's
    // star texture applies to a world entry that lacks a second one.
    EXPECT_EQ(background.currentConfiguration().starB, "dB");
    EXPECT_EQ(log.Texts(), (std::vector<std::string>{
                               "[LevelBackground] No world configurations; world 5 uses the default configuration"}));
}

TEST_F(LevelBackgroundTest, StarParticlesTakeTheWorldsRotationAndSizesFromTheirAuthoredOnes)
{
    ParticleSystem* stars = nullptr;
    LevelBackground& background = MakeBackground([&](LevelBackground& b, GameObject& root) {
        b.worldConfigurations = {{"a", "a*", "aB", "a^", -45.0f, 2.0f}, {"b", "b*", "bB", "b^", 30.0f, 3.0f}};
        stars = &Child(root, "Stars").AddComponent<ParticleSystem>();
        // These authored sizes are the base for each world: a factor of 2 gives 0.2 to 0.6 and a
        // factor of 3 gives 0.3 to 0.9. They must be set before the background wakes and scales
        // them.
        stars->startSize = MinMax(0.1f, 0.3f);
    });
    // The test has not called LoadWorld yet, so these values show that waking already applies a
    // world, here the first entry.
    EXPECT_FLOAT_EQ(stars->startRotation.min, -45.0f);
    EXPECT_FLOAT_EQ(stars->startSize.max, 0.6f);
    background.LoadWorld(2);
    // Loading the same world twice must not scale sizes that are already scaled: the maximum stays
    // 0.3 x 3 = 0.9 instead of growing to 2.7.
    background.LoadWorld(2);
    EXPECT_FLOAT_EQ(stars->startRotation.max, 30.0f);
    EXPECT_FLOAT_EQ(stars->startSize.min, 0.3f);
    EXPECT_FLOAT_EQ(stars->startSize.max, 0.9f);
}

// The shown ball speed rate steps through 1, 6, 7, 9, 5, 1, each change announced on the event hub.
TEST_F(LevelBackgroundTest, SpeedModesFollowTheRateWithTheirSoundsStarsSheetsAndScrolling)
{
    // The concrete type is kept because the recorded events are read at the end; the cast relies
    // on AddSystem handing back the very object made here.
    auto& audio = static_cast<HeadlessAudioSystem&>(
        run->AddSystem<AudioSystem>(std::make_unique<HeadlessAudioSystem>(run->time(), run->resources().folder())));
    GameObject& audioObject = Make("AudioController");
    // The controller sleeps until its clips are in place, so that it wakes with both of them set.
    audioObject.SetActive(false);
    AudioController& controller = audioObject.AddComponent<AudioController>();
    // ClipField gives a pointer to the controller's member for a sound. Each clip is named after
    // its sound, and that name is what the event list is compared with later.
    for (GameSound sound : {GameSound::OnReachMediumSpeed, GameSound::OnReachMaxSpeed}) {
        controller.*AudioController::ClipField(sound) =
            audio.CreateClip(GameSoundName(sound), 1, 1000, std::vector<std::int16_t>(100, 1000));
    }
    audioObject.SetActive(true);

    ParticleSystem* medium = nullptr;
    ParticleSystem* max = nullptr;
    BackgroundScrollerParticles* sheet = nullptr;
    BackgroundScroller* scroller = nullptr;
    // The starting tilt is not zero, so going back to it at the end can be told apart from a reset
    // to no rotation.
    const glm::quat sheetRotation = glm::quat(glm::radians(glm::vec3(-20.0f, 0.0f, 0.0f)));
    LevelBackground& background = MakeBackground([&](LevelBackground& b, GameObject& root) {
        medium = &Child(root, "Medium").AddComponent<ParticleSystem>();
        max = &Child(root, "Max").AddComponent<ParticleSystem>();
        // Looping keeps a started system playing through the 360 frames of a step; a one-shot
        // could run out and look as if it had been stopped.
        medium->loop = max->loop = true;
        b.star3dLayers = {medium->refAs<ParticleSystem>()};
        b.star3dMaxSpeedLayers = {max->refAs<ParticleSystem>()};
        GameObject& sheetObject = Child(root, "Sheet");
        sheetObject.transform().SetLocalRotation(sheetRotation);
        sheet = &sheetObject.AddComponent<BackgroundScrollerParticles>();
        Child(sheetObject, "Emitter").AddComponent<ParticleSystem>();
        GameObject& quad = Child(root, "Quad");
        quad.AddComponent<SpriteRenderer>();
        scroller = &quad.AddComponent<BackgroundScroller>();
    });

    // The steps go up through both faster modes and back down. Going from 6 to 7 stays in Medium,
    // which shows that a change of rate without a change of mode starts nothing anew, and the last
    // two steps give the sheet time to return to rest.
    const struct {
        int rate;
        Mode mode;
        bool mediumStars;
        bool maxStars;
        float multiplier;
    } steps[] = {{1, Mode::Slow, false, false, 1.0f},  {6, Mode::Medium, true, false, 2.0f},
                 {7, Mode::Medium, true, false, 2.0f}, {9, Mode::Max, false, true, 4.0f},
                 {5, Mode::Slow, false, false, 1.0f},  {1, Mode::Slow, false, false, 1.0f}};
    for (const auto& step : steps) {
        // The in-level interface's speed bar shows the rate and announces the change.
        PlaySession::Current().speedRate = step.rate;
        // The event carries no rate, so the session must hold the new one before the event is
        // raised.
        EventHandler::SpeedChange();
        Frames(360); // 6 s: long enough for the sheet to tilt all the way
        EXPECT_EQ(background.speedMode(), step.mode) << "rate " << step.rate;
        EXPECT_EQ(medium->isPlaying(), step.mediumStars) << "rate " << step.rate;
        EXPECT_EQ(max->isPlaying(), step.maxStars) << "rate " << step.rate;
        EXPECT_FLOAT_EQ(scroller->speedMultiplier(), step.multiplier) << "rate " << step.rate;
        // The sheet stands at 45 degrees in both faster modes; its way back in Slow is checked
        // once, after the loop.
        if (step.mode != Mode::Slow) {
            EXPECT_NEAR(glm::degrees(glm::eulerAngles(sheet->transform().localRotation()).x), 45.0f, 1e-3f);
        }
    }
    std::vector<std::string> sounds;
    for (const auto& e : audio.events()) {
        if (e.kind == HeadlessAudioSystem::EventKind::Play) {
            sounds.push_back(e.clip);
        }
    }
    // One sound for each faster mode entered: the step from 6 to 7 adds none, and dropping from
    // Max to Slow is silent.
    EXPECT_EQ(sounds, (std::vector<std::string>{"OnReachMediumSpeed", "OnReachMaxSpeed"}));
    // Shown again, the sheet is exactly at the rotation it was made with.
    EXPECT_EQ(sheet->animation(), BackgroundScrollerParticles::Animation::None);
    EXPECT_EQ(sheet->transform().localRotation(), sheetRotation);
}

class BackgroundScrollerTest : public LevelBackgroundTest {
protected:
    // Makes a scroller that is already awake. The sprite renderer and the parallax come before
    // activation because waking sizes the quad from the parallax: 0.5 makes it 1.5 screens wide.
    BackgroundScroller& MakeScroller(float parallax)
    {
        GameObject& quad = Make("Quad");
        quad.SetActive(false);
        quad.AddComponent<SpriteRenderer>();
        BackgroundScroller& scroller = quad.AddComponent<BackgroundScroller>();
        scroller.parallax = parallax;
        quad.SetActive(true);
        return scroller;
    }
};

TEST_F(BackgroundScrollerTest, TheOffsetStandsStillWithoutParallaxOrTime)
{
    BackgroundScroller& still = MakeScroller(0.0f);
    BackgroundScroller& moving = MakeScroller(0.5f);
    // The start is read instead of assumed, so the check holds whatever offset a scroller wakes
    // with.
    const glm::vec2 stillStart = still.offset();
    Frames(30);
    EXPECT_EQ(still.offset(), stillStart);
    // Frames still run at time scale 0, but no scaled time passes in them. The moving scroller has
    // had 30 frames by now, so its offset is held from the middle of a scroll.
    run->time().SetTimeScale(0.0f);
    const glm::vec2 paused = moving.offset();
    Frames(30);
    EXPECT_EQ(moving.offset(), paused);
}

TEST_F(BackgroundScrollerTest, TheOffsetWrapsForEverAtTheTopMultiplier)
{
    // Both signs are run because the offset leaves its range at the upper end in one direction and
    // at the lower end in the other.
    for (float parallax : {1.0f, -1.0f}) {
        BackgroundScroller& scroller = MakeScroller(parallax);
        scroller.SetSpeedMultiplier(LevelBackground::BACKGROUND_SCROLLING_SPEED_MULTIPLIER_MAX);
        float lowest = 1.0f;
        float highest = 0.0f;
        // 10000 frames of 1/60 s are about 167 s of scrolling.
        for (int i = 0; i < 10000; ++i) {
            run->Frame(1.0 / 60.0);
            lowest = std::min(lowest, scroller.offset().y);
            highest = std::max(highest, scroller.offset().y);
        }
        // The offset wraps within a window one unit long that need not begin at 0. That is why
        // single values may pass 1 but must stay below 2, while the span between lowest and
        // highest must stay below 1.
        EXPECT_GE(lowest, 0.0f) << "parallax " << parallax;
        EXPECT_LT(highest, 2.0f) << "parallax " << parallax;
        EXPECT_LT(highest - lowest, 1.0f) << "parallax " << parallax;
        EXPECT_GT(highest - lowest, 0.9f) << "parallax " << parallax; // it did go round
    }
}

TEST_F(BackgroundScrollerTest, FollowsThePaddleAtTheNextPhysicsStep)
{
    BackgroundScroller& scroller = MakeScroller(-0.5f);
    EventHandler::PaddleMovePosition({2.0f, -6.0f, 0.0f});
    // The event alone leaves the transform where it was; the move waits for the next frame.
    EXPECT_FLOAT_EQ(scroller.transform().position().x, 0.0f);
    Frames(1);
    // The quad moves to minus the paddle's x times the parallax: -2 x -0.5 = 1. The paddle's y of
    // -6 plays no part.
    EXPECT_FLOAT_EQ(scroller.transform().position().x, 1.0f);
    EXPECT_FLOAT_EQ(scroller.transform().position().y, 0.0f);
}

TEST_F(BackgroundScrollerTest, ACopyOfTheScreenWiderByItsParallaxWithoutATextureDrawsNothing)
{
    BackgroundScroller& scroller = MakeScroller(0.5f);
    const ScreenController& screen = *ScreenController::instance();
    EXPECT_FLOAT_EQ(scroller.transform().localScale().x, screen.GetScreenWidth() * 1.5f);
    EXPECT_FLOAT_EQ(scroller.transform().localScale().y, screen.GetScreenHeight());
    const SpriteRenderer& sprite = *scroller.gameObject().GetComponent<SpriteRenderer>();
    // Without a texture the renderer is switched off, yet the scale and the tiling are still
    // worked out.
    EXPECT_FALSE(sprite.enabled());
    EXPECT_FLOAT_EQ(sprite.material().textureScale.y, 1.0f);
    // One repeat covers the screen's height, and x repeats by width over height so the texture is
    // not stretched. On a screen of 9 x 16 units the quad is 13.5 wide and repeats 13.5 / 16 =
    // 0.84 times.
    EXPECT_FLOAT_EQ(sprite.material().textureScale.x, screen.GetScreenWidth() * 1.5f / screen.GetScreenHeight());
}

class BackgroundScrollerParticlesTest : public LevelBackgroundTest {
protected:
    // Makes an awake sheet with one emitter below it. The emitter and its sizes must exist before
    // activation, because the sheet sets the emitter up from them: the largest star size, 0.4, is
    // the margin added to the screen in the test below.
    BackgroundScrollerParticles& MakeSheet(float parallax, int amount)
    {
        GameObject& sheetObject = Make("Sheet");
        sheetObject.SetActive(false);
        BackgroundScrollerParticles& sheet = sheetObject.AddComponent<BackgroundScrollerParticles>();
        sheet.parallax = parallax;
        sheet.particlesAmount = amount;
        ParticleSystem& particles = Child(sheetObject, "Emitter").AddComponent<ParticleSystem>();
        particles.startSize = MinMax(0.1f, 0.4f);
        sheetObject.SetActive(true);
        return sheet;
    }
};

TEST_F(BackgroundScrollerParticlesTest, TheEmitterSpansTheScreenAndItsStarsCrossItOnce)
{
    const Camera& camera = *Camera::main();
    const float multiplier = ScreenController::instance()->aspectRatioMultiplier();
    BackgroundScrollerParticles& sheet = MakeSheet(-0.5f, 10);
    const ParticleSystem& p = *sheet.particles();
    const float height = 2.0f * camera.orthographicSize + 0.4f; // 16.4 on the reference screen
    // The emitter sits half its height below the middle, at -8.2 for a height of 16.4.
    EXPECT_FLOAT_EQ(p.transform().localPosition().y, -height * 0.5f);
    EXPECT_FLOAT_EQ(p.boxSize.x, 2.0f * camera.orthographicSize * camera.aspect() + 0.4f);
    // A parallax of -0.5 gives a speed of 2.5 units a second, so a star needs 16.4 / 2.5 = 6.56 s
    // for the way. With the lifetime equal to that time, a star lives for exactly one crossing.
    const float duration = height / 2.5f;
    EXPECT_FLOAT_EQ(p.duration, duration);
    EXPECT_FLOAT_EQ(p.startLifetime.max, duration);
    EXPECT_FLOAT_EQ(p.startSpeed.min, -2.5f);
    // The number of stars grows whichever way the screen differs from the reference: a multiplier
    // of 1.25 gives 10 x 1.25 = 12.5, and 0.8 gives 10 / 0.8 = 12.5 too.
    const float amount = multiplier >= 1.0f ? 10.0f * multiplier : 10.0f / multiplier;
    EXPECT_FLOAT_EQ(p.rateOverTime, amount / duration);
    EXPECT_TRUE(p.isPlaying());
}

TEST_F(BackgroundScrollerParticlesTest, ASheetWithoutParallaxShowsNoStarsAndSaysSo)
{
    log.Clear();
    BackgroundScrollerParticles& sheet = MakeSheet(0.0f, 10);
    // Reading the log after 60 frames also shows that the warning comes once and not in each
    // frame.
    Frames(60);
    EXPECT_EQ(sheet.particles()->particleCount(), 0);
    EXPECT_FALSE(sheet.particles()->isPlaying());
    EXPECT_EQ(log.Texts(LogLevel::Warning),
              (std::vector<std::string>{"[BackgroundScrollerParticles] Sheet has parallax 0 and shows no stars"}));
}

TEST_F(LevelBackgroundTest, TheRotatorTurnsOnlyWhenThePaddleMoves)
{
    GameObject& object = Make("Rotator");
    object.SetActive(false);
    object.transform().SetLocalEulerAngles({10.0f, 20.0f, 30.0f});
    BackgroundRotatorOnMovePaddle& rotator = object.AddComponent<BackgroundRotatorOnMovePaddle>();
    rotator.parallax = 2.0f;
    object.SetActive(true);
    const glm::quat start = object.transform().localRotation();
    Frames(5);
    // Compared exactly: frames without a paddle event must not touch the rotation at all.
    EXPECT_EQ(object.transform().localRotation(), start);
    EventHandler::PaddleMovePosition({3.0f, -6.0f, 0.0f});
    Frames(1);
    const glm::vec3 turned = object.transform().localEulerAngles();
    // The paddle's x times the parallax, 3 x 2 = 6 degrees, is added to the authored 10 about the
    // x axis; the other two angles keep their values.
    EXPECT_NEAR(turned.x, 16.0f, 1e-3f);
    EXPECT_NEAR(turned.y, 20.0f, 1e-3f);
    EXPECT_NEAR(turned.z, 30.0f, 1e-3f);
}

TEST_F(LevelBackgroundTest, TheStaticBackgroundScrollsAtItsSpeedAndWraps)
{
    GameObject& object = Make("Menu space");
    object.SetActive(false);
    object.transform().SetLocalScale({9.0f, 18.0f, 1.0f});
    object.AddComponent<SpriteRenderer>();
    StaticAnimatedBackground& space = object.AddComponent<StaticAnimatedBackground>();
    space.speed = 0.3f;
    object.SetActive(true);
    // Read before a frame has run, so this is the offset set on waking; the wrap below is counted
    // from its y of 0.5.
    EXPECT_FLOAT_EQ(space.offset().x, 0.25f);
    EXPECT_FLOAT_EQ(space.offset().y, 0.5f);
    Frames(120); // 2 s: 0.5 + 0.6 wraps to 0.1
    EXPECT_NEAR(space.offset().y, 0.1f, 1e-3f);
}

} // namespace
} // namespace kelvane::test
