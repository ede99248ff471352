#include <cmath>

#include <glm/geometric.hpp>

#include "support/PhysicsFixture.h"

namespace kelvane::test {
namespace {

using RigidbodyTest = PhysicsFixture;

// Moves its kinematic body by a fixed offset every fixed step, as the paddle does.
class Mover : public Cloneable<Mover> {
public:
    glm::vec3 perStep{0.0f};
    int steps = 0;
    void FixedUpdate() override
    {
        if (steps-- > 0) {
            Rigidbody* body = gameObject().GetComponent<Rigidbody>();
            body->MovePosition(body->position() + perStep);
        }
    }
};

// A paddle: a kinematic body with a horizontal capsule of width 2.
GameObject& MakePaddle(PhysicsFixture& fixture, GameObject& object)
{
    (void)fixture;
    auto& body = object.AddComponent<Rigidbody>();
    body.SetKinematic(true);
    auto& capsule = object.AddComponent<CapsuleCollider>();
    capsule.radius = 0.25f;
    capsule.height = 2.0f;
    object.AddComponent<ContactRecorder>();
    return object;
}

TEST_F(RigidbodyTest, MovePositionTakesEffectAtTheNextStepAndReportsItsSpeed)
{
    GameObject& paddle = MakePaddle(*this, Make("paddle"));
    Rigidbody& body = *paddle.GetComponent<Rigidbody>();
    body.MovePosition({0.5f, 0, 0});
    EXPECT_EQ(body.position(), glm::vec3(0.0f)) << "nothing moves before the step";
    EXPECT_EQ(paddle.transform().position(), glm::vec3(0.0f));

    Steps(1);
    EXPECT_EQ(paddle.transform().position(), glm::vec3(0.5f, 0, 0)) << "the Transform lands on the target";
    EXPECT_NEAR(body.position().x, 0.5f, 1e-5f);
    EXPECT_NEAR(body.velocity().x, 30.0f, 1e-3f) << "0.5 units in 1/60 s";

    Steps(1);
    EXPECT_NEAR(body.position().x, 0.5f, 1e-5f) << "a kinematic move lasts one step";
    EXPECT_EQ(body.velocity(), glm::vec3(0.0f));
}

TEST_F(RigidbodyTest, MoveRotationTurnsInThePlaneAndKeepsATiltForDrawing)
{
    GameObject& bar = Make("bar");
    bar.AddComponent<Rigidbody>().SetKinematic(true);
    bar.AddComponent<BoxCollider>().size = {2.0f, 0.2f, 1.0f};
    Rigidbody& body = *bar.GetComponent<Rigidbody>();

    // A tilt about the vertical axis is only drawn: the Transform takes it, the shape stays flat.
    const glm::quat tilt = glm::angleAxis(glm::radians(30.0f), glm::vec3(0, 1, 0));
    body.MoveRotation(tilt);
    Steps(1);
    EXPECT_NEAR(std::abs(glm::dot(bar.transform().rotation(), tilt)), 1.0f, 1e-6f);
    EXPECT_EQ(physics().OverlapSphere({0.95f, 0, 0}, 0.01f).size(), 1u);

    // A quarter turn about z stands the bar up, at pi/2 / (1/60 s) for one step.
    const glm::quat upright = glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 0, 1));
    body.MoveRotation(upright);
    Steps(1);
    EXPECT_NEAR(body.angularVelocity().z, 1.5707963f * 60.0f, 1e-2f);
    EXPECT_NEAR(std::abs(glm::dot(bar.transform().rotation(), upright)), 1.0f, 1e-6f);
    EXPECT_EQ(physics().OverlapSphere({0.95f, 0, 0}, 0.01f).size(), 0u);
    EXPECT_EQ(physics().OverlapSphere({0, 0.95f, 0}, 0.01f).size(), 1u);
    Steps(1);
    EXPECT_EQ(body.angularVelocity().z, 0.0f);
}

