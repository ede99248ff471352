/*
 * Checks how world poses follow from local values through a chain of parents, and how activity
 * passes down the same chain. The tests build small hierarchies, change a node above and read the
 * nodes below, comparing with poses worked out by hand. ExpectNear compares vectors per axis with
 * a tolerance of 1e-4, because rotations by 90 degrees leave rounding errors.
 */
#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>

#include "RunFixture.h"

namespace kelvane::test {
namespace {

class Transforms : public RunFixture {};

void ExpectNear(const glm::vec3& a, const glm::vec3& b)
{
    EXPECT_NEAR(a.x, b.x, 1e-4f);
    EXPECT_NEAR(a.y, b.y, 1e-4f);
    EXPECT_NEAR(a.z, b.z, 1e-4f);
}

TEST_F(Transforms, WorldPoseComesFromTheParentChain)
{
    Transform& parent = Make("P").transform();
    parent.SetPosition({1.0f, 2.0f, 0.0f});
    parent.SetEulerAngles({0.0f, 0.0f, 90.0f});
    parent.SetLocalScale(glm::vec3(2.0f));
    Transform& child = scene().CreateObject("C", &parent).transform();
    child.SetLocalPosition({1.0f, 0.0f, 0.0f});
    // The local offset (1, 0) is scaled to (2, 0), turned by 90 degrees to (0, 2) and then moved
    // by (1, 2), which gives (1, 4). Another order of scale, rotation and translation would end
    // elsewhere.
    ExpectNear(child.position(), {1.0f, 4.0f, 0.0f});
    ExpectNear(child.InverseTransformPoint(child.position()), {0.0f, 0.0f, 0.0f});

    child.SetPosition({0.0f, 0.0f, 0.0f});
    ExpectNear(child.position(), {0.0f, 0.0f, 0.0f});
}

TEST_F(Transforms, ReparentingKeepsTheWorldPoseOrTheLocalValues)
{
    Transform& a = Make("A").transform();
    a.SetPosition({5.0f, 0.0f, 0.0f});
    Transform& b = Make("B").transform();
    b.SetPosition({1.0f, 1.0f, 0.0f});

    // With true the world pose stays and the local position is recomputed: 1 - 5 = -4 in x.
    b.SetParent(&a, true);
    ExpectNear(b.position(), {1.0f, 1.0f, 0.0f});
    ExpectNear(b.localPosition(), {-4.0f, 1.0f, 0.0f});

    // Detaching with true makes the local position equal to the world one, (1, 1), so the next
    // call starts from known values. With false those local values stay and the ball of the pose
    // moves: 5 + 1 = 6 in x.
    b.SetParent(nullptr, true);
    b.SetParent(&a, false);
    ExpectNear(b.localPosition(), {1.0f, 1.0f, 0.0f});
    ExpectNear(b.position(), {6.0f, 1.0f, 0.0f});
    EXPECT_EQ(a.Find("B"), &b);
}

// World values are kept between reads: every change of a parent, a grandparent or the parent itself
// must reach what the children report next, whichever of them was read in between.
TEST_F(Transforms, KeptWorldValuesFollowEveryChangeAboveThem)
{
    Transform& root = Make("Root").transform();
    Transform& middle = scene().CreateObject("Middle", &root).transform();
    Transform& leaf = scene().CreateObject("Leaf", &middle).transform();
    middle.SetLocalPosition({1.0f, 0.0f, 0.0f});
    leaf.SetLocalPosition({1.0f, 0.0f, 0.0f});
    ExpectNear(leaf.position(), {2.0f, 0.0f, 0.0f});
    const std::uint64_t version = leaf.poseVersion();

    root.SetPosition({0.0f, 5.0f, 0.0f}); // leaf not read in between: both changes must reach it
    root.SetEulerAngles({0.0f, 0.0f, 90.0f});
    // The version must change although no position was read since the root moved, so a reader can
    // rely on it alone to notice a change further up.
    EXPECT_NE(leaf.poseVersion(), version);
    ExpectNear(middle.position(), {0.0f, 6.0f, 0.0f});
    ExpectNear(leaf.position(), {0.0f, 7.0f, 0.0f});
    ExpectNear(leaf.InverseTransformPoint({0.0f, 7.0f, 0.0f}), {0.0f, 0.0f, 0.0f});

    root.SetLocalScale(glm::vec3(2.0f)); // only the middle read afterwards
    ExpectNear(middle.lossyScale(), glm::vec3(2.0f));
    // The leaf lies 2 units from the root along the turned axis; scale 2 makes that 4, and 5 + 4 =
    // 9.
    ExpectNear(leaf.position(), {0.0f, 9.0f, 0.0f});
    ExpectNear(leaf.right(), {0.0f, 1.0f, 0.0f});

    Transform& other = Make("Other").transform();
    other.SetPosition({-3.0f, 0.0f, 0.0f});
    middle.SetParent(&other, false);
    // Under the new parent the root's rotation and scale no longer apply: -3 + 1 + 1 = -1.
    ExpectNear(leaf.position(), {-1.0f, 0.0f, 0.0f});
    other.Translate({0.0f, 1.0f, 0.0f});
    ExpectNear(leaf.position(), {-1.0f, 1.0f, 0.0f});
}

TEST_F(Transforms, DeactivatingAParentDisablesTheChildren)
{
    GameObject& parent = Make("P");
    GameObject& child = scene().CreateObject("C", &parent.transform());
    EXPECT_TRUE(child.activeInHierarchy());
    parent.SetActive(false);
    // The child's own flag stays true; only its state within the hierarchy turns false.
    EXPECT_TRUE(child.activeSelf());
    EXPECT_FALSE(child.activeInHierarchy());
}

} // namespace
} // namespace kelvane::test
