#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>

#include "RunFixture.h"
#include "platform/render/MeshRenderer.h"
#include "play/TrailMesh.h"
#include "play/TrailRibbon.h"

namespace kelvane::test {
namespace {

class TrailMeshFollowing : public RunFixture {
protected:
    // A trail on a child of a turned, scaled ball, so that its vertices go through a real inverse.
    void SetUp() override
    {
        ball = &Make("Ball");
        ball->transform().SetLocalScale({0.3f, 0.3f, 0.3f});
        GameObject& child = scene().CreateObject("Trail", &ball->transform());
        child.transform().SetLocalPosition({0.1f, -0.2f, 0.0f});
        renderer = &child.AddComponent<MeshRenderer>();
        trail = &child.AddComponent<TrailMesh>();
        trail->Play();
        twin = TrailRibbon(trail->settings);
        twin.Begin(child.transform().position());
    }

    // Moves the ball (in bursts, with pauses in which the ribbon shrinks away), runs a frame of
    // `seconds` and feeds the twin ribbon what the trail saw.
    void Step(int i, double seconds = 1.0 / 60.0)
    {
        const int along = i % 40 < 25 ? i : 25 * (i / 40 + 1);
        const float moving = static_cast<float>(along);
        ball->transform().SetPosition({0.2f * moving, 0.05f * static_cast<float>(along * along % 7), 0.0f});
        ball->transform().SetRotation(glm::angleAxis(0.1f * moving, glm::vec3(0.0f, 0.0f, 1.0f)));
        run->Frame(seconds);
        const Transform& t = trail->transform();
        const glm::mat4& toLocal = t.worldToLocalMatrix();
        twin.Update(t.position(), t.up(), run->time().deltaTime(),
                    [&toLocal](glm::vec3 world) { return glm::vec3(toLocal * glm::vec4(world, 1.0f)); });
    }

    GameObject* ball = nullptr;
    MeshRenderer* renderer = nullptr;
    TrailMesh* trail = nullptr;
    TrailRibbon twin;
};

// The mesh shown is the ribbon's own arrays, frame by frame, as the ribbon grows, shrinks away while the
// ball rests, grows again, and after a long frame.
TEST_F(TrailMeshFollowing, TheMeshIsTheRibbonsArraysEveryFrame)
{
    int shown = 0;
    for (int i = 1; i <= 130; ++i) {
        Step(i, i == 90 ? 1.5 : 1.0 / 60.0);
        ASSERT_TRUE(renderer->mesh);
        EXPECT_EQ(trail->ribbon().activeCount(), twin.activeCount()) << "frame " << i;
        EXPECT_EQ(renderer->enabled(), twin.meshVisible()) << "frame " << i;
        if (twin.meshVisible()) {
            ++shown;
            EXPECT_EQ(renderer->mesh->vertices, twin.vertices()) << "frame " << i;
            EXPECT_EQ(renderer->mesh->colors, twin.colors()) << "frame " << i;
            EXPECT_EQ(renderer->mesh->uv, twin.uvs()) << "frame " << i;
        }
    }
    EXPECT_GT(shown, 100);
    EXPECT_LT(shown, 130); // hidden after each rest
}

} // namespace
} // namespace kelvane::test
