/*
 * Checks how the two kinds of singleton are found, created, de-duplicated and let go within a live
 * run. SceneService stands for the kind that goes away with its scene, RunService for the kind
 * that sits in the persistent scene and outlasts a load. Tests that change scene register it
 * first, request the load, then step frames, and only then look at the outcome.
 */
#include <gtest/gtest.h>

#include "RunFixture.h"
#include "foundation/PersistentSingleton.h"
#include "foundation/Singleton.h"

namespace kelvane::test {
namespace {

class SceneService : public Singleton<SceneService> {};

class RunService : public PersistentSingleton<RunService> {
public:
    // Counts AwakeInstance calls, so a test can tell that the instance was awakened exactly once.
    int awakened = 0;

protected:
    void AwakeInstance() override { ++awakened; }
};

class Singletons : public RunFixture {};

TEST_F(Singletons, CreatesAnObjectNamedAfterTheClassWhenNoneExists)
{
    // Must come before instance(), which creates the missing object and would turn the answer to
    // true.
    EXPECT_FALSE(SceneService::IsInstanced());
    SceneService* service = SceneService::instance();
    ASSERT_NE(service, nullptr);
    EXPECT_EQ(service->gameObject().name(), "SceneService");
    EXPECT_TRUE(SceneService::IsInstanced());
    EXPECT_EQ(SceneService::instance(), service);
    EXPECT_TRUE(log.Lines().empty());
}

TEST_F(Singletons, TwoInTheSceneRegisterTheFirstAndLogOnce)
{
    SceneService& first = Make("a").AddComponent<SceneService>();
    Make("b").AddComponent<SceneService>();
    EXPECT_EQ(SceneService::instance(), &first);
    // The second request shows that the message is not repeated: the log below must hold exactly
    // one text.
    EXPECT_EQ(SceneService::instance(), &first);
    EXPECT_EQ(log.Texts(), (std::vector<std::string>{"More than one singleton instance of 'SceneService' found in the scene."}));
}

TEST_F(Singletons, ASceneSingletonIsForgottenWithItsScene)
{
    run->scenes().Register(1, "Next", [](Scene&) {});
    SceneService* old = SceneService::instance();
    run->scenes().LoadScene(1);
    Frames(1);
    EXPECT_FALSE(SceneService::IsInstanced());
    SceneService* fresh = SceneService::instance();
    EXPECT_NE(fresh, nullptr);
    EXPECT_EQ(fresh->gameObject().scene(), &run->activeScene());
    (void)old;
}

TEST_F(Singletons, ARunWideDuplicateDestroysItsOwnObject)
{
    run->scenes().Register(1, "Later", [](Scene& s) { s.CreateObject("duplicate").AddComponent<RunService>(); });
    RunService* first = RunService::instance();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->awakened, 1);
    EXPECT_EQ(first->gameObject().scene(), &run->scenes().persistentScene());

    run->scenes().LoadScene(1);
    Frames(2);
    EXPECT_EQ(RunService::instance(), first);
    EXPECT_EQ(run->activeScene().Find("duplicate"), nullptr);
    EXPECT_TRUE(log.Lines().empty());
}

TEST_F(Singletons, TwoRunWideInstancesInTheFirstSceneLogTheTwoBlankMessage)
{
    run->scenes().Register(1, "Start", [](Scene& s) {
        s.CreateObject("a").AddComponent<RunService>();
        s.CreateObject("b").AddComponent<RunService>();
    });
    run->scenes().LoadScene(1);
    Frames(1);
    // The text is matched exactly, with two blanks before the quoted name where the scene-bound
    // kind has one.
    EXPECT_EQ(log.Texts(), (std::vector<std::string>{"More than one singleton instance of  'RunService' found in the scene."}));
    EXPECT_EQ(RunService::instance()->gameObject().name(), "a");
    Frames(1);
    EXPECT_EQ(run->activeScene().Find("b"), nullptr);
}

TEST_F(Singletons, NothingIsHandedOutOnceTheRunWideInstanceIsDestroyed)
{
    RunService* service = RunService::instance();
    Destroy(service->gameObject());
    Frames(1);
    EXPECT_EQ(RunService::instance(), nullptr);
    EXPECT_FALSE(RunService::IsInstanced());
    // Looks for a replacement object: instance() must return null without having created one.
    EXPECT_EQ(run->scenes().persistentScene().Find("RunService"), nullptr);
}

TEST_F(Singletons, EveryRunStartsWithoutInstances)
{
    RunService::instance();
    // The old run is torn down first; assignment alone would construct the new Runtime while the
    // old one still existed.
    run.reset();
    run = std::make_unique<Runtime>();
    EXPECT_FALSE(RunService::IsInstanced());
    EXPECT_NE(RunService::instance(), nullptr);
}

} // namespace
} // namespace kelvane::test
