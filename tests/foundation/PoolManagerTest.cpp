/*
 * Checks the reuse of object copies, material copies and particle effects through the manager,
 * which keeps a pool per template and finds the right one from a template or a returned copy. A
 * copy goes out active, comes back inactive and is handed out again before a new one is made.
 * Particle effects differ: a periodic check returns them once they have finished, so those cases
 * depend on how much game time the frames add up to. Misuse is logged and leaves the pools
 * unchanged.
 */
#include <gtest/gtest.h>

#include "RunFixture.h"
#include "foundation/PoolManager.h"

namespace kelvane::test {
namespace {

class Pools : public RunFixture {
protected:
    Pools()
    {
        ball = &run->templates().Create("Ball");
        effect = &run->templates().Create("Spark");
        ParticleSystem& system = effect->AddComponent<ParticleSystem>();
        // Emission runs for 0.3 s and a particle born at its end lives another 0.3 s, so the
        // effect is alive for up to 0.6 s. The automatic return test counts its frames from this
        // sum.
        system.duration = 0.3f;
        system.startLifetime = 0.3f;
    }
    PoolManager& manager() { return *PoolManager::instance(); }

    GameObject* ball = nullptr;
    GameObject* effect = nullptr;
};

// Starting from zero makes growth visible: a take makes one copy if none is free, rather than a
// batch. Copies sit under the pool's container, which sits under the manager's.
TEST_F(Pools, AnEmptyPoolGrowsByExactlyOnePerTake)
{
    ObjectPool* pool = manager().CreatePool(*ball, 0);
    ASSERT_NE(pool, nullptr);
    EXPECT_EQ(pool->allocatedCount(), 0u);
    GameObject* first = manager().GetInstance(*ball, glm::vec3(1.0f, 2.0f, 0.0f));
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(pool->allocatedCount(), 1u);
    EXPECT_TRUE(first->activeSelf());
    EXPECT_EQ(first->transform().position(), glm::vec3(1.0f, 2.0f, 0.0f));
    EXPECT_EQ(first->transform().parent(), &pool->container()->transform());
    EXPECT_EQ(pool->container()->transform().parent(), &manager().GetPoolsContainer()->transform());

    manager().ReturnInstance(*first);
    EXPECT_FALSE(first->activeSelf());
    EXPECT_EQ(manager().GetInstance(*ball), first); // last in, first out
    // The one free copy has just been taken again, so this call has to make a second, bringing the
    // count to 2.
    EXPECT_NE(manager().GetInstance(*ball), first);
    EXPECT_EQ(pool->allocatedCount(), 2u);
    EXPECT_TRUE(log.Lines().empty());
}

// If the second return were accepted, the same copy would be in the free list twice and two
// callers would share it. The two takes at the end prove it is there once.
TEST_F(Pools, ADoubleReturnIsRefusedAndTheCopyIsHandedOutOnce)
{
    manager().CreatePool(*ball, 1);
    GameObject* instance = manager().GetInstance(*ball);
    manager().ReturnInstance(*instance);
    manager().ReturnInstance(*instance);
    EXPECT_EQ(log.Texts(), (std::vector<std::string>{"Instance 'Ball' was already returned to its pool."}));
    EXPECT_EQ(manager().GetInstance(*ball), instance);
    EXPECT_NE(manager().GetInstance(*ball), instance);
}

// The destroyed copy was the last one returned, so it is the first candidate for the next take.
// The pool must notice, drop it from its count, from 2 to 1, warn, and hand out the remaining one.
TEST_F(Pools, ACopyDestroyedFromOutsideIsNeverHandedOut)
{
    ObjectPool* pool = manager().CreatePool(*ball, 2);
    GameObject* a = manager().GetInstance(*ball);
    manager().ReturnInstance(*a);
    Destroy(*a);
    Frames(1);
    GameObject* next = manager().GetInstance(*ball);
    ASSERT_NE(next, nullptr);
    EXPECT_FALSE(next->isDestroyed());
    EXPECT_EQ(pool->allocatedCount(), 1u);
    EXPECT_EQ(log.Texts(LogLevel::Warning), (std::vector<std::string>{"[ObjectPool] A pooled copy of 'Ball' was destroyed outside its pool"}));
}

TEST_F(Pools, FailuresAreLoggedWithTheirTexts)
{
    GameObject& stranger = Make("Stranger");
    Material glow{"Glow"};
    manager().CreatePool(*ball, 1);
    manager().CreatePool(*ball, 1);
    // An existing pool makes this call do nothing: no log line, and no growth to 5, as the count
    // of 1 at the end confirms.
    manager().CreatePoolIfNotExists(*ball, 5);
    EXPECT_EQ(manager().GetInstance(*effect), nullptr);
    manager().ReturnInstance(stranger);
    EXPECT_EQ(manager().GetInstance(glow), nullptr);
    manager().CreatePool(glow, 1);
    manager().CreatePool(glow, 1);
    Material loose{"Loose"};
    manager().ReturnInstance(loose);
    EXPECT_EQ(log.Texts(), (std::vector<std::string>{
                               "Pool for 'Ball' already exists",
                               "Template 'Spark' not found in any pool.",
                               "Instance 'Stranger' not found in any pool.",
                               "Material 'Glow' not found in any pool.",
                               "Material Pool for 'Glow' already exists",
                               "Material Instance 'Loose' not found in any pool.",
                           }));
    EXPECT_EQ(manager().GetPool(*ball)->allocatedCount(), 1u);
}

// A copy can be recoloured without touching its source material, and a returned copy comes back as
// the same object.
TEST_F(Pools, MaterialCopiesAreIndependentAndReused)
{
    Material glow{"Glow"};
    glow.color = {1.0f, 0.0f, 0.0f, 1.0f};
    manager().CreatePool(glow, 1);
    Material* copy = manager().GetInstance(glow);
    ASSERT_NE(copy, nullptr);
    copy->color.g = 1.0f;
    EXPECT_EQ(glow.color.g, 0.0f);
    EXPECT_EQ(copy->name, "Glow (Instance)");
    manager().ReturnInstance(*copy);
    EXPECT_EQ(manager().GetInstance(glow), copy);
}

TEST_F(Pools, ParticleEffectsComeBackByThemselvesOnceFinished)
{
    ParticleSystemPool* pool = manager().CreatePool<ParticleSystemPool>(*effect, 1);
    Frames(1); // the periodic check starts on the manager's first frame
    GameObject* spark = manager().GetInstance(*effect);
    ASSERT_NE(spark, nullptr);
    EXPECT_TRUE(spark->GetComponent<ParticleSystem>()->isPlaying());
    EXPECT_TRUE(pool->IsInUse());

    // Returning an effect by hand is refused with a warning and it goes on playing, since the
    // periodic check is what returns it.
    manager().ReturnInstance(*spark);
    EXPECT_EQ(log.Texts(LogLevel::Warning),
              (std::vector<std::string>{"ParticleSystemPool instances are automatically returned! You don't need to call this method"}));
    EXPECT_TRUE(spark->activeSelf());

    // Thirty frames of 1/60 s make 0.5 s, so a check in that time still finds the effect alive.
    // Forty more pass the 0.6 s mark and the next check at about 1 s, which returns it.
    Frames(30); // alive for 0.6 s; the check runs every 0.5 s
    EXPECT_TRUE(pool->IsInUse());
    Frames(40);
    EXPECT_FALSE(pool->IsInUse());
    EXPECT_FALSE(spark->activeSelf());
    EXPECT_EQ(pool->freeCount(), 1u);
}

TEST_F(Pools, HighSpeedModeChecksEveryFifthOfASecondUntilOneAndAHalfSecondsAfterTheLastCall)
{
    manager();
    Frames(1); // first check at t = 1/60
    const auto intervalAfter = [&](float seconds) {
        // Runs until `seconds` of game time, returning the interval the check is using then.
        while (run->time().time() < seconds - 1e-4f) {
            run->Frame(1.0 / 60.0);
        }
        return manager().highSpeedMode() ? PoolManager::CHECK_PARTICLE_POOLS_INTERVAL_HIGHSPEEDMODE
                                         : PoolManager::CHECK_PARTICLE_POOLS_INTERVAL;
    };
    manager().SetHighSpeedMode();
    EXPECT_FLOAT_EQ(intervalAfter(1.0f), 0.2f);
    // Each call restarts the 1.5 s. Counted from the first call the mode would have ended at about
    // 1.5 s; counted from this one it lasts to 1.0 + 1.5 = 2.5 s, so 2.4 s is still fast and 2.8 s
    // is back to normal.
    manager().SetHighSpeedMode(); // at about 1.0 s: extends the mode to about 2.5 s
    EXPECT_FLOAT_EQ(intervalAfter(2.4f), 0.2f);
    EXPECT_FLOAT_EQ(intervalAfter(2.8f), 0.5f);
}

} // namespace
} // namespace kelvane::test
