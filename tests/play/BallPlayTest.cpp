/*
 * Plays whole stretches of a level, from the first ball resting on the paddle to long rallies and
 * a continue after defeat. The first group works the paddle through touches or a replaced input
 * and inspects the aim line, the lightning rays and the shared trail material. The second group
 * adds a bot component, which plays by itself while the test only runs frames and watches. Loops
 * that wait for an event have a frame limit, so a missing event ends in a failed check and not in
 * an endless run.
 */
#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include "PlayField.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/LineRenderer.h"
#include "platform/render/MeshRenderer.h"
#include "play/TrailMesh.h"
#include "platform/render/ParticleSystem.h"
#include "foundation/ParticleSystemPool.h"
#include "play/Bot.h"
#include "progress/SettingsManager.h"

namespace kelvane::test {
namespace {

using Phase = PaddleMotion::TouchPhase;

class BallPlay : public PlayField {};

TEST_F(BallPlay, NewBallRestsOnThePaddleAimsAndLeavesWhenTheFingerLifts)
{
    Frames(2);
    Ball* ball = FirstBall();
    ASSERT_NE(ball, nullptr);
    EXPECT_TRUE(paddle->IsBallAttached(ball));
    EXPECT_TRUE(ball->IsSpawning());
    WaitForAim();
    ASSERT_TRUE(ball->isAiming());
    EXPECT_FALSE(ball->isActive());
    // The aim line's texture keeps its shape: one repeat is the end width times the texture's aspect.
    const Aimer& aimer = *ball->aimer;
    const LineRenderer& line = *aimer.gameObject().GetComponent<LineRenderer>();
    // The repeat length is derived from the width, so a wider line needs a longer repeat: at width
    // 0.2, a texture four times as wide as high repeats every 0.8 units.
    EXPECT_FLOAT_EQ(line.textureTileLength, line.endWidth * aimer.textureAspectRatio.x / aimer.textureAspectRatio.y);
    Touch(Phase::Began, 0.0f);
    Frames(1);
    // The ball leaves when the touch ends, not when it begins, so a player can aim with the finger
    // down.
    Touch(Phase::Ended, 0.0f);
    Frames(1);
    Lift();
    Frames(2);
    EXPECT_TRUE(ball->isActive());
    EXPECT_FALSE(paddle->HasAttachedBalls());
    // The tolerance leaves room for the growth of the speed in the frames since the launch.
    EXPECT_NEAR(glm::length(ball->GetRigidBody()->velocity()), controller().startSpeed(), 0.05f);
    EXPECT_GT(ball->GetRigidBody()->velocity().y, 0.0f);
}

TEST_F(BallPlay, LightningRaysReachTheRestingBallsAndStopWhenTheyLeave)
{
    Frames(2);
    Ball* ball = FirstBall();
    ASSERT_NE(ball, nullptr);
    ParticleSystem& left = *paddle->leftLightningRays.particles;
    ParticleSystem& right = *paddle->rightLightningRays.particles;
    ParticleSystem& centre = *paddle->centerLightningRays.particles;
    EXPECT_TRUE(left.isPlaying() && right.isPlaying());
    EXPECT_FALSE(centre.isPlaying()) << "one ball: no ray between balls";
    // Over a particle's life the side rays travel from their emitter to the ball's x.
    const float lifetime = left.startLifetime.max;
    const float ballX = ball->GetRigidBody()->position().x;
    EXPECT_NEAR(left.transform().position().x + left.velocityOverLifetime.x * lifetime, ballX, 1e-4f);
    EXPECT_NEAR(right.transform().position().x + right.velocityOverLifetime.x * lifetime, ballX, 1e-4f);

    GameManager::instance()->CloneBall(ball, 1);
    // The rays take in the cloned ball during the next frame's update.
    Frames(1);
    ASSERT_EQ(paddle->attachedBalls().size(), 2u);
    EXPECT_TRUE(centre.isPlaying());
    // The centre ray covers at least 0.2 units, even when two balls lie closer together than that;
    // 1e-4 allows for rounding.
    EXPECT_GE(centre.velocityOverLifetime.x * centre.startLifetime.max, 0.2f - 1e-4f);

    WaitForAim();
    // One touch sends off both resting balls, after which none of the three rays has a target.
    Touch(Phase::Began, 0.0f);
    Frames(1);
    Touch(Phase::Ended, 0.0f);
    Frames(1);
    Lift();
    Frames(2);
    ASSERT_FALSE(paddle->HasAttachedBalls());
    EXPECT_FALSE(left.isPlaying() || right.isPlaying() || centre.isPlaying());
}

TEST_F(BallPlay, TheTexturePreloadDrawsTheBallTrailsMaterial)
{
    const Material* trail = BallLinks::LayoutTemplates().BallTrailMaterial();
    ASSERT_NE(trail, nullptr);
    const Ball& prototype = *controller().ballTemplate->GetComponent<Ball>();
    const GameObject& ribbon = prototype.ballModes[0].trail.ribbon->gameObject();
    // Addresses are compared, not contents: the preload has to draw the very material object the
    // ribbon uses, since an equal copy would not show that they share it.
    EXPECT_EQ(trail, &ribbon.GetComponent<MeshRenderer>()->material());
    EXPECT_TRUE(trail->additive);
    EXPECT_NE(run->templates().Get(PlayTemplates::TEXTURE_LOADER)->GetComponent<MeshRenderer>(), nullptr);
}

// A desktop with a gamepad whose stick is held fully right.
class HeldStick : public PaddleInput {
public:
    bool GamepadConnected() const override { return true; }
    float HorizontalAxis() const override { return 1.0f; }
};

TEST_F(BallPlay, TheGamepadSensitivityScalesTheStick)
{
    Frames(2);
    // Replaces the input of this run, so the paddle reads the held stick from the next frame on.
    PaddleInput::Set(*run, std::make_shared<HeldStick>());
    auto travel = [this](int level) {
        SettingsManager::instance()->SetGamepadSensitivityLevel(level);
        paddle->CheckPositionBoundaries();
        // One frame passes before measuring, so the new level is in force; the distance is then
        // taken over exactly one frame.
        Frames(1);
        const float from = paddle->GetPosition().x;
        Frames(1);
        return paddle->GetPosition().x - from;
    };
    const float slow = travel(0);   // sensitivity 0.5
    const float fast = travel(10);  // sensitivity 1.5
    // Travel per frame is sensitivity times keyboardSpeed, so the fast setting covers three times
    // the distance of the slow one. The paddle must stay clear of the wall in these few frames, or
    // its travel would be cut short.
    EXPECT_NEAR(slow, 0.5f * paddle->keyboardSpeed, 1e-4f);
    EXPECT_NEAR(fast, 1.5f * paddle->keyboardSpeed, 1e-4f);
}

} // namespace
} // namespace kelvane::test

