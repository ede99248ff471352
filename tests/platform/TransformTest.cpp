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

    b.SetParent(&a, true);
    ExpectNear(b.position(), {1.0f, 1.0f, 0.0f});
    ExpectNear(b.localPosition(), {-4.0f, 1.0f, 0.0f});

    b.SetParent(nullptr, true);
    b.SetParent(&a, false);
    ExpectNear(b.localPosition(), {1.0f, 1.0f, 0.0f});
    ExpectNear(b.position(), {6.0f, 1.0f, 0.0f});
    EXPECT_EQ(a.Find("B"), &b);
}

TEST_F(Transforms, DeactivatingAParentDisablesTheChildren)
{
    GameObject& parent = Make("P");
    GameObject& child = scene().CreateObject("C", &parent.transform());
    EXPECT_TRUE(child.activeInHierarchy());
    parent.SetActive(false);
    EXPECT_TRUE(child.activeSelf());
    EXPECT_FALSE(child.activeInHierarchy());
}

} // namespace
} // namespace kelvane::test
