/*
 * Plays contacts of balls with the paddle, with resting balls, with teleporters and with the end
 * of a level in a running play field. Most tests start from Resting, which waits until the first
 * ball aims, and then either Launch it or add a second ball with MovingBall. Frames are then run
 * until the contact has happened, and the ball, the paddle and the controller are asked for the
 * result. The controller's speed is shared by all these steps, so tests set it or launch a ball
 * before they depend on it.
 */
#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include "PlayField.h"
#include "core/Coin.h"
#include "core/Teleporter.h"
#include "platform/render/ParticleSystem.h"
#include "platform/objects/TemplateLibrary.h"
#include "platform/physics/Rigidbody.h"

namespace kelvane::test {
namespace {

using Phase = PaddleMotion::TouchPhase;

class BallContact : public PlayField {
protected:
    // The resting ball of the level start, aiming.
    Ball& Resting()
    {
        // The ball has to exist before its aiming can be awaited, hence the frames first;
        // FirstBall is dereferenced without a check.
        Frames(2);
        WaitForAim();
        return *FirstBall();
    }
    void Launch()
    {
        // The touch stays at the paddle's own x, so the launch doesn't ask the paddle to move.
        // Began, Ended and the lifted finger each get a frame of their own, because input is read
        // once per frame.
        Touch(Phase::Began, paddle->GetPosition().x);
        Frames(1);
        Touch(Phase::Ended, paddle->GetPosition().x);
        Frames(1);
        Lift();
        Frames(1);
    }
    // A moving clone of `source` placed at `at` with `velocity`.
    Ball& MovingBall(glm::vec3 at, glm::vec3 velocity)
    {
        // The clone comes from the pool of the controller's ball template. Start_MovingBall also
        // enters it in the controller's list of active balls, so a test must not add it again.
        GameObject* object = PoolManager::instance()->GetInstance(*controller().ballTemplate.get(), at, glm::quat(1, 0, 0, 0));
        Ball& ball = *object->GetComponent<Ball>();
        ball.Start_MovingBall(velocity, glm::vec3(0.0f));
        ball.UpdateLastNormalActivityTime();
        return ball;
    }
};

TEST_F(BallContact, PaddleBounceDependsOnWhereTheBallMeetsIt)
{
    Ball& resting = Resting();
    // Launching gives the controller its running speed, which the second ball is then given.
    Launch();
    ASSERT_TRUE(resting.isActive());
    const float speed = controller().speed();
    Ball& ball = MovingBall({0.5f, PADDLE_Y + 1.5f, 0.0f}, {0.0f, -speed, 0.0f});
    int frames = 0;
    // The bounce shows as a vertical velocity that is no longer negative; the limit of 60 frames
    // ends the wait if the ball misses.
    while (ball.GetRigidBody()->velocity().y < 0.0f && frames++ < 60) {
        Frames(1);
    }
    const glm::vec3 v = ball.GetRigidBody()->velocity();
    const glm::vec3 d = ball.GetRigidBody()->position() - paddle->GetPosition();
    EXPECT_GT(v.x, 0.0f);
    // The bounce direction is (d.x, 3 * d.y): a ball 0.5 to the right and 0.5 above the paddle's
    // centre leaves with x / y = 0.5 / 1.5. The tolerance allows for d being read a little after
    // the contact itself.
    EXPECT_NEAR(v.x / v.y, d.x / (3.0f * d.y), 0.05f);
    EXPECT_EQ(paddle->ballHits(), 1);
}

TEST_F(BallContact, MagnetPaddleCatchesABallTouchingARestingOne)
{
    Ball& resting = Resting();
    paddle->AddPowerUp(Paddle::PowerUps::Magnet);
    // A single use is enough to see that the catch spends it: the count must be 0 afterwards.
    paddle->SetMagnetPaddleUsesLeft(1);
    const glm::vec3 at = resting.GetRigidBody()->position();
    // Speed as if a ball had been launched before.
    controller().SetSpeed(9.0f);
    // The ball starts one unit above the resting one and falls at 9 units a second, so 20 frames,
    // a third of a second, are ample for the contact.
    Ball& moving = MovingBall(at + glm::vec3(0.0f, 1.0f, 0.0f), {0.0f, -9.0f, 0.0f});
    controller().AddClonedActiveBall(&moving); // already there: logged and refused
    EXPECT_EQ(log.Texts().back(), "[BallController.AddClonedBall] Ball already in list");
    Frames(20);
    EXPECT_FALSE(moving.isActive());
    EXPECT_TRUE(paddle->IsBallAttached(&moving));
    EXPECT_EQ(paddle->magnetPaddleUsesLeft(), 0);
    // The caught ball was the only active one. Its removal from the list must not count as a loss,
    // which would set the speed to 0.
    EXPECT_EQ(controller().GetActiveBalls(), 0);
    EXPECT_NEAR(controller().speed(), 9.0f, 0.05f) << "a catch keeps the speed";
    EXPECT_NEAR(moving.GetRigidBody()->position().y, resting.GetRigidBody()->position().y, 1e-3f);
}

TEST_F(BallContact, TouchingARestingBallWithoutMagnetDoesNothing)
{
    Ball& resting = Resting();
    controller().SetSpeed(9.0f);
    // The same approach as in the magnet test, but without the power-up, so a difference in the
    // outcome comes from the magnet alone.
    Ball& moving = MovingBall(resting.GetRigidBody()->position() + glm::vec3(0.0f, 1.0f, 0.0f), {0.0f, -9.0f, 0.0f});
    Frames(20);
    EXPECT_TRUE(moving.isActive());
    EXPECT_FALSE(paddle->IsBallAttached(&moving));
    EXPECT_TRUE(paddle->IsBallAttached(&resting));
}

TEST_F(BallContact, MagnetRelaunchKeepsTheSpeedAFreshBallResetsIt)
{
    Ball& ball = Resting();
    Launch();
    Touch(Phase::Began, paddle->GetPosition().x);
    Frames(1);
    // Ten seconds of following the ball let the speed grow clearly above its start value. At the
    // slowest difficulty, about 7.9 units in 100 s, that is still 0.79, more than the 0.5 asked
    // for below.
    for (int i = 0; i < 60 * 10; ++i) {
        Touch(Phase::Moved, ball.GetRigidBody()->position().x);
        Frames(1);
    }
    const float reached = controller().speed();
    ASSERT_GT(reached, controller().startSpeed() + 0.5f);
    paddle->AddPowerUp(Paddle::PowerUps::Magnet);
    // The paddle keeps following until the magnet makes the ball inactive, for at most ten
    // seconds.
    for (int i = 0; i < 600 && ball.isActive(); ++i) {
        Touch(Phase::Moved, ball.GetRigidBody()->position().x);
        Frames(1);
    }
    ASSERT_FALSE(ball.isActive()) << "caught by the magnet";
    paddle->RemovePowerUp(Paddle::PowerUps::Magnet);
    // Read while the ball rests, so the comparison after the relaunch shows whether the launch
    // itself changed the speed.
    const float caught = controller().speed();
    WaitForAim();
    Launch();
    EXPECT_TRUE(ball.isActive());
    EXPECT_NEAR(controller().speed(), caught, 0.01f);

    // Putting the only ball below the lower edge counts as a loss, unlike the catch before: the
    // speed drops to 0 and the next ball starts afresh.
    ball.GetRigidBody()->SetPosition({0.0f, Y_MIN - 1.0f, 0.0f}); // lost
    Frames(3);
    ASSERT_EQ(controller().speed(), 0.0f);
    WaitForAim();
    Launch();
    EXPECT_EQ(controller().speed(), controller().startSpeed());
}

TEST_F(BallContact, ScalingARestingBallReseatsItAtOnce)
{
    Ball& ball = Resting();
    ball.SetScale(glm::vec3(2.0f), true);
    const float top = paddle->GetPosition().y + paddle->GetHeight() / 2.0f;
    // A resting ball's centre lies one radius plus the spacer above the paddle's top. A doubled
    // radius must therefore lift the ball in the same call, with no frame run in between.
    EXPECT_NEAR(ball.GetRigidBody()->position().y - top, ball.GetRadius() + paddle->ballAndPaddleSpacer, 1e-4f);
    EXPECT_NEAR(ball.GetRadius(), 2.0f * PlayTemplates::BALL_RADIUS, 1e-5f);
    ball.SetScale(glm::vec3(1.0f), false);
    EXPECT_NEAR(ball.GetRadius(), 2.0f * PlayTemplates::BALL_RADIUS, 1e-5f) << "the collider follows at the next step";
    Frames(1);
    EXPECT_NEAR(ball.GetRadius(), PlayTemplates::BALL_RADIUS, 1e-5f);
}

TEST_F(BallContact, TurnBallsToCoinsOnlyAfterGameOver)
{
    Resting();
    controller().TurnBallsToCoins();
    EXPECT_EQ(log.Texts().back(), "[TurnBallsToCoins] cannot be called before game is over");
    // The refused call must leave the resting ball in play.
    EXPECT_EQ(controller().GetSpawnedBalls(), 1);
}

// At a clear every ball in play, moving or on the paddle, bursts into 5 to 10 coins where it was.
TEST_F(BallContact, AtAClearTheBallsBurstIntoCoins)
{
    Ball& resting = Resting();
    // The coin template and its pools are made before the clear, because the coins are spawned
    // inside SetGameOver: the counts below are read without another frame.
    Coin::Register(run->templates());
    Coin::CreatePools(run->templates());
    const float speed = controller().speed();
    Ball& moving = MovingBall({2.0f, 0.0f, 0.0f}, {0.0f, speed, 0.0f});
    Frames(1);
    ASSERT_EQ(controller().GetSpawnedBalls(), 2);
    // Taken before the clear, which deactivates the ball.
    const glm::vec3 where = moving.GetRigidBody()->position();
    GameManager& manager = *GameManager::instance();
    manager.SetGameOver(GameManager::GameOver::LevelCleared);
    EXPECT_EQ(controller().GetSpawnedBalls(), 0);
    EXPECT_FALSE(resting.gameObject().activeSelf());
    EXPECT_FALSE(moving.gameObject().activeSelf());
    // Two balls are in play, so the total lies between twice the smallest and twice the largest
    // burst.
    EXPECT_GE(manager.CoinsSpawned(), 2 * Coin::BURST_BALL_MIN);
    EXPECT_LE(manager.CoinsSpawned(), 2 * Coin::BURST_BALL_MAX);
    bool burstWhereItWas = false;
    for (Coin* coin : run->activeScene().FindObjectsOfType<Coin>()) {
        const ParticleSystem& particles = *coin->gameObject().GetComponent<ParticleSystem>();
        // Only a coin with live particles near the moving ball's last place counts; coins of the
        // ball on the paddle don't answer the question.
        if (particles.particleCount() > 0 && glm::length(coin->transform().position() - where) < 0.5f) {
            burstWhereItWas = true;
        }
    }
    EXPECT_TRUE(burstWhereItWas);
    EXPECT_TRUE(Coin::HasCoinsInFlight()) << "the clear's wait sees them";
}

// A pair of linked teleporters: a ball flying into one comes out of the other, once, and flies on.
TEST_F(BallContact, ABallEnteringATeleporterComesOutOfItsPairAndIsNotSentBack)
{
    Resting();
    Launch();
    run->tagsAndLayers().AddTag(Teleporter::TAG);
    Teleporter::Register(run->templates());
    const auto place = [this](glm::vec3 at, glm::vec2 offset) -> Teleporter& {
        GameObject& copy = Instantiate(*run->templates().Get(Teleporter::TEMPLATE), at, glm::quat(1, 0, 0, 0));
        Teleporter& teleporter = *copy.GetComponent<Teleporter>();
        teleporter.SetDestinationOffset(offset);
        return teleporter;
    };
    // The offsets link the two ends: (-3, 1) + (6, 2) = (3, 3), and (3, 3) + (-6, -2) leads back.
    // Without a guard the arriving ball would set off the exit and return at once.
    Teleporter& entry = place({-3.0f, 1.0f, 0.0f}, {6.0f, 2.0f});
    Teleporter& exit = place({3.0f, 3.0f, 0.0f}, {-6.0f, -2.0f});
    Frames(1);
    const float speed = controller().speed();
    Ball& ball = MovingBall({-3.0f, -1.0f, 0.0f}, {0.0f, speed, 0.0f});
    // Entry and exit lie at x = -3 and 3, so crossing x = 1 can only come from the jump; the ball
    // itself flies straight up.
    for (int frames = 0; frames < 60 && ball.GetRigidBody()->position().x < 1.0f; ++frames) {
        Frames(1);
    }
    ASSERT_GT(ball.GetRigidBody()->position().x, 0.0f) << "moved to the other end";
    EXPECT_NEAR(ball.GetRigidBody()->position().x, 3.0f, 1e-3f);
    EXPECT_TRUE(entry.IsAnimating());
    // Through the exit's trigger and on, upwards, never back to the entry.
    for (int i = 0; i < 12; ++i) {
        Frames(1);
        ASSERT_GT(ball.GetRigidBody()->position().x, 2.0f) << "sent back after " << i + 1 << " frames";
    }
    EXPECT_GT(ball.GetRigidBody()->position().y, 3.0f + 0.5f);
    EXPECT_GT(ball.GetRigidBody()->velocity().y, 0.0f);
    EXPECT_FALSE(exit.IsAnimating()) << "the exit let the arriving ball through";
    // The exit skips one trigger for the arriving ball; that mark has to be used up, or the next
    // ball to enter there would be ignored.
    EXPECT_FALSE(exit.ignoresNextTrigger()) << "and is ready for the next one";
}

} // namespace
} // namespace kelvane::test