TEST_F(RigidbodyTest, KinematicPaddleMovedUpPushesAndDeflectsABall)
{
    GameObject& paddle = MakePaddle(*this, Make("paddle"));
    auto& mover = paddle.AddComponent<Mover>();
    mover.perStep = {0, 0.1f, 0}; // 6 units per second upwards
    mover.steps = 30;
    // A ball at rest just above the paddle's right half, and one falling onto its left half.
    GameObject& resting = MakeBall("resting", {0.5f, 0.5f, 0}, 0.15f, {0, 0, 0});
    GameObject& falling = MakeBall("falling", {-0.6f, 2.0f, 0}, 0.15f, {0, -5, 0});
    Steps(30);

    ASSERT_EQ(ContactsOf("resting").size(), 1u);
    EXPECT_EQ(ContactsOf("resting")[0].other, "paddle");
    EXPECT_GE(resting.GetComponent<Rigidbody>()->velocity().y, 6.0f) << "leaves at least at the paddle's speed";
    EXPECT_GT(resting.transform().position().y, paddle.transform().position().y + 0.4f - 1e-4f)
        << "never inside the paddle";

    // Elastic off an unstoppable paddle: the ball leaves at 5 + 2 x 6 upwards.
    ASSERT_EQ(ContactsOf("falling").size(), 1u);
    EXPECT_NEAR(ContactsOf("falling")[0].contacts[0].normal.y, 1.0f, 1e-3f);
    EXPECT_NEAR(falling.GetComponent<Rigidbody>()->velocity().y, 17.0f, 0.2f);
    EXPECT_NEAR(paddle.transform().position().y, 3.0f, 1e-4f);
}

TEST_F(RigidbodyTest, BodyTypeSwitchesAtRunTime)
{
    MakeBox("floor", {0, -1, 0}, {10, 1});
    GameObject& ball = MakeBall("ball", {0, 2, 0}, 0.15f, {0, 0, 0});
    Rigidbody& body = *ball.GetComponent<Rigidbody>();
    body.SetGravityScale(1.0f);

    // Kinematic: gravity does not reach it.
    body.SetKinematic(true);
    Steps(30);
    EXPECT_EQ(ball.transform().position(), glm::vec3(0, 2, 0));

    // Simulated: it falls and lands on the floor.
    body.SetKinematic(false);
    Steps(30);
    EXPECT_LT(body.velocity().y, -1.0f);
    Steps(120);
    ASSERT_FALSE(ContactsOf("ball").empty());
    EXPECT_EQ(ContactsOf("ball")[0].other, "floor");

    // Static: it stays where it is put, at rest.
    body.SetBodyType(Rigidbody::BodyType::Static);
    const glm::vec3 at = ball.transform().position();
    Steps(10);
    EXPECT_EQ(ball.transform().position(), at);
    EXPECT_EQ(body.velocity(), glm::vec3(0.0f));
}

TEST_F(RigidbodyTest, TransformMovedByCodeTeleportsTheBodyKeepingItsVelocity)
{
    GameObject& ball = MakeBall("ball", {0, 0, 0}, 0.15f, {3, 0, 0});
    Steps(1);
    ball.transform().SetPosition({-5, 2, 0.5f});
    Steps(1);
    EXPECT_NEAR(ball.transform().position().x, -5.0f + 3.0f / 60.0f, 1e-5f);
    EXPECT_NEAR(ball.transform().position().y, 2.0f, 1e-5f);
    EXPECT_FLOAT_EQ(ball.transform().position().z, 0.5f) << "depth is only for drawing";

    Rigidbody& body = *ball.GetComponent<Rigidbody>();
    body.SetPosition({1, 1, 0});
    EXPECT_EQ(ball.transform().position(), glm::vec3(1, 1, 0));
    EXPECT_EQ(body.position(), glm::vec3(1, 1, 0));
    EXPECT_NEAR(body.velocity().x, 3.0f, 1e-5f);
}

