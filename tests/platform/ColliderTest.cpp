/*
 * Checks that the box, sphere and capsule colliders report the bounds their object's transform
 * implies, and that the physics world agrees. Each test changes a transform or a collider field
 * and then compares bounds() with worked values and probes the same place with small OverlapSphere
 * queries. Changes must show in the very next query, with no call in between to announce them.
 */
#include <glm/gtc/quaternion.hpp>

#include "support/PhysicsFixture.h"

namespace kelvane::test {
namespace {

using ColliderTest = PhysicsFixture;

// Compares each axis by itself, so a failure shows which component is off.
void ExpectVec(const glm::vec3& actual, const glm::vec3& expected, float tolerance = 1e-5f)
{
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

TEST_F(ColliderTest, BoundsFollowTheObjectsPositionScaleAndTurn)
{
    // A vertical brick: 1 x 0.5 scaled by 1.2, turned 90 degrees about the view axis, offset centre.
    GameObject& brick = MakeBox("brick", {2, 3, 0}, {1, 0.5f});
    brick.transform().SetLocalScale({1.2f, 1.2f, 1.0f});
    brick.transform().SetEulerAngles({0, 0, 90});
    brick.GetComponent<BoxCollider>()->center = {0.5f, 0, 0};

    const Bounds b = brick.GetComponent<BoxCollider>()->bounds();
    // The centre offset is scaled and then turned: 0.5 * 1.2 = 0.6 along local x becomes 0.6 along
    // world y, so 3 + 0.6 = 3.6. The half sizes 0.6 and 0.25 * 1.2 = 0.3 change places for the
    // same reason.
    ExpectVec(b.center, {2.0f, 3.6f, 0.0f});
    ExpectVec(b.extents, {0.3f, 0.6f, 0.5f});

    // Closest points: outside a face, outside a corner, inside.
    const Collider& c = *brick.GetComponent<BoxCollider>();
    // The box spans x 1.7 to 2.3 and y 3.0 to 4.2. Each axis is clamped by itself, so a point
    // already inside comes back unchanged.
    ExpectVec(c.ClosestPointOnBounds({0, 3.5f, 0}), {1.7f, 3.5f, 0});
    ExpectVec(c.ClosestPointOnBounds({5, 5, 0}), {2.3f, 4.2f, 0});
    ExpectVec(c.ClosestPointOnBounds({2.1f, 3.2f, 0}), {2.1f, 3.2f, 0});

    // The physics shape is where the bounds are: a query just outside each face finds nothing.
    EXPECT_EQ(physics().OverlapSphere({2.32f, 3.6f, 0}, 0.01f).size(), 0u);
    // The probes sit 0.02 either side of a face with radius 0.01, so they would notice a shape
    // only slightly larger or smaller than the bounds.
    EXPECT_EQ(physics().OverlapSphere({2.28f, 3.6f, 0}, 0.01f).size(), 1u);
    EXPECT_EQ(physics().OverlapSphere({2.0f, 4.22f, 0}, 0.01f).size(), 0u);
    EXPECT_EQ(physics().OverlapSphere({2.0f, 4.18f, 0}, 0.01f).size(), 1u);
}

TEST_F(ColliderTest, TemplateCollidersAnswerBoundsWithoutAWorld)
{
    GameObject& ball = Make("template");
    // Switched off before the collider is added, so the collider never enters the physics world,
    // yet its bounds still follow the scale: 0.3 * 0.5 = 0.15.
    ball.SetActive(false);
    ball.transform().SetLocalScale({0.5f, 0.5f, 0.5f});
    auto& sphere = ball.AddComponent<SphereCollider>();
    sphere.radius = 0.3f;
    ExpectVec(sphere.bounds().extents, {0.15f, 0.15f, 0.15f});
    EXPECT_EQ(physics().colliderCount(), 0u);
}

TEST_F(ColliderTest, CapsuleLengthChangesAtRunTime)
{
    GameObject& paddle = Make("paddle");
    auto& capsule = paddle.AddComponent<CapsuleCollider>();
    capsule.radius = 0.25f;
    capsule.height = 2.0f;
    // The capsule lies along x and its height includes both round ends, so the half length is 2.0
    // / 2 = 1.0. The probe below reaches in only to 1.1.
    ExpectVec(capsule.bounds().extents, {1.0f, 0.25f, 0.25f});
    EXPECT_EQ(physics().OverlapSphere({1.2f, 0, 0}, 0.1f).size(), 0u);

    // Wider: its ends reach further at once, for queries and for balls alike.
    capsule.height = 3.0f;
    ExpectVec(capsule.bounds().extents, {1.5f, 0.25f, 0.25f});
    EXPECT_EQ(physics().OverlapSphere({1.2f, 0, 0}, 0.1f).size(), 1u);
    EXPECT_EQ(physics().OverlapSphere({1.2f, 0.3f, 0}, 0.04f).size(), 0u) << "the end is round";
    // At x 1.4 with radius 0.15 the ball would pass the old end at 1.0 untouched; only the longer
    // capsule can turn it back.
    GameObject& ball = MakeBall("ball", {1.4f, 2, 0}, 0.15f, {0, -10, 0});
    Steps(20);
    ASSERT_EQ(ContactsOf("ball").size(), 1u);
    EXPECT_GT(ball.GetComponent<Rigidbody>()->velocity().y, 0.0f);

    // Shorter than its two ends: a circle.
    capsule.height = 0.2f;
    // The height 0.2 is less than twice the radius, 0.5, so the length stops at the radius on both
    // sides.
    ExpectVec(capsule.bounds().extents, {0.25f, 0.25f, 0.25f});
}

TEST_F(ColliderTest, ScalingTheCollidersObjectResizesItAVisualChildDoesNot)
{
    GameObject& ball = MakeBall("ball", {0, 0, 0}, 0.15f, {0, 0, 0});
    GameObject& visual = Make("visual");
    visual.transform().SetParent(&ball.transform());
    visual.transform().SetLocalScale({3, 3, 3});
    // If the child's scale counted, the radius would be 0.15 * 3 = 0.45 and this probe at 0.25
    // would hit.
    EXPECT_EQ(physics().OverlapSphere({0.25f, 0, 0}, 0.01f).size(), 0u);

    ball.transform().SetLocalScale({2, 2, 2});
    // Scaling the ball itself doubles the radius to 0.3, which now covers the probe.
    EXPECT_EQ(physics().OverlapSphere({0.25f, 0, 0}, 0.01f).size(), 1u);
    ExpectVec(ball.GetComponent<SphereCollider>()->bounds().extents, {0.3f, 0.3f, 0.3f});
}

} // namespace
} // namespace kelvane::test
