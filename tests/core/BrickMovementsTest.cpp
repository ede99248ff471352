/*
 * Steps bricks and teleporters through simulated physics frames and checks where things end up.
 * Bricks are handed to the BrickMovementsController with a movement record, stay still until
 * Execute, and are then shifted in fixed steps by the movement that belongs to the record.
 * Expected positions therefore come from counting frames. The teleporter tests build on the same
 * fixture but call Teleport directly with a fake ball, so they need no collision.
 */
#include <algorithm>
#include <cmath>
#include <memory>

#include <gtest/gtest.h>

#include "core/Brick.h"
#include "core/BrickMovementGeneric.h"
#include "core/BrickMovementInfiniteHorizontal.h"
#include "core/BrickMovementsController.h"
#include "core/Teleporter.h"
#include "platform/objects/TemplateLibrary.h"
#include "support/PhysicsFixture.h"

namespace kelvane {
namespace {

constexpr glm::vec3 UNIT{1.0f, 0.5f, 0.5f}; // a brick at scale 1, world units

LevelData::Movement Generic(float x, float y, float speed, float sleep = 0.0f, float delay = 0.0f)
{
    LevelData::Movement m;
    m.x = x;
    m.y = y;
    m.speed = speed;
    m.sleep = sleep;
    m.delay = delay;
    return m;
}

LevelData::Movement Infinite(float speed)
{
    // The sign of the speed gives the direction, as this kind has no target to head for.
    LevelData::Movement m;
    m.type = LevelData::Movement::Type::InfiniteHorizontal;
    m.speed = speed;
    return m;
}

class BrickMovementsTest : public test::PhysicsFixture {
protected:
    // Without gravity, whatever moves in these tests was moved by the code under test.
    BrickMovementsTest() { physics().SetGravity(glm::vec3(0.0f)); }

    // A moving brick: kinematic body, box collider, the brick component.
    Brick& MovingBrick(const glm::vec3& at)
    {
        GameObject& object = Make("Brick");
        object.transform().SetPosition(at);
        // A brick without a body is refused by its movement, so each brick that is to move needs
        // one.
        object.AddComponent<Rigidbody>().SetBodyType(Rigidbody::BodyType::Kinematic);
        object.AddComponent<BoxCollider>().size = UNIT;
        return object.AddComponent<Brick>();
    }

