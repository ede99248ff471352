/*
 * Plays the paddle's power-ups frame by frame in a field without bricks of its own and checks
 * widths, laser, bounce, glow, timers and beams. A test changes the paddle or the power-up
 * controller directly, runs frames, then reads the state they expose. The parts act on each other:
 * a shot lowers the laser timer's count, and a timer that runs out takes its power-up off the
 * paddle. Firing and the fireball's countdown need a flying ball, so those tests call LaunchBall
 * first.
 */
#include <cmath>

#include <gtest/gtest.h>

#include "PowerUpField.h"
#include "core/Brick.h"
#include "core/BrickWorld.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/SpriteRenderer.h"
#include "play/LaserBeam.h"
#include "play/PowerUpTimer.h"

namespace kelvane::test {
namespace {

using Type = PowerUp::Type;
using PowerUps = Paddle::PowerUps;
constexpr float STEP = 1.0f / 60.0f;

class PaddlePowerUps : public PowerUpField {
protected:
    void SetUp() override
    {
        PowerUpField::SetUp();
        // A floor under the paddle keeps a launched ball in play for as long as a test needs.
        Wall({0.0f, Y_MIN - 0.5f}, {11.0f, 1.0f});
        Frames(2);
    }

    // Runs frames until `done` holds or `limit` frames passed; the frames it took.
    template <class F>
    int FramesUntil(F done, int limit = 2000)
    {
        // The condition is tested before each frame, so one that already holds costs 0 frames.
        // Reaching the limit is not a failure here; the caller's next expectation has to notice
        // that the condition never held.
        int frames = 0;
        while (!done() && frames < limit) {
            Frames(1);
            ++frames;
        }
        return frames;
    }
    void LaunchBall()
    {
        // WaitForAim gives up after 240 frames without failing, so the check below is what catches
        // a ball that was never shot. A failed ASSERT leaves only this helper, and the calling
        // test goes on.
        WaitForAim();
        paddle->ShootAttachedBallsAiming();
        Frames(2);
        ASSERT_TRUE(controller().HasActiveBalls());
    }
    void StartLevel() { GameManager::instance()->SetGameStarted(); }
    // Tests read an empty result as every beam being back in its pool, so this relies on the
    // search passing over inactive objects.
    std::vector<LaserBeam*> FlyingBeams() { return scene().FindObjectsOfType<LaserBeam>(); }
    float CornerX(const Ref<GameObject>& corner) { return corner->transform().position().x - paddle->GetPosition().x; }
    // A brick at y = 0 spans -0.25 to 0.25. With `moving` it gets a kinematic body, but no
    // velocity is set here.
    Brick& StillBrick(glm::vec3 at, bool moving = false)
    {
        GameObject& object = Make("Brick");
        object.SetTag(Brick::TAG);
        object.transform().SetPosition(at);
        if (moving) {
            object.AddComponent<Rigidbody>().SetBodyType(Rigidbody::BodyType::Kinematic);
        }
        object.AddComponent<BoxCollider>().size = {1.0f, 0.5f, 0.5f};
        return object.AddComponent<Brick>();
    }
};

// ---- width ----

struct WidthCase {
    const char* name;
    float start;
    float change;
    float end;
    float seconds; // of the change itself; 0 when nothing happens
};

TEST_F(PaddlePowerUps, WidthChangesAreCutAtTheLimitsAndTakeTheirShareOfTheTime)
{
    // From 1.9, a change of 0.67 would reach 2.57 and is cut at 2.02, so only 0.12 of the 0.67 is
    // done, in 0.12 / 0.67 * 0.5, about 0.09 s. From 2.01 just 0.01 is left, too little to start a
    // change.
    const WidthCase cases[] = {
        {"expand from the default", 0.01f, 0.67f, 0.68f, 0.5f},
        {"expand cut at the maximum", 1.9f, 0.67f, 2.02f, 0.12f / 0.67f * 0.5f},
        {"less than the minimum change left", 2.01f, 0.67f, 2.01f, 0.0f},
        {"shrink at the default", 0.01f, -0.67f, 0.01f, 0.0f},
        {"shrink from the maximum", 2.02f, -0.67f, 1.35f, 0.5f},
    };
    for (const WidthCase& c : cases) {
        SCOPED_TRACE(c.name);
        paddle->ApplyWidth(c.start);
        paddle->ChangeWidth(c.change, PowerUp::PADDLE_WIDTH_CHANGE_TASK_DURATION);
        if (c.seconds == 0.0f) {
            EXPECT_FALSE(paddle->IsWidthTaskRunning());
            Frames(3);
            EXPECT_FLOAT_EQ(paddle->CenterWidth(), c.end);
            continue;
        }
        // Half a second is 30 frames, 33 with the three extra ones subtracted below, and the
        // tolerance of a little over one frame accepts 32 to 34. The cut change needs about 5.4
        // frames, so 8 or 9 pass.
        const int steps = FramesUntil([&] { return !paddle->IsWidthTaskRunning(); });
        EXPECT_NEAR(paddle->CenterWidth(), c.end, 1e-5f);
        // One step to start, one to stand the tilt upright, one after the last width.
        EXPECT_NEAR((steps - 3) * STEP, c.seconds, STEP * 1.01f);
    }
}

TEST_F(PaddlePowerUps, ExpandingAndShrinkingAreOfferedOnlyWithRoomLeft)
{
    EXPECT_TRUE(paddle->CanBeExpanded());
    EXPECT_FALSE(paddle->CanBeShrinked()) << "the default is the narrowest";
    // With the maximum at 2.02, a width of 2.0 leaves 0.02, which counts as no room, while 1.99
    // leaves 0.03, which is enough.
    paddle->ApplyWidth(2.0f);
    EXPECT_FALSE(paddle->CanBeExpanded());
    EXPECT_TRUE(paddle->CanBeShrinked());
    paddle->ApplyWidth(1.99f);
    EXPECT_TRUE(paddle->CanBeExpanded());
    EXPECT_TRUE(powerUps->CurrentSpawnState().paddleCanBeShrinked) << "the type table reads the paddle";
}

TEST_F(PaddlePowerUps, TheCornersAndTheCapsuleFollowTheWidth)
{
    const float width0 = paddle->GetWidth();
    const float left0 = CornerX(paddle->leftCorner);
    const float right0 = CornerX(paddle->rightCorner);
    for (float w : {0.68f, 2.02f, 0.01f}) {
        SCOPED_TRACE(w);
        paddle->ApplyWidth(w);
        // At 0.68 the centre has grown by 0.67, so paddle and capsule are 0.67 wider and each
        // corner has moved out by 0.335. The last width is the minimum again, where everything
        // must be back where it began.
        const float grown = w - Paddle::CENTER_WIDTH_MINIMUM;
        EXPECT_NEAR(paddle->GetWidth(), width0 + grown, 1e-5f);
        const auto* capsule = paddle->gameObject().GetComponentInChildren<CapsuleCollider>();
        EXPECT_NEAR(capsule->height, PlayTemplates::PADDLE_WIDTH + grown, 1e-5f);
        EXPECT_NEAR(CornerX(paddle->leftCorner), left0 - grown / 2.0f, 1e-4f);
        EXPECT_NEAR(CornerX(paddle->rightCorner), right0 + grown / 2.0f, 1e-4f);
        EXPECT_NEAR(paddle->leftCorner->transform().lossyScale().x, 1.0f, 1e-4f) << "the corners keep their size";
    }
}

// ---- laser ----

TEST_F(PaddlePowerUps, LaserTimingSplitsShortIntervalsEvenly)
{
    const Paddle::LaserTiming slow = Paddle::ComputeLaserTiming(0.25f);
    EXPECT_FLOAT_EQ(slow.recoil, 0.05f);
    EXPECT_FLOAT_EQ(slow.back, 0.2f);
    // Fire rate level 10: three times as fast.
    const Paddle::LaserTiming fast = Paddle::ComputeLaserTiming(0.25f / 3.0f);
    // A recoil of 0.05 would leave only 0.033 s of the 0.083 s for the way back, so the interval
    // is halved instead.
    EXPECT_NEAR(fast.interval, 0.0833f, 1e-3f);
    EXPECT_NEAR(fast.recoil, 0.0417f, 1e-3f);
    EXPECT_NEAR(fast.back, 0.0417f, 1e-3f);
}

TEST_F(PaddlePowerUps, FiftyShotsGiveFiftyBeamsLeftFirstThenTheCannonsGoIn)
{
    StartLevel();
    LaunchBall();
    // The timer and the paddle each hold a count of 50, and a shot lowers both, which is why the
    // timer reads 49 after the first one.
    powerUps->StartTimer(Type::LASER_PADDLE, 50.0f);
    paddle->SetLaserAmmo(50);
    paddle->AddPowerUp(PowerUps::Laser);
    ASSERT_TRUE(paddle->laserMode());
    GameObject* leftCanon = paddle->leftLaserCanon.container.get();
    EXPECT_TRUE(leftCanon->activeSelf());
    // Stopping on the first frame with a shot leaves exactly one beam in the air, so its side
    // tells which cannon fired.
    FramesUntil([&] { return paddle->laserShots() == 1; });
    ASSERT_EQ(FlyingBeams().size(), 1u);
    EXPECT_LT(FlyingBeams().front()->transform().position().x, paddle->GetPosition().x) << "left cannon first";
    EXPECT_EQ(powerUps->GetRunningTimer(Type::LASER_PADDLE)->currentAmmo(), 49);
    FramesUntil([&] { return !paddle->HasPowerUp(PowerUps::Laser); });
    EXPECT_EQ(paddle->laserShots(), 50);
    EXPECT_EQ(paddle->GetLaserAmmo(), 0);
    EXPECT_FALSE(paddle->laserMode());
    EXPECT_EQ(powerUps->GetRunningTimer(Type::LASER_PADDLE), nullptr) << "the timer ran out with the last shot";
    Frames(60);
    EXPECT_FALSE(leftCanon->activeSelf()) << "retracted";
    EXPECT_EQ(paddle->laserShots(), 50);
}

TEST_F(PaddlePowerUps, CatchingTheLaserAgainOnlyRefillsTheAmmunition)
{
    StartLevel();
    LaunchBall();
    Drop(Type::LASER_PADDLE)->OnTriggerEnter(*paddle->gameObject().GetComponentInChildren<CapsuleCollider>());
    FramesUntil([&] { return paddle->laserShots() == 3; });
    // A cannon that is fully out has a local y of 0, so a second extension would show as another
    // height right after the next catch.
    const glm::vec3 out = paddle->leftLaserCanon.container->transform().localPosition();
    EXPECT_FLOAT_EQ(out.y, 0.0f);
    Drop(Type::LASER_PADDLE)->OnTriggerEnter(*paddle->gameObject().GetComponentInChildren<CapsuleCollider>());
    EXPECT_EQ(paddle->GetLaserAmmo(), PowerUp::LASER_AMMO);
    Frames(1);
    EXPECT_FLOAT_EQ(paddle->leftLaserCanon.container->transform().localPosition().y, 0.0f) << "not extended again";
    // A cutoff of 0 is a full timer; the three shots had raised it, so the second catch filled it
    // again.
    EXPECT_EQ(powerUps->GetRunningTimer(Type::LASER_PADDLE)->cutoff(), 0.0f);
}

TEST_F(PaddlePowerUps, WithNoMovingBallNoShotIsFired)
{
    StartLevel();
    paddle->SetLaserAmmo(10);
    paddle->AddPowerUp(PowerUps::Laser);
    // Two seconds with the level started, ammunition loaded and the laser on, so only the resting
    // ball holds the fire back.
    Frames(120);
    EXPECT_EQ(paddle->laserShots(), 0) << "the ball rests on the paddle";
    LaunchBall();
    FramesUntil([&] { return paddle->laserShots() > 0; }, 60);
    EXPECT_EQ(paddle->laserShots(), 1);
}

TEST_F(PaddlePowerUps, RemovingAllClearsMagnetThenLaserAndRestoresTheWidth)
{
    paddle->SetLaserAmmo(10);
    paddle->AddPowerUp(PowerUps::Magnet);
    paddle->AddPowerUp(PowerUps::Laser);
    paddle->ChangeWidth(0.67f, 0.5f);
    FramesUntil([&] { return !paddle->IsWidthTaskRunning(); });
    paddle->RemoveAllPowerUps();
    EXPECT_FALSE(paddle->HasPowerUp(PowerUps::Magnet));
    EXPECT_FALSE(paddle->HasPowerUp(PowerUps::Laser));
    EXPECT_FALSE(paddle->laserMode());
    FramesUntil([&] { return !paddle->IsWidthTaskRunning(); });
    EXPECT_FLOAT_EQ(paddle->CenterWidth(), Paddle::CENTER_WIDTH_MINIMUM);
    Frames(60);
    EXPECT_FALSE(paddle->leftLaserCanon.container->activeSelf());
}

// ---- the bounce and the glow of a ball hit ----

TEST_F(PaddlePowerUps, AHitDipsThePaddleAndAHitDuringTheDipIsIgnored)
{
    const float top = paddle->GetPosition().y;
    paddle->OnHitBall(false);
    Frames(4);
    EXPECT_EQ(paddle->bounceTaskState(), Paddle::BounceTaskState::Begin);
    const float during = paddle->bounceTaskPosY();
    paddle->OnHitBall(false);
    EXPECT_EQ(paddle->bounceTaskState(), Paddle::BounceTaskState::Begin);
    FramesUntil([&] { return paddle->bounceTaskState() == Paddle::BounceTaskState::Restore; });
    // The deepest point is one full amount below the resting height. A second hit that began a new
    // dip from the lowered paddle would end deeper.
    EXPECT_NEAR(paddle->bounceTaskPosY(), top - Paddle::BOUNCE_TASK_AMOUNT, 1e-4f);
    EXPECT_LT(during, top);
    FramesUntil([&] { return paddle->bounceTaskState() == Paddle::BounceTaskState::Idle; });
    Frames(2);
    EXPECT_NEAR(paddle->GetPosition().y, top, 1e-4f);
}

TEST_F(PaddlePowerUps, AHitWhileLitRestartsTheWaitAndTheGlowEndsAtItsDefault)
{
    paddle->OnHitBall(false);
    FramesUntil([&] { return paddle->glowTaskState() == Paddle::GlowTaskState::Waiting; });
    EXPECT_FLOAT_EQ(paddle->GlowFloatValue(0), 1.0f);
    Frames(4);
    paddle->OnHitBall(false);
    EXPECT_EQ(paddle->glowTaskState(), Paddle::GlowTaskState::Waiting) << "lit, waiting again";
    Frames(4);
    EXPECT_EQ(paddle->glowTaskState(), Paddle::GlowTaskState::Waiting);
    FramesUntil([&] { return paddle->glowTaskState() == Paddle::GlowTaskState::Idle; });
    EXPECT_FLOAT_EQ(paddle->GlowFloatValue(0), 0.0f);
}

TEST_F(PaddlePowerUps, AGlowWithoutAFloatParameterIsOffAndOneWithoutSpanStaysFinite)
{
    GameObject& holder = Make("Asleep");
    // Under an inactive parent the copy does not start up yet, so its parameters can be emptied
    // first. Activating the parent then runs the start-up, which finds no float parameter and
    // turns the glow off.
    holder.SetActive(false);
    GameObject& plain = Instantiate(*run->templates().Get(PlayTemplates::PADDLE), &holder.transform());
    Paddle& noFloat = *plain.GetComponent<Paddle>();
    noFloat.staticMode = true;
    noFloat.glowTaskShaderFloatParameters.clear();
    log.Clear();
    holder.SetActive(true);
    EXPECT_EQ(log.Texts(), (std::vector<std::string>{"[Paddle] Glow disabled: no float glow parameter"}));
    EXPECT_FALSE(noFloat.enableGlowTask);
    noFloat.OnHitBall(false);
    EXPECT_EQ(noFloat.glowTaskState(), Paddle::GlowTaskState::Idle);

    // Equal lit and default values leave a span of 0, and progress found by dividing by it would
    // be 0 / 0, not a number. The loop covers a whole glow, to its end.
    paddle->glowTaskShaderFloatParameters.front().glowValue = paddle->glowTaskShaderFloatParameters.front().defaultValue;
    paddle->OnHitBall(false);
    for (int i = 0; i < 40; ++i) {
        Frames(1);
        EXPECT_TRUE(std::isfinite(paddle->GlowFloatValue(0)));
    }
    EXPECT_EQ(paddle->glowTaskState(), Paddle::GlowTaskState::Idle);
}

TEST_F(PaddlePowerUps, ShaderAnimationsStayWithinTheirLimitsAndFinite)
{
    // Amplitude 2 on top of the modifier 0.5 could swing up to 2.5, so the cap at 1.5 has
    // something to cut. Where the absolute sine is 0, only the 0.5 is left.
    Paddle::ShaderAnimation capped;
    capped.amplitude = 2.0f;
    capped.modifier = 0.5f;
    capped.setMaxValue = true;
    capped.maxValue = 1.5f;
    Paddle::ShaderAnimation signedSwing;
    signedSwing.absoluteValue = false;
    signedSwing.setMinValue = true;
    signedSwing.minValue = -0.25f;
    for (float t = 0.0f; t < 7.0f; t += 0.05f) {
        EXPECT_LE(Paddle::EvaluateShaderAnimation(capped, t), 1.5f);
        EXPECT_GE(Paddle::EvaluateShaderAnimation(capped, t), 0.5f) << "the absolute sine";
        EXPECT_GE(Paddle::EvaluateShaderAnimation(signedSwing, t), -0.25f);
    }
    // The centre's direction goes through tan's poles; the material only ever sees finite values.
    paddle->centerAnimationParameters.target = paddle->center;
    paddle->centerAnimationParameters.speed = -1.0f;
    for (int i = 0; i < 120; ++i) {
        Frames(1);
        const glm::vec4 direction = paddle->center->GetComponent<SpriteRenderer>()->ownMaterial.GetColor("_Direction");
        EXPECT_TRUE(std::isfinite(direction.x) && std::isfinite(direction.y));
    }
}

// ---- timers ----

TEST_F(PaddlePowerUps, AFireballOverAnEnergyBallTakesTheFirstFreeSlot)
{
    powerUps->StartTimer(Type::MAGNET_PADDLE, 15.0f);
    powerUps->StartTimer(Type::ENERGY_BALL, 10.0f);
    PowerUpTimer* energy = powerUps->GetRunningTimer(Type::ENERGY_BALL);
    ASSERT_NE(energy, nullptr);
    EXPECT_FLOAT_EQ(energy->transform().localPosition().x, PowerUpController::TIMERS_SEPARATION_X);
    powerUps->StartTimer(Type::FIRE_BALL, 10.0f);
    EXPECT_EQ(powerUps->GetRunningTimer(Type::ENERGY_BALL), nullptr) << "stopped, not expired";
    // The fireball and the energy ball never run timers together. The pointers are compared
    // because the freed timer object itself is used again, in the same slot.
    EXPECT_EQ(powerUps->GetRunningTimer(Type::FIRE_BALL), energy) << "the slot it left";
    EXPECT_FLOAT_EQ(energy->transform().localPosition().x, PowerUpController::TIMERS_SEPARATION_X);
    EXPECT_EQ(powerUps->timers().size(), static_cast<std::size_t>(PowerUpController::TIMER_POOL_SIZE));
    powerUps->StartTimer(Type::LASER_PADDLE, 50.0f);
    powerUps->StartTimer(Type::ENERGY_BALL, 10.0f);
    // Magnet, laser and energy ball now run; a fireball timer still holding its slot would make a
    // fourth.
    EXPECT_EQ(powerUps->timers().size(), 3u) << "the fireball gave way again";
}

TEST_F(PaddlePowerUps, TheMiddleTimerRunningOutShiftsTheRightOne)
{
    powerUps->StartTimer(Type::MAGNET_PADDLE, 15.0f);
    powerUps->StartTimer(Type::FIRE_BALL, 0.5f);
    powerUps->StartTimer(Type::LASER_PADDLE, 50.0f);
    PowerUpTimer* laser = powerUps->GetRunningTimer(Type::LASER_PADDLE);
    EXPECT_FLOAT_EQ(laser->transform().localPosition().x, 2.0f * PowerUpController::TIMERS_SEPARATION_X);
    Frames(45); // the fireball's time is not used while no ball flies: expire it by its count
    // A count of 0 makes the timer expire on a following frame; the laser's timer then closes the
    // gap, and the magnet's stays at 0.
    powerUps->GetRunningTimer(Type::FIRE_BALL)->Reset(0.0f);
    Frames(2);
    EXPECT_EQ(powerUps->GetRunningTimer(Type::FIRE_BALL), nullptr);
    EXPECT_FLOAT_EQ(laser->transform().localPosition().x, PowerUpController::TIMERS_SEPARATION_X);
    EXPECT_FLOAT_EQ(powerUps->GetRunningTimer(Type::MAGNET_PADDLE)->transform().localPosition().x, 0.0f);
}

TEST_F(PaddlePowerUps, TheFireballTimerStandsStillWhileTheOnlyBallRests)
{
    ASSERT_TRUE(controller().SetSpawnedBallsMode(Ball::ModeType::Fireball));
    powerUps->StartTimer(Type::FIRE_BALL, 1.0f);
    PowerUpTimer* timer = powerUps->GetRunningTimer(Type::FIRE_BALL);
    // 90 frames are 1.5 s, longer than the timer's 1 s, so it would have run out if resting time
    // counted.
    Frames(90);
    EXPECT_EQ(timer->cutoff(), 0.0f);
    EXPECT_TRUE(timer->IsRunning());
    LaunchBall();
    // Half a second of flight uses about half of the 1 s, so the cutoff is near 0.5 and the bound
    // leaves slack.
    Frames(30);
    EXPECT_GT(timer->cutoff(), 0.3f);
    FramesUntil([&] { return !timer->IsRunning(); }, 90);
    EXPECT_FALSE(timer->IsRunning());
    EXPECT_FALSE(controller().HasFireball()) << "the balls went back to default";
}

TEST_F(PaddlePowerUps, TheMagnetFillFollowsTheCatchesAndEndsAtTheLast)
{
    paddle->AddPowerUp(PowerUps::Magnet);
    paddle->SetMagnetPaddleUsesLeft(15);
    powerUps->StartTimer(Type::MAGNET_PADDLE, 15.0f);
    PowerUpTimer* timer = powerUps->GetRunningTimer(Type::MAGNET_PADDLE);
    // The test passes in the falling counts itself; no ball is caught. The cutoff is 1 minus the
    // share left, so 14 of 15 gives about 0.067.
    for (int left = 14; left >= 1; --left) {
        powerUps->UpdateAmmoTimer(Type::MAGNET_PADDLE, left);
        if (left == 14) {
            EXPECT_FLOAT_EQ(timer->cutoff(), 1.0f - 14.0f / 15.0f);
        }
    }
    EXPECT_TRUE(paddle->HasPowerUp(PowerUps::Magnet));
    // Reaching 0 is what ends the power-up: the magnet leaves the paddle and the icon is hidden. A
    // later count finds no running timer.
    powerUps->UpdateAmmoTimer(Type::MAGNET_PADDLE, 0);
    EXPECT_FALSE(paddle->HasPowerUp(PowerUps::Magnet));
    EXPECT_FALSE(timer->gameObject().activeSelf());
    log.Clear();
    powerUps->UpdateAmmoTimer(Type::MAGNET_PADDLE, 3);
    EXPECT_EQ(log.Texts(), (std::vector<std::string>{"[UpdateAmmoTimer] timer not found! type:MAGNET_PADDLE ammo:3"}));
}

TEST_F(PaddlePowerUps, FreezingKeepsTheIconsAndStoppingHidesThemWithoutExpiry)
{
    paddle->AddPowerUp(PowerUps::Magnet);
    powerUps->StartTimer(Type::MAGNET_PADDLE, 15.0f);
    powerUps->StartTimer(Type::SHOW_INVISIBLE_BRICKS, 0.2f); // an always-running countdown
    PowerUpTimer* countdown = powerUps->GetRunningTimer(Type::SHOW_INVISIBLE_BRICKS);
    // Three of the countdown's 12 frames are used, so the 30 frames after freezing would finish it
    // if it still ran.
    Frames(3);
    powerUps->FreezeTimers();
    const float frozen = countdown->cutoff();
    Frames(30);
    EXPECT_EQ(countdown->cutoff(), frozen);
    EXPECT_TRUE(countdown->gameObject().activeSelf());
    // Starting the countdown logs a missing configuration, as the next test shows, so the log is
    // emptied to prove that stopping writes nothing.
    log.Clear();
    powerUps->StopTimers();
    for (PowerUpTimer* timer : powerUps->timers()) {
        EXPECT_FALSE(timer->gameObject().activeSelf());
    }
    EXPECT_TRUE(paddle->HasPowerUp(PowerUps::Magnet)) << "stopping is not expiry";
    EXPECT_TRUE(log.Lines().empty());
}

TEST_F(PaddlePowerUps, ATimerWithoutConfigurationStillRunsOutAndZeroIsUsedUpAtOnce)
{
    log.Clear();
    powerUps->StartTimer(Type::SHOW_INVISIBLE_BRICKS, 0.1f);
    EXPECT_EQ(log.Texts().front(), "[GetTimerConfiguration] Configuration not found for type SHOW_INVISIBLE_BRICKS");
    PowerUpTimer* timer = powerUps->GetRunningTimer(Type::SHOW_INVISIBLE_BRICKS);
    ASSERT_NE(timer, nullptr);
    Frames(12);
    EXPECT_FALSE(timer->IsRunning());
    paddle->AddPowerUp(PowerUps::Magnet);
    // No frame runs between this and the check: the expiry happens inside the call.
    powerUps->StartTimer(Type::MAGNET_PADDLE, 0.0f);
    EXPECT_FALSE(paddle->HasPowerUp(PowerUps::Magnet)) << "a count of 0 is used up at once";
}

// ---- beams ----

TEST_F(PaddlePowerUps, ABeamHitsOneBrickOnlyStillOrMovingAndLeavesAtTheTop)
{
    // Bricks that tell nobody they went, so the first one gone does not clear the level.
    ServiceSlot<BrickWorld>::Set(std::make_shared<BrickWorld>());
    // The two still bricks share a column, one from -0.25 to 0.25 and the other from 0.35 to 0.85,
    // so a beam that went on after its first hit would strike the second almost at once.
    Brick& low = StillBrick({0.0f, 0.0f, 0.0f});
    Brick& high = StillBrick({0.0f, 0.6f, 0.0f});
    Brick& moving = StillBrick({2.0f, 0.0f, 0.0f}, true);
    GameObject& beamTemplate = *powerUps->laserBeamTemplate.get();
    PoolManager::instance()->GetInstance(beamTemplate, {0.0f, -3.0f, 0.0f}, glm::quat(1, 0, 0, 0));
    PoolManager::instance()->GetInstance(beamTemplate, {2.0f, -3.0f, 0.0f}, glm::quat(1, 0, 0, 0));
    GameObject* free = PoolManager::instance()->GetInstance(beamTemplate, {-3.0f, -3.0f, 0.0f}, glm::quat(1, 0, 0, 0));
    // Handles: a destroyed brick is freed at the end of its frame.
    const Ref<Brick> lowRef = low.refAs<Brick>();
    const Ref<Brick> highRef = high.refAs<Brick>();
    const Ref<Brick> movingRef = moving.refAs<Brick>();
    // A brick counts as gone both while it waits to be freed and afterwards, when its handle is
    // empty. The plain references must not be used by then.
    const auto gone = [](const Ref<Brick>& brick) { return !brick || brick->IsBeingDestroyed(); };
    Frames(40);
    EXPECT_TRUE(gone(lowRef));
    EXPECT_FALSE(gone(highRef)) << "one brick a beam";
    EXPECT_TRUE(gone(movingRef));
    Frames(60);
    EXPECT_FALSE(free->activeSelf()) << "back in the pool past the top";
    EXPECT_TRUE(FlyingBeams().empty());
}

TEST_F(PaddlePowerUps, ABeamAfterTheGameIsOverHitsNothing)
{
    Brick& brick = StillBrick({0.0f, 0.0f, 0.0f});
    // The game ends before the beam is fired. The test above gives a beam 40 frames to hit a brick
    // from the same start, so 100 frames take it well past this one.
    GameManager::instance()->SetGameOver(GameManager::GameOver::LevelFailed);
    PoolManager::instance()->GetInstance(*powerUps->laserBeamTemplate.get(), {0.0f, -3.0f, 0.0f}, glm::quat(1, 0, 0, 0));
    Frames(100);
    EXPECT_FALSE(brick.IsBeingDestroyed());
    EXPECT_TRUE(FlyingBeams().empty());
}

} // namespace
} // namespace kelvane::test