namespace kelvane::test {
namespace {

class BotPlay : public PlayField {
protected:
    void AddBot(BotInput::Style style)
    {
        GameObject& object = Make("Bot");
        // The style is set before another frame runs, so the bot's first update already uses it.
        object.AddComponent<Bot>().style = style;
    }
};

TEST_F(BotPlay, FollowKeepsTheBallInPlay)
{
    AddBot(BotInput::Style::Follow);
    int hits = 0;
    // Two minutes of play, longer than the 100 s that the slowest difficulty needs to reach full
    // speed.
    for (int second = 0; second < 120; ++second) {
        Frames(60);
        hits = paddle->ballHits();
    }
    EXPECT_FALSE(GameManager::instance()->IsGameOver());
    EXPECT_EQ(GameManager::instance()->lives(), 1) << "no ball lost";
    EXPECT_GT(hits, 20);
    EXPECT_TRUE(controller().isHighSpeed());
}

TEST_F(BotPlay, TheBallsHitEffectsPlayFromTheirParticlePoolsAndComeBack)
{
    AddBot(BotInput::Style::Follow);
    Frames(2);
    const Ball& prototype = *controller().ballTemplate->GetComponent<Ball>();
    PoolManager& pools = *PoolManager::instance();
    // The pools are looked up by the template the ball prototype refers to. The cast gives null if
    // the pool is of another kind, which the assertions below catch.
    const auto* wallHits = dynamic_cast<const ParticleSystemPool*>(pools.GetPool(*prototype.hitWallParticlesTemplate));
    const auto* paddleHits =
        dynamic_cast<const ParticleSystemPool*>(pools.GetPool(*prototype.highSpeedHitPaddleParticlesTemplate));
    ASSERT_NE(wallHits, nullptr) << "made at level start as a particle pool";
    ASSERT_NE(paddleHits, nullptr);
    std::size_t wallEffectsSeen = 0;
    std::size_t paddleEffectsSeen = 0;
    for (int frame = 0; frame < 60 * 120; ++frame) {
        Frames(1);
        // An effect returns to its pool when it ends, so a count taken only at the end could miss
        // it. The highest value over all frames shows that effects were out at some time.
        wallEffectsSeen = std::max(wallEffectsSeen, wallHits->pendingCount());
        paddleEffectsSeen = std::max(paddleEffectsSeen, paddleHits->pendingCount());
    }
    EXPECT_GT(wallEffectsSeen, 0u);
    EXPECT_GT(paddleEffectsSeen, 0u) << "the bot's long rally reaches full speed";
    // Still the starting size after two minutes: the effects were returned and used again, and the
    // pool never had to grow.
    EXPECT_EQ(wallHits->allocatedCount(), static_cast<std::size_t>(Ball::HIT_WALL_PARTICLES_POOL_SIZE));
    EXPECT_EQ(paddleHits->allocatedCount(), static_cast<std::size_t>(Ball::HIGH_SPEED_HIT_PADDLE_PARTICLES_POOL_SIZE));
}

TEST_F(BotPlay, IdleLaunchesAndLosesBothBalls)
{
    AddBot(BotInput::Style::Idle);
    for (int i = 0; i < 60 * 120 && !GameManager::instance()->IsGameOver(); ++i) {
        Frames(1);
        // The paddle stays exactly at 0, so the balls are lost without any help or hindrance from
        // its movement.
        ASSERT_EQ(paddle->GetPosition().x, 0.0f);
    }
    // Also fails if the loop ran into its two-minute limit with the game still on.
    EXPECT_TRUE(GameManager::instance()->IsLevelFailed());
}

TEST_F(BotPlay, AfterAContinueTheNewBallLeavesThePaddle)
{
    AddBot(BotInput::Style::Idle); // launches every ball it is given, then lets it fall
    GameManager& game = *GameManager::instance();
    for (int i = 0; i < 60 * 120 && !game.IsGameOver(); ++i) {
        Frames(1);
    }
    ASSERT_TRUE(game.IsLevelFailed());
    game.ResurrectGame();
    EXPECT_FALSE(game.IsGameOver());
    bool launched = false;
    for (int i = 0; i < 60 * 10 && !launched; ++i) {
        Frames(1);
        // There may be no ball yet in the first frames after the continue, hence the null check
        // before isActive.
        launched = FirstBall() && FirstBall()->isActive();
    }
    EXPECT_TRUE(launched) << "the new ball never leaves the paddle";
}

} // namespace
} // namespace kelvane::test
