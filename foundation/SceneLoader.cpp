/*
 * Carries a scene change through the loader scene. Load checks the target index, stores it in the
 * run's State and opens the loader scene, whose component then starts LoadSceneEvent to read the
 * index back and load that scene. The index keeps its value afterwards, so the next, previous and
 * reload calls all work from it.
 */
#include "foundation/SceneLoader.h"

#include <memory>
#include <string>

#include "foundation/DeviceTools.h"
#include "foundation/MultilanguageString.h"
#include "foundation/ScreenController.h"
#include "foundation/TextTable.h"
#include "platform/objects/GameObject.h"
#include "platform/objects/Log.h"
#include "platform/objects/Runtime.h"
#include "platform/objects/SceneManager.h"
#include "platform/text/TextRenderer.h"

namespace kelvane {

const MultilanguageString& SceneLoader::loadingString() { return TextTable::Text("SceneLoader.loadingString"); }

SceneLoader::State& SceneLoader::state() { return state(Runtime::Current()); }

SceneLoader::State& SceneLoader::state(Runtime& run) { return run.Extension<State>(); }

bool SceneLoader::IsLoadableScene(int sceneBuildIndex)
{
    // Of the indexes 0 to 3 only 1, the loader, is refused; -1 and 4 fail the range tests.
    return sceneBuildIndex >= 0 && sceneBuildIndex < SceneIndexes::COUNT && sceneBuildIndex != SceneLoaderSceneBuildIndex;
}

bool SceneLoader::Load(int sceneBuildIndex)
{
    // The loader only ever passes through: loading it as a target would show it again and again.
    if (!IsLoadableScene(sceneBuildIndex)) {
        Log::Error("[SceneLoader.Load] Refused to load scene build index " + std::to_string(sceneBuildIndex));
        return false;
    }
    Runtime& run = Runtime::Current();
    // Both scenes are checked before the state is written, so a refused call leaves the current
    // index as it was.
    if (!run.scenes().IsRegistered(SceneLoaderSceneBuildIndex) || !run.scenes().IsRegistered(sceneBuildIndex)) {
        Log::Error("[SceneLoader.Load] Scene build index " + std::to_string(sceneBuildIndex) + " is not in this run");
        return false;
    }
    state(run).sceneBuildIndex = sceneBuildIndex;
    run.scenes().LoadScene(SceneLoaderSceneBuildIndex);
    return true;
}

// From the main menu (2) this asks for the play scene (3); from there it asks for 4, which Load
// refuses.
bool SceneLoader::LoadNextScene() { return Load(state().sceneBuildIndex + 1); }

// From the play scene (3) this gives 2; from the main menu it gives 1, the loader itself, which
// Load refuses.
bool SceneLoader::LoadPreviousScene() { return Load(state().sceneBuildIndex - 1); }

void SceneLoader::Reload()
{
    Runtime& run = Runtime::Current();
    run.scenes().LoadScene(state(run).sceneBuildIndex);
}

Sequence SceneLoader::LoadSceneEvent(bool asynchronousMode)
{
    DeviceTools::StartLoadingIndicator();
    for (int i = 0; i < FRAME_ENDS_BEFORE_LOADING; ++i) {
        co_await EndOfFrame();
    }
    // The run's first load waits 2 + 12 = 14 frame ends, later ones 2.
    if (state().firstTimeLoading) {
        for (int i = 0; i < FIRST_LOAD_EXTRA_FRAME_ENDS; ++i) {
            co_await EndOfFrame();
        }
        state().firstTimeLoading = false;
    }
    SceneManager& scenes = Runtime::Current().scenes();
    // Read after the waits, so a target stored while they ran is the one that gets loaded.
    const int index = state().sceneBuildIndex;
    if (!asynchronousMode) {
        scenes.LoadScene(index);
        co_return;
    }
    std::shared_ptr<AsyncOperation> operation = scenes.LoadSceneAsync(index);
    if (!operation) {
        DeviceTools::StopLoadingIndicator(); // logged by the scene manager; nothing is coming
        co_return;
    }
    // Activation is held back so that the indicator can be stopped before the new scene takes
    // over.
    operation->allowSceneActivation = false;
    // The frame keeps the operation alive; the predicates only look at it.
    AsyncOperation* load = operation.get();
    co_await Until([load] { return load->progress >= 0.9f; });
    DeviceTools::StopLoadingIndicator();
    load->allowSceneActivation = true;
    co_await Until([load] { return load->isDone; });
}

void SceneLoader::Start()
{
    // Called for its side effect: the controller is found or created here, before the caption is
    // set and the load begins.
    ScreenController::instance();
    if (TextRenderer* text = loadingText.get()) {
        text->text = loadingString().GetString();
    }
    StartSequence(LoadSceneEvent(false));
}

void SceneLoader::RemapReferences(const CloneMap& map) { loadingText = map.Map(loadingText); }

} // namespace kelvane
