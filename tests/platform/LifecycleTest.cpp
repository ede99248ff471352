/*
 * Checks the life of game objects and components: the order of their calls, destruction, copying
 * from templates, lookups and scene loads. Recorder components and the small classes below write a
 * line into a shared journal for each call, and the tests compare the journal with the expected
 * list. Some calls come at once, from AddComponent, SetActive, SetEnabled or Destroy, while the
 * others need run->Frame. That is why the journal is cleared between steps and checked before and
 * after a frame.
 */
#include <gtest/gtest.h>

#include "RunFixture.h"
#include "Recorder.h"

namespace kelvane::test {
namespace {

using Journal = std::vector<std::string>;

class Lifecycle : public RunFixture {
protected:
    Journal journal; // outlives the run's objects, which write into it until teardown
};

TEST_F(Lifecycle, CallsRunInTheFrameOrder)
{
    GameObject& object = Make("A");
    object.AddComponent<Recorder>(&journal);
    // Awake and OnEnable have run by the time AddComponent returns; Start waits for the first
    // frame.
    EXPECT_EQ(journal, (Journal{"A.Awake", "A.OnEnable"}));

    journal.clear();
    run->Frame(1.0 / 60.0);
    EXPECT_EQ(journal, (Journal{"A.Start", "A.FixedUpdate", "A.Update", "A.LateUpdate"}));

    journal.clear();
    object.SetActive(false);
    object.SetActive(true);
    Destroy(object);
    // Switching off and on repeats neither Awake nor Start. Destroy sends OnDisable at once, but
    // OnDestroy comes only with the next frame.
    EXPECT_EQ(journal, (Journal{"A.OnDisable", "A.OnEnable", "A.OnDisable"}));
    run->Frame(1.0 / 60.0);
    EXPECT_EQ(journal.back(), "A.OnDestroy");
    EXPECT_EQ(scene().Find("A"), nullptr);
}

TEST_F(Lifecycle, AwakeWaitsForTheObjectToBeActiveAndStartWaitsForEnabled)
{
    GameObject& parent = Make("P");
    GameObject& child = scene().CreateObject("C", &parent.transform());
    // Switched off before the component is added, because on an active object Awake would run
    // inside AddComponent. The child itself is never switched off; its parent's state is enough to
    // hold Awake back.
    parent.SetActive(false);
    Recorder& recorder = child.AddComponent<Recorder>(&journal);
    EXPECT_TRUE(journal.empty());

    recorder.SetEnabled(false);
    parent.SetActive(true);
    EXPECT_EQ(journal, (Journal{"C.Awake"})); // awake even while disabled
    run->Frame(1.0 / 60.0);
    EXPECT_EQ(journal, (Journal{"C.Awake"}));

    // The component was awake but disabled, so OnEnable and Start were still owed. They come now
    // in that order, without a second Awake.
    recorder.SetEnabled(true);
    run->Frame(1.0 / 60.0);
    EXPECT_EQ(journal, (Journal{"C.Awake", "C.OnEnable", "C.Start", "C.FixedUpdate", "C.Update", "C.LateUpdate"}));
}

TEST_F(Lifecycle, DestroyedObjectStopsAtOnceAndItsRefGoesStale)
{
    GameObject& object = Make("A");
    scene().CreateObject("Child", &object.transform()).AddComponent<Recorder>(&journal);
    Ref<GameObject> ref = object.ref();
    run->Frame(1.0 / 60.0);
    journal.clear();

    Destroy(object);
    EXPECT_TRUE(ref); // freed at the end of the frame
    EXPECT_TRUE(object.isDestroyed());
    run->Frame(1.0 / 60.0);
    // The parent was destroyed, yet its child's component gets both calls. No Update stands
    // between them, so a destroyed tree takes no part in the frame that frees it.
    EXPECT_EQ(journal, (Journal{"Child.OnDisable", "Child.OnDestroy"}));
    EXPECT_FALSE(ref);
    EXPECT_TRUE(ref.IsStale());
}

// A component that keeps a reference to another object of its own tree.
class Holder : public Cloneable<Holder> {
public:
    Ref<GameObject> target;
    GameObject* rawTarget = nullptr;
    // Called on the copy with the pairs of originals and copies. Map gives the counterpart of an
    // object inside the copied tree and hands back the same object for one outside it. A reference
    // left out here would go on pointing into the template.
    void RemapReferences(const CloneMap& map) override
    {
        target = map.Map(target);
        rawTarget = map.Map(rawTarget);
    }
};

TEST_F(Lifecycle, InstantiateCopiesTheTreeAndPointsReferencesIntoTheCopy)
{
    GameObject& prototype = run->templates().Create("Ball");
    GameObject& glow = run->templates().scene().CreateObject("Glow", &prototype.transform());
    glow.transform().SetLocalPosition({0.0f, 0.5f, 0.0f});
    GameObject outside(scene(), "Outside"); // not part of the tree: stays as it is
    Holder& holder = prototype.AddComponent<Holder>();
    holder.target = glow.ref();
    holder.rawTarget = &outside;
    prototype.AddComponent<Recorder>(&journal, "ball");
    // The template's component is awake neither now nor later; the two journal lines below come
    // from the copy alone.
    EXPECT_TRUE(journal.empty()); // templates never wake

    GameObject& copy = Instantiate(prototype, {2.0f, 3.0f, 0.0f}, glm::quat(1, 0, 0, 0));
    EXPECT_EQ(journal, (Journal{"ball.Awake", "ball.OnEnable"}));
    ASSERT_EQ(copy.transform().childCount(), 1u);
    GameObject& copiedGlow = copy.transform().GetChild(0)->gameObject();
    EXPECT_NE(&copiedGlow, &glow);
    EXPECT_EQ(copy.GetComponent<Holder>()->target.get(), &copiedGlow);
    EXPECT_EQ(copy.GetComponent<Holder>()->rawTarget, &outside);
    // The copy stands at y = 3 without rotation and the glow is 0.5 above it: 3 + 0.5 = 3.5. The
    // local offset was copied, not the world position.
    EXPECT_FLOAT_EQ(copiedGlow.transform().position().y, 3.5f);
    EXPECT_EQ(copy.scene(), &scene());
}

// Classes that define their frame calls at different depths, as the menus do (a menu's Update comes
// from its base class).
class NotesFrames : public Cloneable<NotesFrames> {
public:
    // Set by the test after the component is added, so Note may be called only from frame calls,
    // which come later.
    Journal* journal = nullptr;
    void Note(const std::string& call) { journal->push_back(gameObject().name() + "." + call); }
};
class UpdatesOnly : public Cloneable<UpdatesOnly, NotesFrames> {
public:
    void Update() override { Note("Update"); }
};
// Names UpdatesOnly as the base of its Cloneable, so the Update found there is added to its own
// LateUpdate.
class InheritsItsUpdate : public Cloneable<InheritsItsUpdate, UpdatesOnly> {
public:
    void LateUpdate() override { Note("LateUpdate"); }
};
// The private override must be found too; access does not change which calls a class defines.
class PrivateFixedUpdate : public Cloneable<PrivateFixedUpdate, NotesFrames> {
private:
    void FixedUpdate() override { Note("FixedUpdate"); }
};
// Made without a Cloneable of its own: its frame calls cannot be seen from its base's.
class WithoutOwnCloneable : public UpdatesOnly {
public:
    void FixedUpdate() override { Note("FixedUpdate"); }
};

// Worked out at compile time from the class alone, one bit for each kind of frame call. A class
// with a missing bit would be left out of that pass without any error, so each way of defining a
// call has its own line.
static_assert(FramePassesOf<NotesFrames>() == 0u);
static_assert(FramePassesOf<UpdatesOnly>() == Component::UPDATE_PASS);
static_assert(FramePassesOf<InheritsItsUpdate>() == (Component::UPDATE_PASS | Component::LATE_UPDATE_PASS));
static_assert(FramePassesOf<PrivateFixedUpdate>() == Component::FIXED_UPDATE_PASS);
static_assert(FramePassesOf<Recorder>() == Component::ALL_PASSES);

TEST_F(Lifecycle, FramePassesCallEveryClassThatDefinesTheCallInCreationOrder)
{
    // The argument serves only to name the type, since a lambda of this kind is called without
    // template arguments. The component in the scene is a new one made by AddComponent, not a copy
    // of the argument.
    const auto add = [this](const char* name, auto made) -> decltype(made)& {
        auto& component = Make(name).AddComponent<decltype(made)>();
        component.journal = &journal;
        return component;
    };
    add("Plain", NotesFrames{});
    add("Updates", UpdatesOnly{});
    add("Inherits", InheritsItsUpdate{});
    add("Private", PrivateFixedUpdate{});
    add("Derived", WithoutOwnCloneable{});
    add("Later", UpdatesOnly{});
    run->Frame(1.0 / 60.0);
    // The passes run one after the other over all objects, and creation order holds within each
    // pass. "Plain" defines no frame call and does not appear. "Derived" appears in two passes,
    // its own FixedUpdate and the Update it inherits.
    EXPECT_EQ(journal, (Journal{"Private.FixedUpdate", "Derived.FixedUpdate", "Updates.Update", "Inherits.Update",
                                "Derived.Update", "Later.Update", "Inherits.LateUpdate"}));

    // Switched off and on, or destroyed: each keeps its place or leaves.
    journal.clear();
    scene().Find("Inherits")->SetActive(false);
    Destroy(*scene().Find("Updates"));
    run->Frame(1.0 / 60.0);
    // Find passes over inactive objects unless told otherwise, so the second argument is needed to
    // reach the one switched off above.
    scene().Find("Inherits", true)->SetActive(true);
    journal.clear();
    run->Frame(1.0 / 60.0);
    // "Inherits" still comes before "Derived" and "Later": switching it back on returned it to its
    // old place, not to the end. "Updates" has left.
    EXPECT_EQ(journal, (Journal{"Private.FixedUpdate", "Derived.FixedUpdate", "Inherits.Update", "Derived.Update",
                                "Later.Update", "Inherits.LateUpdate"}));
}

TEST_F(Lifecycle, LookupsByNameTagAndType)
{
    GameObject& a = Make("Brick");
    a.SetTag("Brick");
    a.AddComponent<Recorder>();
    GameObject& b = Make("Brick");
    b.SetActive(false);
    b.AddComponent<Recorder>();
    // Both objects have this name; the inactive one is passed over. Its component is counted only
    // when the lookup asks for inactive objects as well.
    EXPECT_EQ(scene().Find("Brick"), &a);
    EXPECT_EQ(scene().FindWithTag("Brick"), &a);
    EXPECT_EQ(scene().FindObjectsOfType<Recorder>().size(), 1u);
    EXPECT_EQ(scene().FindObjectsOfType<Recorder>(true).size(), 2u);
    EXPECT_EQ(scene().Find("Nothing"), nullptr);
}

TEST_F(Lifecycle, UnknownLayerNameGivesMinusOneAndALogLine)
{
    TagsAndLayers& names = run->tagsAndLayers();
    EXPECT_EQ(names.NameToLayer("UI"), 5);
    EXPECT_EQ(names.NameToLayer("Nope"), -1);
    EXPECT_EQ(log.Texts(), (std::vector<std::string>{"[TagsAndLayers] Layer 'Nope' not found"}));
}

TEST_F(Lifecycle, PersistentSceneSurvivesALoad)
{
    run->scenes().Register(1, "Menu", [](Scene& s) { s.CreateObject("MenuRoot"); });
    GameObject& service = Make("Service");
    service.AddComponent<Recorder>(&journal);
    // Moves the object to the persistent scene, where it is looked up after the load. "Doomed"
    // stays in the scene that is replaced and must get its OnDestroy.
    DontDestroyOnLoad(service);
    Make("Doomed").AddComponent<Recorder>(&journal);
    journal.clear();

    run->scenes().LoadScene(1);
    run->Frame(1.0 / 60.0);
    EXPECT_EQ(run->activeScene().name(), "Menu");
    EXPECT_NE(run->activeScene().Find("MenuRoot"), nullptr);
    EXPECT_NE(run->scenes().persistentScene().Find("Service"), nullptr);
    EXPECT_NE(std::find(journal.begin(), journal.end(), "Doomed.OnDestroy"), journal.end());
    EXPECT_EQ(std::find(journal.begin(), journal.end(), "Service.OnDestroy"), journal.end());
}

TEST_F(Lifecycle, BackgroundLoadWaitsForActivation)
{
    bool built = false;
    run->scenes().Register(3, "Play", [&built](Scene& s) {
        built = true;
        s.CreateObject("Field");
    });
    auto operation = run->scenes().LoadSceneAsync(3);
    ASSERT_TRUE(operation);
    // Set before the first frame runs, so the load can get ready but not switch scenes.
    operation->allowSceneActivation = false;
    Frames(3);
    EXPECT_TRUE(built);
    // The new scene has been built by now, yet progress waits at 0.9 and the old scene, whose
    // build index is -1, stays active. A caller that waits for 1.0 before allowing activation
    // would wait forever.
    EXPECT_FLOAT_EQ(operation->progress, 0.9f);
    EXPECT_FALSE(operation->isDone);
    EXPECT_EQ(run->activeScene().buildIndex(), -1);

    operation->allowSceneActivation = true;
    Frames(1);
    EXPECT_TRUE(operation->isDone);
    EXPECT_FLOAT_EQ(operation->progress, 1.0f);
    EXPECT_EQ(run->activeScene().name(), "Play");
    EXPECT_NE(run->activeScene().Find("Field"), nullptr);
}

} // namespace
} // namespace kelvane::test
