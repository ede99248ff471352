/*
 * Drives a run's clock with chosen frame lengths and compares the number of fixed steps and the
 * scaled time with what 60 steps a second should give. A component that counts its own FixedUpdate
 * calls is the measuring device. The last test needs no run: it checks the ends of Random's ranges
 * and that equal seeds give equal sequences.
 */
#include <gtest/gtest.h>

#include "RunFixture.h"

namespace kelvane::test {
namespace {

class Clocks : public RunFixture {
protected:
    class StepCounter : public Cloneable<StepCounter> {
    public:
        int steps = 0;
        void FixedUpdate() override { ++steps; }
    };
};

TEST_F(Clocks, FixedStepsPerFrameFollowTheFrameLength)
{
    struct Case {
        double frameSeconds;
        int frames;
        int expectedSteps;
    };
    // The three cases each simulate one second, as in 30 * 1/30 s, so 60 steps are due whatever
    // the frame length. A fresh runtime per case keeps leftover time out of the next one.
    for (const Case& c : {Case{1.0 / 30.0, 30, 60}, Case{1.0 / 120.0, 120, 60}, Case{1.0 / 60.0, 60, 60}}) {
        Runtime fresh;
        StepCounter& counter = fresh.activeScene().CreateObject("c").AddComponent<StepCounter>();
        fresh.Frame(c.frameSeconds); // Start runs in the first frame
        int first = counter.steps;
        for (int i = 1; i < c.frames; ++i) {
            fresh.Frame(c.frameSeconds);
        }
        EXPECT_EQ(counter.steps, c.expectedSteps) << "frame " << c.frameSeconds << " first " << first;
    }
}

TEST_F(Clocks, ThirtyHertzGivesTwoStepsAndOneTwentyHertzAlternates)
{
    StepCounter& counter = Make("c").AddComponent<StepCounter>();
    run->Frame(1.0 / 30.0);
    EXPECT_EQ(counter.steps, 2);
    std::vector<int> perFrame;
    // A 1/120 s frame is half a fixed step: the first only saves up time, the second completes
    // 1/60 s and runs one step.
    for (int i = 0; i < 4; ++i) {
        const int before = counter.steps;
        run->Frame(1.0 / 120.0);
        perFrame.push_back(counter.steps - before);
    }
    EXPECT_EQ(perFrame, (std::vector<int>{0, 1, 0, 1}));
}

TEST_F(Clocks, ScaleStretchesGameTimeAndZeroRunsNoFixedStep)
{
    StepCounter& counter = Make("c").AddComponent<StepCounter>();
    run->time().SetTimeScale(0.5f);
    // 60 frames of 1/60 s at half scale make 0.5 s of game time, hence 30 steps.
    Frames(60);
    EXPECT_NEAR(run->time().time(), 0.5f, 1e-4);
    EXPECT_NEAR(run->time().unscaledTime(), 1.0f, 1e-4);
    EXPECT_EQ(counter.steps, 30);

    run->time().SetTimeScale(0.0f);
    Frames(10);
    EXPECT_EQ(counter.steps, 30);
    EXPECT_EQ(run->time().deltaTime(), 0.0f);
    EXPECT_GT(run->time().unscaledDeltaTime(), 0.0f);
}

TEST(Random, RangesIncludeBothFloatEndsAndExcludeTheIntegerTop)
{
    Random random(7);
    // With 3 excluded, 2 is the highest possible result; seeing it shows the range isn't cut short
    // by one.
    bool sawTop = false;
    for (int i = 0; i < 20000; ++i) {
        const int n = random.Range(0, 3);
        ASSERT_GE(n, 0);
        ASSERT_LT(n, 3);
        sawTop = sawTop || n == 2;
        const float f = random.Range(-1.0f, 1.0f);
        ASSERT_GE(f, -1.0f);
        ASSERT_LE(f, 1.0f);
    }
    EXPECT_TRUE(sawTop);
    EXPECT_EQ(random.Range(5, 5), 5);

    Random a(42);
    Random b(42);
    for (int i = 0; i < 10; ++i) {
        EXPECT_EQ(a.NextU32(), b.NextU32());
    }
}

} // namespace
} // namespace kelvane::test