TEST_F(RigidbodyTest, ColliderOnAChildMovesWithTheBodyAndBothObjectsHearContacts)
{
    // A ball whose collider sits on a child object, as the paddle's capsule does.
    GameObject& root = Make("root");
    auto& body = root.AddComponent<Rigidbody>();
    body.SetGravityScale(0.0f);
    body.SetVelocity({5, 0, 0});
    root.AddComponent<ContactRecorder>(&contacts);
    GameObject& child = Make("child");
    child.transform().SetParent(&root.transform());
    child.transform().SetLocalPosition({0, 0.5f, 0});
    child.AddComponent<SphereCollider>().radius = 0.2f;
    child.AddComponent<ContactRecorder>(&contacts);
    // A visual grandchild that swells: the collider must not grow with it.
    GameObject& visual = Make("visual");
    visual.transform().SetParent(&child.transform());
    visual.transform().SetLocalScale({5, 5, 5});
    MakeBox("wall", {2, 0.5f, 0}, {0.5f, 0.5f});

    ASSERT_EQ(child.GetComponent<SphereCollider>()->attachedRigidbody(), &body);
    Steps(30);
    EXPECT_EQ(ContactsOf("root").size(), 1u);
    EXPECT_EQ(ContactsOf("child").size(), 1u);
    // A dead collider (restitution 0) stops at the wall's face (x = 1.75) less its radius.
    EXPECT_NEAR(body.velocity().x, 0.0f, 1e-3f);
    EXPECT_NEAR(root.transform().position().x, 1.55f, 0.01f);
    EXPECT_NEAR(child.transform().position().y, 0.5f, 1e-4f);

    // Without the body, the collider is a fixed one of its own.
    body.SetEnabled(false);
    EXPECT_EQ(child.GetComponent<SphereCollider>()->attachedRigidbody(), nullptr);
    EXPECT_EQ(physics().OverlapSphere(child.transform().position(), 0.01f).size(), 1u);
}

// The body a collider belongs to follows every change above it: a new parent further up (also one made
// while the objects between were already moved that step), a body taken away or added higher up.
TEST_F(RigidbodyTest, AColliderBelongsToTheNearestBodyAboveItAfterEveryChangeAbove)
{
    const auto makeBody = [this](const char* name, float x) -> Rigidbody& {
        GameObject& object = Make(name);
        object.transform().SetPosition({x, 0, 0});
        Rigidbody& body = object.AddComponent<Rigidbody>();
        body.SetGravityScale(0.0f);
        return body;
    };
    Rigidbody& first = makeBody("first", 0.0f);
    Rigidbody& second = makeBody("second", 5.0f);
    GameObject& plain = Make("plain");
    GameObject& middle = Make("middle");
    middle.transform().SetParent(&first.transform());
    GameObject& holder = Make("holder");
    holder.transform().SetParent(&middle.transform());
    const Collider& collider = holder.AddComponent<SphereCollider>();
    Steps(1);
    ASSERT_EQ(collider.attachedRigidbody(), &first);

    middle.transform().SetLocalPosition({0.5f, 0, 0}); // the objects below are moved already
    middle.transform().SetParent(&second.transform(), false);
    Steps(1);
    EXPECT_EQ(collider.attachedRigidbody(), &second);

    middle.transform().SetParent(&plain.transform());
    Steps(1);
    EXPECT_EQ(collider.attachedRigidbody(), nullptr);

    Rigidbody& late = plain.AddComponent<Rigidbody>();
    late.SetGravityScale(0.0f);
    Steps(1);
    EXPECT_EQ(collider.attachedRigidbody(), &late);
    late.SetEnabled(false);
    Steps(1);
    EXPECT_EQ(collider.attachedRigidbody(), nullptr);
    middle.transform().SetParent(&first.transform());
    Steps(1);
    EXPECT_EQ(collider.attachedRigidbody(), &first);
}

} // namespace
} // namespace kelvane::test