    BrickMovementsController& Controller() { return *BrickMovementsController::instance(); }
    static float X(const Brick& brick) { return brick.transform().position().x; }
};

// At 60 Hz the step factor is (1/60)^2 / 0.0333333, so a trip of two brick widths at speed 1 is 239 steps.
TEST_F(BrickMovementsTest, GenericTripTakesWholeStepsAndComesBackExactly)
{
    const LevelData::Movement record = Generic(2.0f, 0.0f, 1.0f);
    Brick& brick = MovingBrick({0.0f, 0.0f, 0.0f});
    Controller().AddMovement(record, brick, UNIT);
    const auto* movement = dynamic_cast<const BrickMovementGeneric*>(Controller().movements().front().get());
    ASSERT_NE(movement, nullptr);
    // The step factor is a touch over 1/120, so 2 divided by it comes to 239.9998, which is cut to
    // 239 and not rounded to 240.
    EXPECT_EQ(movement->fixedFramesToReachTarget(), 239);

    Frames(5);
    EXPECT_FLOAT_EQ(X(brick), 0.0f) << "frozen until Execute";
    Controller().Execute();
    Frames(239);
    EXPECT_NEAR(X(brick), 2.0f, 1e-4f);
    // The distance is spread over the whole steps, so the brick meets its target on step 239
    // itself, where the movement also turns round.
    EXPECT_TRUE(movement->isInverted());
    Frames(239);
    EXPECT_NEAR(X(brick), 0.0f, 1e-4f);
    EXPECT_FALSE(movement->isInverted());
}

TEST_F(BrickMovementsTest, SleepAndDelayAreFractionsOfATrip)
{
    struct Case {
        float sleep, delay;
        int sleepFrames, delayFrames;
    };
    for (const Case c : {Case{0.5f, 0.0f, 119, 0}, Case{0.0f, 1.0f, 0, 239}, Case{0.2f, 0.5f, 47, 119}}) {
        // The fractions are taken of 239 steps and cut to whole ones: 0.5 gives 119 from 119.5,
        // and 0.2 gives 47 from 47.8.
        const BrickMovementGeneric movement(Generic(2.0f, 0.0f, 1.0f, c.sleep, c.delay), UNIT, 1.0f / 60.0f);
        EXPECT_EQ(movement.fixedFramesToSleep(), c.sleepFrames) << c.sleep;
        EXPECT_EQ(movement.fixedFramesToDelay(), c.delayFrames) << c.delay;
    }

    // delay 1: a whole trip late; sleep 0.5: the pause at the end lasts sleep frames - 1 idle steps.
    const LevelData::Movement record = Generic(2.0f, 0.0f, 1.0f, 0.5f, 1.0f);
    Brick& brick = MovingBrick({0.0f, 0.0f, 0.0f});
    Controller().AddMovement(record, brick, UNIT);
    Controller().Execute();
    Frames(239);
    EXPECT_FLOAT_EQ(X(brick), 0.0f);
    Frames(239);
    EXPECT_NEAR(X(brick), 2.0f, 1e-4f);
    Frames(118);
    EXPECT_NEAR(X(brick), 2.0f, 1e-4f) << "still asleep at the far end";
    // A step is 2 / 239, about 0.0084 units, so even one step back clears the margin of 0.001.
    Frames(2);
    EXPECT_LT(X(brick), 2.0f - 1e-3f) << "on its way back";
}

TEST_F(BrickMovementsTest, OneRecordMovesAsOneGroupEqualRecordsApart)
{
    const LevelData::Movement shared = Generic(0.0f, 2.0f, 1.0f);
    // Same values in another object: groups are told apart by the record itself and not by its
    // contents, so this one gets a movement of its own.
    const LevelData::Movement equal = shared;
    Brick& a = MovingBrick({-3.0f, 0.0f, 0.0f});
    Brick& b = MovingBrick({3.0f, 0.0f, 0.0f});
    Brick& c = MovingBrick({0.0f, 0.0f, 0.0f});
    Controller().AddMovement(shared, a, UNIT);
    Controller().AddMovement(shared, b, UNIT);
    Controller().AddMovement(equal, c, UNIT);
    ASSERT_EQ(Controller().movements().size(), 2u);
    EXPECT_EQ(Controller().movements()[0]->BrickCount(), 2);
    EXPECT_EQ(Controller().movements()[1]->BrickCount(), 1);

    // This call and the one for the brick without a body are both refused with a message and leave
    // the group at two bricks.
    Controller().AddMovement(shared, a, UNIT);
    EXPECT_TRUE(log.Contains("[BrickMovement.AddBrick] Trying to add brick that was already added"));
    GameObject& still = Make("Still");
    Brick& noBody = still.AddComponent<Brick>();
    Controller().AddMovement(shared, noBody, UNIT);
    EXPECT_TRUE(log.Contains("[BrickMovement.AddBrick] Unable to add brick because it has no rigidbody"));
    EXPECT_EQ(Controller().movements()[0]->BrickCount(), 2);

    Controller().Execute();
    Frames(60);
    const float ya = a.transform().position().y;
    EXPECT_GT(ya, 0.1f);
    EXPECT_FLOAT_EQ(b.transform().position().y, ya);
    // A brick removed from its group stops; a destroyed one is skipped.
    Controller().RemoveBrick(&b);
    Destroy(c.gameObject());
    Frames(30);
    EXPECT_GT(a.transform().position().y, ya);
    EXPECT_FLOAT_EQ(b.transform().position().y, ya);
}

TEST_F(BrickMovementsTest, InfiniteHorizontalWrapsKeepingItsDirection)
{
    // Default screen: x from -4.5 to 4.5.
    Brick& right = MovingBrick({4.9f, 0.0f, 0.0f});
    // From 4.9 and -4.9 the centres have 0.1 to go until they are half a brick, 0.5, past the
    // edge. The 20 steps carry them over that point and leave them still near the far edge.
    Brick& left = MovingBrick({-4.9f, 2.0f, 0.0f});
    const LevelData::Movement toRight = Infinite(1.5f);
    const LevelData::Movement toLeft = Infinite(-1.5f);
    Controller().AddMovement(toRight, right, UNIT);
    Controller().AddMovement(toLeft, left, UNIT);
    Controller().Execute();
    Frames(20);
    // Half a brick past the edge it comes back just beyond the other edge, then moves on the same way.
    EXPECT_LT(X(right), -4.5f);
    EXPECT_GT(X(left), 4.5f);
    // From there on, step by step the same way, the body with it: no jump back over the edge.
    const auto* movement =
        dynamic_cast<const BrickMovementInfiniteHorizontal*>(Controller().movements().front().get());
    ASSERT_NE(movement, nullptr);
    // The first movement is the one to the right, so its step is positive. The other brick has the
    // opposite speed, which is why its difference is taken the other way round.
    const float step = movement->speedPerFixedFrame();
    for (int frame = 0; frame < 10; ++frame) {
        const float r = X(right);
        const float l = X(left);
        Frames(1);
        EXPECT_NEAR(X(right) - r, step, 1e-4f) << "frame " << frame;
        EXPECT_NEAR(l - X(left), step, 1e-4f) << "frame " << frame;
        // Transform and physics body must agree, or collisions would happen away from where the
        // brick is seen.
        EXPECT_NEAR(right.GetRigidbody()->position().x, X(right), 1e-5f) << "frame " << frame;
    }
}

TEST_F(BrickMovementsTest, ATripOfNoStepsNeverMoves)
{
    // No distance, no speed, a negative speed towards a target, and an endless movement without
    // speed: none of them yields a usable number of steps.
    for (const LevelData::Movement& record :
         {Generic(0.0f, 0.0f, 1.0f), Generic(2.0f, 0.0f, 0.0f), Generic(2.0f, 0.0f, -1.0f), Infinite(0.0f)}) {
        // The count below must see only the message of this round.
        log.Clear();
        Brick& brick = MovingBrick({0.0f, 0.0f, 0.0f});
        BrickMovementsController& controller = Controller();
        controller.AddMovement(record, brick, UNIT);
        const std::vector<std::string> texts = log.Texts();
        EXPECT_EQ(std::count(texts.begin(), texts.end(), "[BrickMovement] Unable to calculate m_fixedFramesToReachTarget"), 1);
        controller.Execute();
        Frames(30);
        // Each record is a separate object and so adds a movement, which makes the last one in the
        // list the one of this round.
        EXPECT_FALSE(controller.movements().back()->canMove());
        EXPECT_EQ(brick.transform().position(), glm::vec3(0.0f));
        Destroy(brick.gameObject());
    }
}

// A ball as a teleporter sees it.
struct FakeTraveller : Teleporter::Traveller {
    float Radius() const override { return 0.15f; }
    float Scale() const override { return 1.0f; }
    bool IsStuck() const override { return stuck; }
    // The orders are only noted down, so a test can read where the ball was sent and how far it
    // was told to turn.
    void MoveTo(const glm::vec3& p) override { position = p; }
    void ChangeDirection(float maxChange) override { turn = maxChange; }
    bool stuck = false;
    glm::vec3 position{0.0f};
    float turn = 0.0f;
};

class TeleporterTest : public BrickMovementsTest {
protected:
    // Place copies the registered template, so registration has to come before the first call of
    // it.
    TeleporterTest() { Teleporter::Register(run->templates()); }

