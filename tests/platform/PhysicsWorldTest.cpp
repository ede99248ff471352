#include <cmath>

#include <glm/geometric.hpp>

#include "support/PhysicsFixture.h"

namespace kelvane::test {
namespace {

using PhysicsWorldTest = PhysicsFixture;

float Speed(const GameObject& ball) { return glm::length(ball.GetComponent<Rigidbody>()->velocity()); }

struct BounceCase {
    float speed;       // world units per second
    float angleDegrees; // of the launch
};

class BallBounceTest : public PhysicsFixture, public ::testing::WithParamInterface<BounceCase> {};

TEST_P(BallBounceTest, ElasticFrictionlessBallKeepsItsSpeedOverManyBounces)
{
    const BounceCase c = GetParam();
    MakeWalls({6.0f, 9.0f});
    const float a = glm::radians(c.angleDegrees);
    GameObject& ball = MakeBall("ball", {0.3f, -1.0f, 0.0f}, 0.15f, {c.speed * std::cos(a), c.speed * std::sin(a), 0});

    // 150 units of travel: dozens of bounces at any speed.
    const int steps = static_cast<int>(150.0f / c.speed * 60.0f);
    float lowest = c.speed;
    float highest = c.speed;
    for (int i = 0; i < steps; ++i) {
        Steps(1);
        lowest = std::min(lowest, Speed(ball));
        highest = std::max(highest, Speed(ball));
        const glm::vec3 p = ball.transform().position();
        ASSERT_LT(std::abs(p.x), 3.0f) << "step " << i;
        ASSERT_LT(std::abs(p.y), 4.5f) << "step " << i;
    }
    EXPECT_GE(ContactsOf("ball").size(), 20u);
    EXPECT_NEAR(lowest, c.speed, c.speed * 1e-3f);
    EXPECT_NEAR(highest, c.speed, c.speed * 1e-3f);
}

INSTANTIATE_TEST_SUITE_P(Speeds, BallBounceTest,
                         ::testing::Values(BounceCase{0.5f, 37.0f}, BounceCase{7.0f, 61.0f},
                                           BounceCase{25.0f, 13.0f}),
                         [](const auto& testInfo) {
                             return "speed" + std::to_string(static_cast<int>(testInfo.param.speed * 10.0f));
                         });

TEST_F(PhysicsWorldTest, GrazingBallBouncesOffTheWallInsteadOfSliding)
{
    // A normal speed of 0.3 units per second is below Box2D's default bounce threshold of 1.
    MakeBox("floor", {0, -1, 0}, {40, 1});
    GameObject& ball = MakeBall("ball", {-10, -0.3f, 0}, 0.15f, {10, -0.3f, 0});
    Steps(60);
    ASSERT_EQ(ContactsOf("ball").size(), 1u);
    EXPECT_NEAR(ball.GetComponent<Rigidbody>()->velocity().y, 0.3f, 1e-3f);
    EXPECT_GT(ball.transform().position().y, -0.3f);
}

struct ContactCase {
    const char* name;
    glm::vec3 ballStart;
    glm::vec3 velocity;
    glm::vec3 expectedPoint;
    glm::vec3 expectedNormal; // seen from the ball: away from the box
};

class ContactPointTest : public PhysicsFixture, public ::testing::WithParamInterface<ContactCase> {};

TEST_P(ContactPointTest, BallHittingABoxReportsWhereAndWhichWay)
{
    const ContactCase c = GetParam();
    // A brick 1 x 0.5 centred on the origin.
    MakeBox("brick", {0, 0, 0}, {1.0f, 0.5f});
    MakeBall("ball", c.ballStart, 0.15f, c.velocity);
    Steps(60);

    const auto ballHits = ContactsOf("ball");
    const auto brickHits = ContactsOf("brick");
    ASSERT_EQ(ballHits.size(), 1u);
    ASSERT_EQ(brickHits.size(), 1u);
    EXPECT_EQ(ballHits[0].other, "brick");
    ASSERT_GE(ballHits[0].contacts.size(), 1u);
    const ContactPoint& p = ballHits[0].contacts[0];
    EXPECT_NEAR(p.point.x, c.expectedPoint.x, 0.01f);
    EXPECT_NEAR(p.point.y, c.expectedPoint.y, 0.01f);
    EXPECT_NEAR(p.normal.x, c.expectedNormal.x, 0.02f);
    EXPECT_NEAR(p.normal.y, c.expectedNormal.y, 0.02f);
    EXPECT_EQ(p.otherCollider->gameObject().name(), "brick");
    // The brick sees the same point with the normal the other way round.
    const ContactPoint& q = brickHits[0].contacts[0];
    EXPECT_NEAR(q.point.x, p.point.x, 1e-5f);
    EXPECT_NEAR(q.normal.x, -p.normal.x, 1e-5f);
    EXPECT_NEAR(q.normal.y, -p.normal.y, 1e-5f);
    // Relative velocity: the brick's minus the ball's, before the bounce.
    EXPECT_NEAR(ballHits[0].relativeVelocity.x, -c.velocity.x, 1e-3f);
    EXPECT_NEAR(ballHits[0].relativeVelocity.y, -c.velocity.y, 1e-3f);
    EXPECT_NEAR(brickHits[0].relativeVelocity.x, c.velocity.x, 1e-3f);
}

const float DIAGONAL = std::sqrt(0.5f);

INSTANTIATE_TEST_SUITE_P(
    Faces, ContactPointTest,
    ::testing::Values(ContactCase{"left_face", {-2, 0.1f, 0}, {20, 0, 0}, {-0.5f, 0.1f, 0}, {-1, 0, 0}},
                      ContactCase{"bottom_face", {0.3f, -2, 0}, {0, 20, 0}, {0.3f, -0.25f, 0}, {0, -1, 0}},
                      ContactCase{"top_face_fast", {-0.2f, 3, 0}, {0, -25, 0}, {-0.2f, 0.25f, 0}, {0, 1, 0}},
                      // Aimed along the diagonal through the corner (0.5, 0.25).
                      ContactCase{"corner",
                                  {0.5f + 2.0f, 0.25f + 2.0f, 0},
                                  {-10, -10, 0},
                                  {0.5f, 0.25f, 0},
                                  {DIAGONAL, DIAGONAL, 0}}),
    [](const auto& testInfo) { return std::string(testInfo.param.name); });

TEST_F(PhysicsWorldTest, TriggerSwitchedOffAndOnChangesWhatTheBallMeets)
{
    GameObject& gate = MakeBox("gate", {0, 0, 0}, {0.5f, 4.0f}, true);
    GameObject& ball = MakeBall("ball", {-2, 0, 0}, 0.15f, {6, 0, 0});
    Steps(40); // through the gate and beyond

    ASSERT_EQ(ContactsOf("ball").size(), 1u);
    EXPECT_TRUE(ContactsOf("ball")[0].trigger);
    ASSERT_EQ(ContactsOf("gate").size(), 1u);
    EXPECT_TRUE(ContactsOf("gate")[0].trigger);
    EXPECT_GT(ball.transform().position().x, 1.0f) << "a trigger lets the ball through";

    // Solid now: the ball coming back bounces off it.
    gate.GetComponent<BoxCollider>()->isTrigger = false;
    ball.GetComponent<Rigidbody>()->SetVelocity({-6, 0, 0});
    contacts.clear();
    Steps(40);
    ASSERT_EQ(ContactsOf("ball").size(), 1u);
    EXPECT_FALSE(ContactsOf("ball")[0].trigger);
    EXPECT_GT(ball.transform().position().x, 0.25f);
    EXPECT_GT(ball.GetComponent<Rigidbody>()->velocity().x, 0.0f);

    // A trigger again, switched while the ball rests inside it: the overlap is entered anew.
    ball.GetComponent<Rigidbody>()->SetPosition({0, 0, 0});
    ball.GetComponent<Rigidbody>()->SetVelocity({0, 0, 0});
    gate.GetComponent<BoxCollider>()->isTrigger = true;
    contacts.clear();
    Steps(2);
    ASSERT_EQ(ContactsOf("ball").size(), 1u);
    EXPECT_TRUE(ContactsOf("ball")[0].trigger);
    EXPECT_NEAR(ball.transform().position().x, 0.0f, 1e-6f) << "a trigger does not push";
}

TEST_F(PhysicsWorldTest, OverlapSphereFindsSolidsAndTriggersByLayer)
{
    const int bricks = 8;
    GameObject& near = MakeBox("near", {1, 0, 0}, {1, 0.5f});
    GameObject& trigger = MakeBox("trigger", {-1, 0, 0}, {1, 0.5f}, true);
    GameObject& far = MakeBox("far", {5, 0, 0}, {1, 0.5f});
    GameObject& edge = MakeBox("edge", {0, 1.75f, 0}, {1, 0.5f}); // its bottom face lies 1.5 away
    near.SetLayer(bricks);
    edge.SetLayer(bricks);
    (void)far;
    (void)trigger;

    const auto names = [](const std::vector<Collider*>& found) {
        std::vector<std::string> out;
        for (Collider* c : found) {
            out.push_back(c->gameObject().name());
        }
        return out;
    };
    using Names = std::vector<std::string>;
    // Creation order, each collider once.
    EXPECT_EQ(names(physics().OverlapSphere({0, 0, 0}, 1.51f)), (Names{"near", "trigger", "edge"}));
    EXPECT_EQ(names(physics().OverlapSphere({0, 0, 0}, 1.4f)), (Names{"near", "trigger"}));
    EXPECT_EQ(names(physics().OverlapSphere({0, 0, 0}, 1.51f, 1u << bricks)), (Names{"near", "edge"}));
    EXPECT_EQ(names(physics().OverlapSphere({0, 0, 0}, 1.51f, PhysicsWorld::ALL_LAYERS,
                                            PhysicsWorld::QueryTriggers::Ignore)),
              (Names{"near", "edge"}));

    // A collider moved by code this frame is found where it is now; a disabled one is not found.
    far.transform().SetPosition({0, -1, 0});
    near.GetComponent<BoxCollider>()->SetEnabled(false);
    EXPECT_EQ(names(physics().OverlapSphere({0, 0, 0}, 1.4f)), (Names{"trigger", "far"}));
}

// The world keeps each collider's pose until its Transform changes: a collider whose parent moves, or
// whose size or centre changes while it stands still, is found where it is now.
TEST_F(PhysicsWorldTest, QueriesSeeParentMovesAndEditsOfStillColliders)
{
    GameObject& holder = MakeBox("holder", {10, 0, 0}, {0.2f, 0.2f});
    GameObject& box = scene().CreateObject("child", &holder.transform());
    box.transform().SetLocalPosition({0, 0, 0});
    BoxCollider& collider = box.AddComponent<BoxCollider>();
    collider.size = {1, 1, 1};
    const auto found = [this](glm::vec3 at) {
        for (Collider* c : physics().OverlapSphere(at, 0.1f)) {
            if (c->gameObject().name() == "child") {
                return true;
            }
        }
        return false;
    };
    EXPECT_TRUE(found({10, 0, 0}));
    holder.transform().SetPosition({0, 3, 0});
    EXPECT_TRUE(found({0, 3, 0}));
    EXPECT_FALSE(found({10, 0, 0}));
    collider.center = {2, 0, 0};
    EXPECT_TRUE(found({2, 3, 0}));
    collider.size = {6, 1, 1};
    EXPECT_TRUE(found({4.5f, 3, 0}));
}

TEST_F(PhysicsWorldTest, LayersTheMatrixIgnoresPassThroughEachOther)
{
    const int balls = 9;
    const int bricks = 8;
    physics().IgnoreLayerCollision(balls, bricks);
    EXPECT_TRUE(physics().GetIgnoreLayerCollision(bricks, balls));
    EXPECT_FALSE(physics().GetIgnoreLayerCollision(balls, balls));

    MakeBox("brick", {0, 0, 0}, {1, 0.5f}).SetLayer(bricks);
    MakeBox("wall", {3, 0, 0}, {1, 4});
    GameObject& ball = MakeBall("ball", {-2, 0, 0}, 0.15f, {10, 0, 0});
    ball.SetLayer(balls);
    Steps(30);
    ASSERT_EQ(ContactsOf("ball").size(), 1u);
    EXPECT_EQ(ContactsOf("ball")[0].other, "wall");
    EXPECT_TRUE(ContactsOf("brick").empty());

    // Meeting again once the matrix allows it.
    physics().IgnoreLayerCollision(balls, bricks, false);
    contacts.clear();
    Steps(30);
    ASSERT_FALSE(ContactsOf("ball").empty());
    EXPECT_EQ(ContactsOf("ball")[0].other, "brick");
}

TEST_F(PhysicsWorldTest, ContactsAreDeliveredInTheSameOrderEveryRun)
{
    // Three balls reach three bricks in the same step; every collider also hears of its partner.
    const auto play = [this] {
        contacts.clear();
        for (int i = 0; i < 3; ++i) {
            const float x = static_cast<float>(i) * 2.0f;
            MakeBox("brick" + std::to_string(i), {x, 1, 0}, {1, 0.5f});
        }
        for (int i = 2; i >= 0; --i) {
            const float x = static_cast<float>(i) * 2.0f;
            MakeBall("ball" + std::to_string(i), {x, 0, 0}, 0.15f, {0, 10, 0});
        }
        Steps(10);
        std::vector<std::string> order;
        for (const auto& e : contacts) {
            order.push_back(e.self + "<" + e.other);
        }
        return order;
    };
    const std::vector<std::string> first = play();
    run.reset();
    run = std::make_unique<Runtime>(Runtime::Options{});
    const std::vector<std::string> second = play();
    ASSERT_EQ(first.size(), 6u);
    EXPECT_EQ(first, second);
    // Each pair: the collider made earlier (the brick) hears first, then the ball.
    for (std::size_t i = 0; i < first.size(); i += 2) {
        EXPECT_EQ(first[i].rfind("brick", 0), 0u) << first[i];
        EXPECT_EQ(first[i + 1].rfind("ball", 0), 0u) << first[i + 1];
    }
}

TEST_F(PhysicsWorldTest, CallbacksMayDestroyMoveAndCreateBodies)
{
    // Two bricks side by side that the ball reaches in the same step; each destroys itself when hit,
    // the ball destroys the second brick as well, and a new brick is made in the callback.
    GameObject& left = MakeBox("left", {-0.5f, 1, 0}, {1, 0.5f});
    GameObject& right = MakeBox("right", {0.5f, 1, 0}, {1, 0.5f});
    GameObject& ball = MakeBall("ball", {0, 0, 0}, 0.15f, {0, 10, 0});
    int made = 0;
    for (GameObject* brick : {&left, &right}) {
        brick->GetComponent<ContactRecorder>()->onCollision = [brick](const Collision&) { Destroy(*brick); };
    }
    Ref<GameObject> rightRef = right.ref();
    ball.GetComponent<ContactRecorder>()->onCollision = [&](const Collision& collision) {
        EXPECT_EQ(collision.rigidbody, nullptr) << "bricks have no body of their own";
        if (GameObject* r = rightRef.get()) {
            Destroy(*r);
        }
        if (made++ == 0) {
            MakeBox("new", {0, -3, 0}, {4, 0.5f});
            ball.GetComponent<Rigidbody>()->SetPosition({0, 0.2f, 0});
        }
    };
    Steps(30);

    EXPECT_EQ(scene().Find("left"), nullptr);
    EXPECT_EQ(rightRef.get(), nullptr);
    ASSERT_NE(scene().Find("new"), nullptr);
    // The ball bounced off the bricks once and then off the brick made in the callback.
    // The ball still hears of the brick destroyed by the first call (it lives to the end of the frame).
    const auto hits = ContactsOf("ball");
    ASSERT_EQ(hits.size(), 3u);
    EXPECT_EQ(hits[0].other, "left");
    EXPECT_EQ(hits[1].other, "right");
    EXPECT_EQ(hits[2].other, "new");
    EXPECT_GT(ball.GetComponent<Rigidbody>()->velocity().y, 0.0f);
    EXPECT_EQ(ContactsOf("right").size(), 0u) << "destroyed before its own call";
}

TEST_F(PhysicsWorldTest, DestroyingTheReceiverSkipsOnlyItsOwnLaterCalls)
{
    MakeBox("brick", {0, 1, 0}, {1, 0.5f});
    GameObject& ball = MakeBall("ball", {0, 0, 0}, 0.15f, {0, 10, 0});
    // The brick (made first) hears first and destroys the ball: the ball hears nothing more.
    scene().Find("brick")->GetComponent<ContactRecorder>()->onCollision = [&](const Collision&) { Destroy(ball); };
    Steps(10);
    ASSERT_EQ(contacts.size(), 1u);
    EXPECT_EQ(contacts[0].self, "brick");
    EXPECT_EQ(physics().rigidbodyCount(), 0u);
    Steps(10);
    EXPECT_EQ(contacts.size(), 1u);
}

TEST_F(PhysicsWorldTest, RaycastHitsTheNearestSurface)
{
    MakeBox("near", {2, 0, 0}, {1, 2});
    MakeBox("far", {5, 0, 0}, {1, 2});
    MakeBox("ghost", {1, 0, 0}, {0.5f, 2}, true);

    auto hit = physics().Raycast({0, 0.3f, 0}, {1, 0, 0}, 10.0f);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->collider->gameObject().name(), "ghost");
    hit = physics().Raycast({0, 0.3f, 0}, {1, 0, 0}, 10.0f, PhysicsWorld::ALL_LAYERS, PhysicsWorld::QueryTriggers::Ignore);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->collider->gameObject().name(), "near");
    EXPECT_NEAR(hit->distance, 1.5f, 1e-3f);
    EXPECT_NEAR(hit->point.x, 1.5f, 1e-3f);
    EXPECT_NEAR(hit->normal.x, -1.0f, 1e-5f);
    EXPECT_FALSE(physics().Raycast({0, 0.3f, 0}, {1, 0, 0}, 0.7f));

    const auto all = physics().RaycastAll({0, 0.3f, 0}, {1, 0, 0}, 10.0f);
    ASSERT_EQ(all.size(), 3u);
    EXPECT_EQ(all[0].collider->gameObject().name(), "ghost");
    EXPECT_EQ(all[1].collider->gameObject().name(), "near");
    EXPECT_EQ(all[2].collider->gameObject().name(), "far");
}

} // namespace
} // namespace kelvane::test
