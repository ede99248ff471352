#pragma once
#include "foundation/SceneIndexes.h"
#include "platform/objects/Component.h"
#include "platform/objects/Ref.h"
#include "platform/objects/Sequence.h"

namespace kelvane {

class MultilanguageString;
class Runtime;
class TextRenderer;

// Switches between the game's four scenes. Every switch but a restart passes through the small loader
// scene, whose SceneLoader component shows "LOADING..." and then loads the scene asked for; the intro
// loads the main menu itself, in the background. Run-wide services survive the switches.
//
// The scene to load next (which is also the current scene once it is shown) and whether the run has
// loaded a scene yet are per run, so every test starts at the main menu with a first load to come.
class SceneLoader : public Cloneable<SceneLoader> {
public:
    enum class Scenes : int {
        LogoIntro = SceneIndexes::INTRO,
        Loader = SceneIndexes::LOADER,
        MainMenu = SceneIndexes::MAIN_MENU,
        PlayLevel = SceneIndexes::PLAY,
    };
    static constexpr int SceneLoaderSceneBuildIndex = SceneIndexes::LOADER;
    static constexpr int DefaultSceneBuildIndex = SceneIndexes::MAIN_MENU;
    // End-of-frame points every load waits before loading, and the extra ones of the run's first load
    // (the first frames of a run are the slow ones: the busy indicator gets to show).
    static constexpr int FRAME_ENDS_BEFORE_LOADING = 2;
    static constexpr int FIRST_LOAD_EXTRA_FRAME_ENDS = 12;

    struct State {
        int sceneBuildIndex = DefaultSceneBuildIndex;
        bool firstTimeLoading = true;
    };

    // Scene data: the loader scene's caption.
    Ref<TextRenderer> loadingText;

    // "LOADING..." / "CARGANDO...".
    static const MultilanguageString& loadingString();

    // Shows the loader scene, which then loads `sceneBuildIndex`. The loader's own index and any index
    // outside the game's scenes are refused with an error line and change nothing (false).
    static bool Load(int sceneBuildIndex);
    // The main menu: a level left, a cloud record adopted.
    static bool LoadDefaultScene() { return Load(DefaultSceneBuildIndex); }
    // The scene after the current one: the level selection going to the play scene.
    static bool LoadNextScene();
    static bool LoadPreviousScene();
    // The current scene again, directly, without the loader scene (a level restart).
    static void Reload();
    // The loading sequence. Synchronous: the scene replaces this one after the waits, with the busy
    // indicator still running (the new scene's LoadingIndicatorStop ends it). Asynchronous: the scene is
    // built in the background and shown once ready, the indicator stopped just before.
    static Sequence LoadSceneEvent(bool asynchronousMode);

    // The current run's state.
    static State& state();
    static State& state(Runtime& run);
    static int SceneBuildIndex() { return state().sceneBuildIndex; }
    static bool IsLoadableScene(int sceneBuildIndex);

    // The loader scene's first frame: the caption in the current language, then the synchronous load.
    void Start() override;
    void RemapReferences(const CloneMap& map) override;
};

} // namespace kelvane
