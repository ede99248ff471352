/*
 * Checks how EventHandler's events treat listeners that come, go or are destroyed, also while a
 * raise is under way. Listener components subscribe and unsubscribe as they are enabled and
 * disabled, and each call appends the object's name to the fixture's journal, so the journal shows
 * who was called and in what order. A raise reaches the listeners subscribed when it began, and
 * changes made meanwhile count from the next raise, including a nested one. The last tests cover
 * allocations, destroyed components and passing an argument.
 */
#include <gtest/gtest.h>

#include "AllocationProbe.h"
#include "RunFixture.h"
#include "foundation/EventHandler.h"

namespace kelvane::test {
namespace {

// Subscribes while enabled, as every listener in the game does.
class Listener : public Cloneable<Listener> {
public:
    std::vector<std::string>* journal = nullptr;
    // Runs after the name is in the journal, so a callback can count its own call. The test with
    // the late listener relies on that.
    std::function<void(Listener&)> onRaise;

    void OnEnable() override { EventHandler::OnLocalizationChange.Subscribe(this, &Listener::OnLocalizationChange); }
    void OnDisable() override { EventHandler::OnLocalizationChange.Unsubscribe(this, &Listener::OnLocalizationChange); }
    void OnLocalizationChange()
    {
        journal->push_back(gameObject().name());
        if (onRaise) {
            onRaise(*this);
        }
    }
};

class EventHub : public RunFixture {
protected:
    Listener& Add(const std::string& name)
    {
        Listener& l = Make(name).AddComponent<Listener>();
        // The component is already subscribed when AddComponent returns, and a call dereferences
        // this pointer, so it must be set before the next raise.
        l.journal = &journal;
        return l;
    }
    std::vector<std::string> journal;
};

TEST_F(EventHub, ListenersAreCalledInTheOrderTheySubscribed)
{
    EventHandler::LocalizationChange(); // no listener: nothing happens
    Add("first");
    Add("second");
    EventHandler::LocalizationChange();
    EXPECT_EQ(journal, (std::vector<std::string>{"first", "second"}));
}

TEST_F(EventHub, ChangesDuringARaiseApplyFromTheNextRaise)
{
    Listener& first = Add("first");
    Listener& second = Add("second");
    first.onRaise = [this, &second](Listener&) {
        second.SetEnabled(false); // unsubscribes second, which is still called this time
        // The journal is cleared between the raises, so its size is 1 again in the second one and
        // another "late" is added there. That one is not called until a third raise, which is why
        // the expected list names "late" once.
        if (journal.size() == 1) {
            Add("late");
        }
    };
    EventHandler::LocalizationChange();
    EXPECT_EQ(journal, (std::vector<std::string>{"first", "second"}));
    journal.clear();
    EventHandler::LocalizationChange();
    EXPECT_EQ(journal, (std::vector<std::string>{"first", "late"}));
}

TEST_F(EventHub, UnsubscribingTwiceOrNeverSubscribedChangesNothing)
{
    Listener& a = Add("a");
    Listener& b = Add("b");
    EventHandler::OnLocalizationChange.Unsubscribe(&a, &Listener::OnLocalizationChange);
    EventHandler::OnLocalizationChange.Unsubscribe(&a, &Listener::OnLocalizationChange);
    // Listener b is subscribed to a different event, so removing it from this one finds nothing
    // and must not touch its real subscription.
    EventHandler::OnDifficultyChange.Unsubscribe(&b, &Listener::OnLocalizationChange);
    EXPECT_EQ(EventHandler::OnLocalizationChange.Count(), 1u);
    EventHandler::LocalizationChange();
    EXPECT_EQ(journal, (std::vector<std::string>{"b"}));
    a.SetEnabled(false); // its own unsubscribe finds nothing left
    b.SetEnabled(false);
    EXPECT_EQ(EventHandler::OnLocalizationChange.Count(), 0u);
}

TEST_F(EventHub, AListenerRemovedDuringARaiseIsSkippedByARaiseStartedAfter)
{
    Listener& outer = Add("outer");
    Listener& removed = Add("removed");
    int depth = 0;
    outer.onRaise = [&](Listener&) {
        // The counter stops the recursion: the first call sees 0 and raises again, the nested call
        // sees 1 and does nothing more.
        if (depth++ == 0) {
            removed.SetEnabled(false);
            EventHandler::LocalizationChange(); // nested: starts after the removal
        }
    };
    EventHandler::LocalizationChange();
    // The nested raise skips it; the outer one, begun before the removal, still reaches it.
    EXPECT_EQ(journal, (std::vector<std::string>{"outer", "outer", "removed"}));
    EXPECT_EQ(EventHandler::OnLocalizationChange.Count(), 1u);
}

// Pooled objects subscribe on every enable and unsubscribe on every disable, also from inside a raise.
TEST_F(EventHub, SubscribingAndUnsubscribingOnceWarmAllocatesNothing)
{
    auto& list = EventHandler::OnLocalizationChange;
    const auto method = &Listener::OnLocalizationChange;
    std::vector<Listener*> pooled;
    for (int i = 0; i < 8; ++i) {
        pooled.push_back(&Add("pooled " + std::to_string(i)));
    }
    // Takes one out and puts it back on alternate raises, while the list is being walked.
    Listener& extra = Add("extra");
    bool extraIn = true;
    // The first cycle moves the pooled listeners behind this one, so its change to the list
    // happens with eight listeners still to be called.
    Add("toggler").onRaise = [&](Listener&) {
        if (extraIn) {
            list.Unsubscribe(&extra, method);
        } else {
            list.Subscribe(&extra, method);
        }
        extraIn = !extraIn;
    };
    struct Plain {
        void Heard() {}
    } plain;
    auto cycle = [&] {
        for (Listener* l : pooled) {
            list.Unsubscribe(l, method);
        }
        EventHandler::OnDifficultyChange.Subscribe(&plain, &Plain::Heard);
        for (Listener* l : pooled) {
            list.Subscribe(l, method);
        }
        EventHandler::LocalizationChange();
        EventHandler::OnDifficultyChange.Unsubscribe(&plain, &Plain::Heard);
    };
    cycle(); // warm: the lists reach their largest size
    cycle();
    // The journal must not allocate either. Fifty cycles add at most 10 names each, 500 in all,
    // and the names are short enough for common std::string implementations to store in place.
    journal.reserve(journal.size() + 1000);
    EXPECT_EQ(AllocationsOf([&] {
                  for (int i = 0; i < 50; ++i) {
                      cycle();
                  }
              }),
              0);
    // The cycle ran 52 times, an even number, so `extra` is in the list again: eight pooled
    // listeners, `extra` and the toggler make 10.
    EXPECT_EQ(list.Count(), extraIn ? 10u : 9u);
    EXPECT_EQ(EventHandler::OnDifficultyChange.Count(), 0u);
}

// A plain object that forgets to unsubscribe, destroyed while still in the list.
class Forgetful : public Cloneable<Forgetful> {
public:
    int* calls = nullptr;
    void Awake() override { EventHandler::OnDifficultyChange.Subscribe(this, &Forgetful::Heard); }
    void Heard() { ++*calls; }
};

TEST_F(EventHub, ADestroyedListenerIsNeverCalledAgain)
{
    int calls = 0;
    GameObject& object = Make("forgetful");
    object.AddComponent<Forgetful>().calls = &calls;
    EventHandler::DifficultyChange();
    EXPECT_EQ(calls, 1);
    Destroy(object);
    // Lets the destruction take effect before the next raise.
    Frames(1);
    EventHandler::DifficultyChange();
    EXPECT_EQ(calls, 1);
    // Forgetful has no code that unsubscribes, so a count of zero means the event dropped the dead
    // listener itself.
    EXPECT_EQ(EventHandler::OnDifficultyChange.Count(), 0u);
}

TEST_F(EventHub, ThePositionReachesTheListener)
{
    struct Background {
        glm::vec3 last{0.0f};
        void OnPaddleMovePosition(glm::vec3 p) { last = p; }
    } background;
    EventHandler::OnPaddleMovePosition.Subscribe(&background, &Background::OnPaddleMovePosition);
    EventHandler::PaddleMovePosition({1.5f, -4.0f, 0.0f});
    EXPECT_EQ(background.last, glm::vec3(1.5f, -4.0f, 0.0f));
    // The listener is a local struct and not a component, so it must leave the list before it goes
    // out of scope.
    EventHandler::OnPaddleMovePosition.Unsubscribe(&background, &Background::OnPaddleMovePosition);
}

} // namespace
} // namespace kelvane::test
