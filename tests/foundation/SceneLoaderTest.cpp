/*
 * Checks how the game moves between scenes: which scenes get built, in what order, after how many
 * frames, and which requests are refused. Ordinary loads pass through the loader scene at index 1,
 * which waits some frame ends before loading the target; the intro loads the menu in the
 * background and a restart loads its scene directly, both without the loader. Stub scenes record
 * their index as they are built, and the tests compare that record after running frames. The
 * loader's shared state carries the current index and whether a first load has taken place.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "RunFixture.h"
#include "foundation/LoadingIndicatorStop.h"
#include "foundation/SceneLoader.h"
#include "platform/objects/SceneManager.h"
#include "platform/services/BusyIndicator.h"

namespace kelvane::test {
namespace {

// The intro's part in scene flow: on its first frame, the background load of the next scene.
class IntroStub : public Cloneable<IntroStub> {
public:
    void Start() override { StartSequence(SceneLoader::LoadSceneEvent(true)); }
};

// Four scenes as the game registers them, each noting its build index when it is built.
class SceneLoaderTest : public RunFixture {
protected:
    SceneLoaderTest()
    {
        SceneManager& scenes = run->scenes();
        // The builders hold the shared vector by value, so it lives as long as any of them does.
        // Since they all point at the same vector, a test must empty it in place and not replace
        // it.
        scenes.Register(0, "Intro", [built = m_built](Scene& scene) {
            built->push_back(0);
            scene.CreateObject("Intro").AddComponent<IntroStub>();
        });
        scenes.Register(1, "Loader", [built = m_built](Scene& scene) {
            built->push_back(1);
            scene.CreateObject("SceneLoader").AddComponent<SceneLoader>();
        });
        for (int index : {2, 3}) {
            scenes.Register(index, "Scene" + std::to_string(index), [built = m_built, index](Scene& scene) {
                built->push_back(index);
                scene.CreateObject("LoadingIndicatorStop").AddComponent<LoadingIndicatorStop>();
            });
        }
    }

    // The scenes built from now until `index` is the active scene (at most 60 frames).
    std::vector<int> BuiltUntil(int index)
    {
        m_built->clear();
        for (int frame = 0; frame < 60; ++frame) {
            Frames(1);
            // The active index alone is not enough, because a reload of the current scene
            // satisfies it from the start; waiting for loading to end as well covers that case.
            if (run->scenes().activeSceneIndex() == index && !run->scenes().isLoading()) {
                break;
            }
        }
        return *m_built;
    }

    // Frames until `index` is the active scene.
    int FramesUntil(int index)
    {
        // Frames are counted from 1, so a result of 1 means the scene was active after a single
        // frame. A result of -1 means it did not appear within 60.
        for (int frame = 1; frame <= 60; ++frame) {
            Frames(1);
            if (run->scenes().activeSceneIndex() == index) {
                return frame;
            }
        }
        return -1;
    }

    bool BusyIndicatorRunning() { return run->services().busyIndicator().IsRunning(); }

    std::vector<std::string> LoaderErrors()
    {
        std::vector<std::string> out;
        for (const std::string& line : log.Texts(LogLevel::Error)) {
            // Searching backwards from position 0 can match at the very start alone, so this is a
            // prefix test. Leaving out the closing bracket lets it accept "[SceneLoader.Load]"
            // too.
            if (line.rfind("[SceneLoader", 0) == 0) {
                out.push_back(line);
            }
        }
        return out;
    }

    std::shared_ptr<std::vector<int>> m_built = std::make_shared<std::vector<int>>();
};

TEST_F(SceneLoaderTest, ARunGoesThroughTheScenesInOrder)
{
    run->scenes().LoadScene(0);
    EXPECT_EQ(BuiltUntil(2), (std::vector<int>{0, 2})) << "start: the intro loads the main menu itself";
    EXPECT_EQ(SceneLoader::SceneBuildIndex(), 2);

    struct Step {
        const char* what;
        // A plain function pointer is enough because the lambdas capture nothing. The restart
        // returns true itself, since its result is not taken from Reload.
        bool (*act)();
        int target;
        std::vector<int> built;
    };
    // Each step starts where the previous one ended, so the order matters. A level start from 2
    // builds the loader and then 3, a restart builds 3 alone, and a return to the menu goes
    // through the loader again, even when the menu is already showing.
    const Step steps[] = {
        {"level start", [] { return SceneLoader::LoadNextScene(); }, 3, {1, 3}},
        {"restart", [] { SceneLoader::Reload(); return true; }, 3, {3}},
        {"quit", [] { return SceneLoader::LoadDefaultScene(); }, 2, {1, 2}},
        {"cloud record adopted", [] { return SceneLoader::LoadDefaultScene(); }, 2, {1, 2}},
    };
    for (const Step& step : steps) {
        EXPECT_TRUE(step.act()) << step.what;
        EXPECT_EQ(BuiltUntil(step.target), step.built) << step.what;
        EXPECT_EQ(SceneLoader::SceneBuildIndex(), step.target) << step.what;
        // The new scene gets one more frame for its components to run before the busy indicator is
        // checked.
        Frames(1);
        EXPECT_FALSE(BusyIndicatorRunning()) << step.what << ": the busy indicator was left running";
    }
    EXPECT_TRUE(LoaderErrors().empty());
}

// The longer wait belongs to the first load of a run, so the 14-frame case must come first in the
// list; that load clears the flag and the later ones wait 2.
TEST_F(SceneLoaderTest, TheFirstLoadWaitsFourteenFrameEndsAndLaterOnesTwo)
{
    run->scenes().LoadScene(2);
    Frames(1);
    ASSERT_TRUE(SceneLoader::state().firstTimeLoading);
    struct Load {
        int target;
        int frameEnds;
    };
    for (const Load load : {Load{3, 14}, Load{2, 2}, Load{3, 2}}) {
        ASSERT_TRUE(SceneLoader::Load(load.target));
        ASSERT_EQ(FramesUntil(1), 1) << "the loader scene shows at the end of the frame";
        // The loader starts on its first frame; each wait is one frame's end, the load at the last one.
        EXPECT_EQ(FramesUntil(load.target), load.frameEnds) << "to " << load.target;
        EXPECT_FALSE(SceneLoader::state().firstTimeLoading);
    }
}

// After two frames the intro's background load is still waiting and the indicator is on.
// FramesUntil returns on the very frame the menu becomes active, so the indicator must already be
// off by then, with no extra frame allowed.
TEST_F(SceneLoaderTest, TheBackgroundLoadStopsTheBusyIndicatorBeforeShowingTheScene)
{
    run->scenes().LoadScene(0);
    Frames(2);
    EXPECT_TRUE(BusyIndicatorRunning()) << "it runs through the waits";
    ASSERT_GT(FramesUntil(2), 0);
    EXPECT_FALSE(BusyIndicatorRunning());
}

TEST_F(SceneLoaderTest, LoadsOfTheLoaderOrOfNoSceneAreRefusedAndChangeNothing)
{
    struct Case {
        const char* what;
        int current; // the scene shown
        bool (*act)();
        int refused;
    };
    const Case cases[] = {
        {"previous scene from the main menu (the loader)", 2, [] { return SceneLoader::LoadPreviousScene(); }, 1},
        {"previous scene from the intro", 0, [] { return SceneLoader::LoadPreviousScene(); }, -1},
        {"next scene from play", 3, [] { return SceneLoader::LoadNextScene(); }, 4},
        {"the loader itself", 2, [] { return SceneLoader::Load(1); }, 1},
    };
    for (const Case& c : cases) {
        log.Clear();
        // The current index is set directly, without loading a scene, so any load in progress
        // afterwards could have come from the refused call alone. The targets follow from it: 2 -
        // 1 is the loader, 0 - 1 lies below the first scene, and 3 + 1 lies past the last.
        SceneLoader::state().sceneBuildIndex = c.current;
        EXPECT_FALSE(c.act()) << c.what;
        EXPECT_EQ(SceneLoader::SceneBuildIndex(), c.current) << c.what;
        EXPECT_FALSE(run->scenes().isLoading()) << c.what;
        EXPECT_EQ(LoaderErrors(),
                  std::vector<std::string>{"[SceneLoader.Load] Refused to load scene build index " + std::to_string(c.refused)})
            << c.what;
    }
}

} // namespace
} // namespace kelvane::test
