#include <gtest/gtest.h>

#include "platform/render/ParticleCollisionWorld.h"
#include "platform/render/ParticleSystem.h"
#include "support/PhysicsFixture.h"

namespace kelvane {
namespace {

class PhysicsParticleCollisionsTest : public test::PhysicsFixture {
protected:
    PhysicsParticleCollisionsTest() { physics().SetGravity(glm::vec3(0.0f)); }

    // One particle at `at`, moving at `velocity`, in a world-space system that collides with everything.
    ParticleSystem& OneParticle(const glm::vec3& at, const glm::vec3& velocity)
    {
        auto& particles = Make("Particles").AddComponent<ParticleSystem>();
        particles.simulationSpace = ParticleSystem::SimulationSpace::World;
        particles.rateOverTime = 0.0f;
        particles.startLifetime = 10.0f;
        particles.collisionEnabled = true;
        particles.bounce = 0.0f;
        particles.Emit(1);
        Particle p = particles.particles()[0];
        p.position = at;
        p.velocity = velocity;
        particles.SetParticles({&p, 1}, 1);
        return particles;
    }
};

TEST_F(PhysicsParticleCollisionsTest, ParticlesHitSolidCollidersAndDieInTriggerKillZones)
{
    ASSERT_NE(ParticleCollisionWorld::Of(*run), nullptr) << "the physics world installs itself";
    GameObject& floor = MakeBox("Floor", {0.0f, -1.0f, 0.0f}, {4.0f, 1.0f});
    MakeBox("Sensor", {0.0f, 2.0f, 0.0f}, {4.0f, 1.0f}, true);
    Frames(1);
    ParticleSystem& falling = OneParticle({0.0f, 0.0f, 0.0f}, {0.0f, -3.0f, 0.0f});
    ParticleSystem& rising = OneParticle({0.5f, 0.0f, 0.0f}, {0.0f, 3.0f, 0.0f});
    rising.killZones = {run->activeScene().Find("Sensor")->ref()};
    Frames(40);
    // The floor's top is at -0.5: the particle stops on it and its contact is reported; triggers are
    // passed through, but a kill zone ends the particle by its collider's shape.
    ASSERT_EQ(falling.particleCount(), 1);
    EXPECT_NEAR(falling.particles()[0].position.y, -0.5f, 0.02f);
    EXPECT_EQ(rising.particleCount(), 0);

    std::vector<ParticleCollisionEvent> events;
    ParticleSystem& again = OneParticle({-1.0f, 0.0f, 0.0f}, {0.0f, -40.0f, 0.0f});
    Frames(1);
    EXPECT_EQ(again.GetCollisionEvents(floor, events), 1);
    EXPECT_NEAR(events[0].intersection.y, -0.5f, 0.02f);
    EXPECT_NEAR(events[0].normal.y, 1.0f, 1e-4f);
}

TEST_F(PhysicsParticleCollisionsTest, ABodyMovedOverAParticleCatchesIt)
{
    GameObject& box = MakeBox("Paddle", {5.0f, 0.0f, 0.0f}, {1.0f, 1.0f});
    Frames(1);
    ParticleSystem& still = OneParticle({0.0f, 0.0f, 0.0f}, {0.0f, -0.01f, 0.0f});
    box.transform().SetPosition({0.0f, 0.0f, 0.0f});
    Frames(2);
    EXPECT_EQ(still.collisionEvents().size(), 1u);
}

} // namespace
} // namespace kelvane