    Teleporter& Place(const glm::vec3& at, const glm::vec2& offset)
    {
        GameObject& copy = Instantiate(*run->templates().Get(Teleporter::TEMPLATE), at, glm::quat(1, 0, 0, 0));
        Teleporter& teleporter = *copy.GetComponent<Teleporter>();
        teleporter.SetDestinationOffset(offset);
        return teleporter;
    }
};

TEST_F(TeleporterTest, TheArrivingBallIsNotSentBack)
{
    // -3 + 6 is exactly where b stands, and b points back to a. Without the mark that a sets on b,
    // the ball would be sent to and fro.
    Teleporter& a = Place({-3.0f, 0.0f, 0.0f}, {6.0f, 0.0f});
    Teleporter& b = Place({3.0f, 0.0f, 0.0f}, {-6.0f, 0.0f});
    Frames(1);
    FakeTraveller ball;
    EXPECT_TRUE(a.Teleport(ball));
    EXPECT_EQ(ball.position, glm::vec3(3.0f, 0.0f, 0.0f));
    EXPECT_TRUE(b.ignoresNextTrigger());
    EXPECT_FALSE(b.Teleport(ball)) << "the ball has just arrived";
    EXPECT_EQ(ball.position, glm::vec3(3.0f, 0.0f, 0.0f));
    // The refusal has used up the mark, so it covers a single arrival.
    EXPECT_FALSE(b.ignoresNextTrigger());
}

TEST_F(TeleporterTest, StuckBallsTurnMoreAndABusyTeleporterLetsBallsPass)
{
    // No teleporter stands at the destination, and the ball is sent there all the same.
    Teleporter& a = Place({0.0f, 0.0f, 0.0f}, {0.0f, 4.0f});
    Frames(1);
    FakeTraveller ball;
    EXPECT_TRUE(a.Teleport(ball));
    EXPECT_FLOAT_EQ(ball.turn, Teleporter::BALL_PROPORTION_DIRECTION_CHANGE);
    EXPECT_TRUE(a.IsAnimating());
    FakeTraveller stuck;
    stuck.stuck = true;
    // A refused ball is not queued: it has to ask again once the 0.375 s are over, which takes 23
    // frames at 60 Hz.
    EXPECT_FALSE(a.Teleport(stuck)) << "busy for 0.125 s + 0.25 s";
    Frames(24); // 0.4 s
    EXPECT_FALSE(a.IsAnimating());
    EXPECT_TRUE(a.Teleport(stuck));
    EXPECT_FLOAT_EQ(stuck.turn, Teleporter::BALL_PROPORTION_DIRECTION_CHANGE_STUCK);
    // The look is back at rest; the trigger never scaled.
    EXPECT_EQ(a.gameObject().transform().localScale(), glm::vec3(1.0f));
}

} // namespace
} // namespace kelvane
