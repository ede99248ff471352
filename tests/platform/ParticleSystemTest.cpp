/*
 * Drives the particle system through its lifetime, gravity, buffer access, kill zones and
 * collisions. Tests either run whole frames or call Simulate with a chosen time, then inspect the
 * surviving particles. For collisions a plain floor is installed as the run's collision world, and
 * catcher components count the messages that reach each object.
 */
#include <gtest/gtest.h>

#include "RunFixture.h"
#include "platform/render/ParticleCollisionWorld.h"
#include "platform/render/ParticleSystem.h"

namespace kelvane::test {
namespace {

// A floor at y = 0 that every particle on any layer hits: stands in for the physics layer.
class Floor : public ParticleCollisionWorld {
public:
    GameObject* object = nullptr;
    bool Raycast(const glm::vec3& from, const glm::vec3& to, std::uint32_t, Hit& hit) const override
    {
        // Only a downward crossing counts, which also keeps the divisor below positive. From y =
        // 0.05 to y = -0.15 the fraction is 0.05 / 0.2 = 0.25.
        if (from.y < 0.0f || to.y >= 0.0f) {
            return false;
        }
        hit.fraction = from.y / (from.y - to.y);
        hit.point = from + (to - from) * hit.fraction;
        hit.normal = {0.0f, 1.0f, 0.0f};
        hit.object = object;
        return true;
    }
    bool Contains(const GameObject&, const glm::vec3&, bool& known) const override
    {
        known = false;
        return false;
    }
};

class Catcher : public Cloneable<Catcher> {
public:
    int hits = 0;
    void OnParticleCollision(GameObject&) override { ++hits; }
};

class Particles : public RunFixture {
protected:
    ParticleSystem& MakeSystem()
    {
        GameObject& object = Make("Effect");
        auto& system = object.AddComponent<ParticleSystem>();
        // With no steady emission and no start speed, particles come only from bursts or Emit and
        // move only by gravity.
        system.rateOverTime = 0.0f;
        system.startLifetime = 0.5f;
        system.startSpeed = 0.0f;
        return system;
    }
};

TEST_F(Particles, ABurstEmitsItsCountAndTheSystemDiesWithItsLastParticle)
{
    ParticleSystem& system = MakeSystem();
    system.duration = 0.2f;
    system.bursts = {{0.0f, 5, 5}};
    system.Play();
    Frames(1);
    EXPECT_EQ(system.particleCount(), 5);
    EXPECT_TRUE(system.IsAlive());
    // Sixteen frames in total lie between the 0.2 s duration and the 0.5 s lifetime; the twenty
    // after them pass the lifetime too.
    Frames(15); // past the duration: no longer emitting, particles still flying
    EXPECT_FALSE(system.isPlaying());
    EXPECT_TRUE(system.IsAlive());
    Frames(20);
    EXPECT_EQ(system.particleCount(), 0);
    EXPECT_FALSE(system.IsAlive());
}

TEST_F(Particles, ParticlesFallUnderGravityAndCanBeReadAndWritten)
{
    ParticleSystem& system = MakeSystem();
    system.gravityModifier = 1.0f;
    system.startLifetime = 5.0f;
    system.Emit(3);
    system.Simulate(0.5f);
    std::vector<Particle> buffer(10);
    ASSERT_EQ(system.GetParticles(buffer), 3);
    EXPECT_NEAR(buffer[0].velocity.y, -9.81f * 0.5f, 1e-4f);
    buffer[0].remainingLifetime = 0.0f; // written back dead
    buffer[1].position = {4.0f, 4.0f, 0.0f};
    // Only the first 3 of the 10 entries count. The dead one is dropped, so the moved particle
    // shifts from index 1 to 0.
    system.SetParticles(buffer, 3);
    ASSERT_EQ(system.particleCount(), 2);
    EXPECT_EQ(system.particles()[0].position, glm::vec3(4.0f, 4.0f, 0.0f));
}

TEST_F(Particles, KillZonesEndParticlesThatEnterThem)
{
    ParticleSystem& system = MakeSystem();
    system.startLifetime = 5.0f;
    system.gravityModifier = 2.0f;
    GameObject& zone = Make("Destroyer");
    zone.transform().SetPosition({0.0f, -3.0f, 0.0f});
    // Height 1 around y = -3 spans -3.5 to -2.5, so a live particle below -3.5 would have passed
    // through the zone.
    zone.transform().SetLocalScale({20.0f, 1.0f, 10.0f});
    system.killZones.push_back(zone.ref());
    system.Emit(4);
    for (int i = 0; i < 60 && system.particleCount() > 0; ++i) {
        system.Simulate(1.0f / 60.0f);
        for (const Particle& p : system.particles()) {
            EXPECT_GT(p.position.y, -3.5f);
        }
    }
    EXPECT_EQ(system.particleCount(), 0);
}

TEST_F(Particles, CollisionsBounceAndReachBothObjectsOnce)
{
    Floor floor;
    GameObject& paddle = Make("Paddle");
    floor.object = &paddle;
    auto& paddleCatcher = paddle.AddComponent<Catcher>();
    ParticleCollisionWorld::Install(*run, &floor);
    ParticleSystem& system = MakeSystem();
    auto& own = system.gameObject().AddComponent<Catcher>();
    system.transform().SetPosition({0.0f, 0.05f, 0.0f});
    system.startLifetime = 5.0f;
    system.gravityModifier = 1.0f;
    system.collisionEnabled = true;
    system.bounce = 1.0f;
    system.Emit(3);
    // A free fall of 0.2 s covers about 0.196 units, more than the 0.05 to the floor, so all three
    // particles hit in this one call.
    system.Simulate(0.2f);
    // Messages are sent once per object, not per particle; the three separate contacts are read
    // through the events below.
    EXPECT_EQ(own.hits, 1);
    EXPECT_EQ(paddleCatcher.hits, 1);
    std::vector<ParticleCollisionEvent> events;
    EXPECT_EQ(system.GetCollisionEvents(paddle, events), 3);
    for (const Particle& p : system.particles()) {
        EXPECT_GT(p.velocity.y, 0.0f); // bounced up
    }
    // The floor is a local variable, so it must be uninstalled before it goes out of scope while
    // the run lives on.
    ParticleCollisionWorld::Install(*run, nullptr);
}

} // namespace
} // namespace kelvane::test
