/*
 * Tests sequences, coroutines that a component starts and the run resumes at frames, fixed steps
 * or points in time. StartSequence runs the body at once up to its first wait, and Frames then
 * moves the run forward so that due waits end. The bodies report through pointers to locals of the
 * test, which therefore have to outlive the sequence's last step. An owner that is disabled or
 * destroyed takes its sequences with it.
 */
#include <gtest/gtest.h>

#include "RunFixture.h"

namespace kelvane::test {
namespace {

class Sequences : public RunFixture {
protected:
    // Makes a new object on each call, so two calls in one test give owners that can be stopped
    // independently.
    Component& Owner() { return Make("Owner").AddComponent<Plain>(); }

    class Plain : public Cloneable<Plain> {};
};

// Counts before it waits, so the counter is already 1 when StartSequence returns. The loop has no
// end of its own; it runs until the sequence is stopped.
Sequence CountFrames(int* counter)
{
    while (true) {
        ++*counter;
        co_await NextFrame();
    }
}

Sequence WaitThenMark(float seconds, bool real, bool* done)
{
    if (real) {
        co_await RealSeconds(seconds);
    } else {
        co_await Seconds(seconds);
    }
    *done = true;
}

TEST_F(Sequences, RunAtOnceToTheFirstWaitThenOncePerFrame)
{
    int counter = 0;
    Owner().StartSequence(CountFrames(&counter));
    EXPECT_EQ(counter, 1);
    Frames(3);
    // One count at the start and one for each of the three frames.
    EXPECT_EQ(counter, 4);
}

TEST_F(Sequences, StopWhenTheirOwnerIsDisabledOrDestroyed)
{
    int a = 0;
    int b = 0;
    Component& first = Owner();
    Component& second = Owner();
    first.StartSequence(CountFrames(&a));
    second.StartSequence(CountFrames(&b));

    first.gameObject().SetActive(false);
    Destroy(second.gameObject());
    Frames(3);
    // The 1 dates from the start of the sequence; no frame after the owner was stopped added to
    // it.
    EXPECT_EQ(a, 1);
    EXPECT_EQ(b, 1);
    EXPECT_EQ(run->sequences().RunningCount(), 0u);

    first.gameObject().SetActive(true); // re-enabling does not bring them back
    Frames(1);
    EXPECT_EQ(a, 1);
}

TEST_F(Sequences, TimeScaleZeroStopsGameTimeWaitsButNotRealTimeWaits)
{
    bool game = false;
    bool real = false;
    Component& owner = Owner();
    owner.StartSequence(WaitThenMark(0.5f, false, &game));
    owner.StartSequence(WaitThenMark(0.5f, true, &real));
    run->time().SetTimeScale(0.0f);
    Frames(60);
    EXPECT_FALSE(game);
    EXPECT_TRUE(real);

    run->time().SetTimeScale(1.0f);
    // At 60 frames a second, half a second is 30 frames; one more leaves room for rounding.
    Frames(31);
    EXPECT_TRUE(game);
}

Sequence Child(std::vector<std::string>* journal)
{
    journal->push_back("child begins");
    co_await NextFrame();
    journal->push_back("child ends");
}

Sequence Parent(std::vector<std::string>* journal)
{
    journal->push_back("parent begins");
    co_await Child(journal);
    journal->push_back("parent goes on");
    co_await EndOfFrame();
    journal->push_back("end of frame");
}

TEST_F(Sequences, AwaitingAChildRunsItToItsEnd)
{
    std::vector<std::string> journal;
    Owner().StartSequence(Parent(&journal));
    EXPECT_EQ(journal, (std::vector<std::string>{"parent begins", "child begins"}));
    Frames(1);
    // One frame is enough for all of this: the parent goes on in the same frame in which the child
    // ends, and EndOfFrame resumes before that frame is over.
    EXPECT_EQ(journal, (std::vector<std::string>{"parent begins", "child begins", "child ends", "parent goes on",
                                                 "end of frame"}));
}

Sequence FixedSteps(int* steps)
{
    while (true) {
        co_await NextFixedStep();
        ++*steps;
    }
}

TEST_F(Sequences, WaitForTheNextFixedStepAndForAPredicate)
{
    int steps = 0;
    Component& owner = Owner();
    owner.StartSequence(FixedSteps(&steps));
    // A frame of 1/30 s holds two fixed steps of 1/60 s. FixedSteps waits before it counts, so the
    // start itself adds nothing.
    Frames(1, 1.0 / 30.0);
    EXPECT_EQ(steps, 2);

    bool flag = false;
    bool done = false;
    // The pointers are passed as parameters because a coroutine keeps its own copies of those.
    // Captures would stay in the lambda object, a temporary that is gone after this statement
    // while the sequence still waits.
    owner.StartSequence([](bool* f, bool* d) -> Sequence {
        co_await Until([f] { return *f; });
        *d = true;
    }(&flag, &done));
    Frames(2);
    EXPECT_FALSE(done);
    flag = true;
    Frames(1);
    EXPECT_TRUE(done);
}

TEST_F(Sequences, TweenEndsOnItsExactEndValue)
{
    // Starting at -1 shows that the tween already calls back with 0 when it is started.
    float value = -1.0f;
    Owner().StartSequence(Tween(0.1f, [&value](float t) { value = 3.0f * t; }));
    EXPECT_FLOAT_EQ(value, 0.0f);
    Frames(1, 0.07);
    EXPECT_GT(value, 0.0f);
    EXPECT_LT(value, 3.0f);
    // Two frames make 0.14 s, past the tween's 0.1 s. The last call must get exactly 1, not 1.4,
    // hence the exact comparison with 3.
    Frames(1, 0.07);
    EXPECT_EQ(value, 3.0f);
}

TEST_F(Sequences, ASequenceMayDisableItsOwnOwner)
{
    Component& owner = Owner();
    int after = 0;
    owner.StartSequence([](GameObject* o, int* a) -> Sequence {
        co_await NextFrame();
        o->SetActive(false); // stops this very sequence once it suspends
        co_await NextFrame();
        ++*a;
    }(&owner.gameObject(), &after));
    Frames(3);
    EXPECT_EQ(after, 0);
    EXPECT_EQ(run->sequences().RunningCount(), 0u);
}

} // namespace
} // namespace kelvane::test
