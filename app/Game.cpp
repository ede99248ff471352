#include "app/Game.h"

#include <algorithm>
#include <filesystem>

#include "app/PlayLinks.h"
#include "app/PlayScene.h"
#include "core/GameManager.h"
#include "foundation/AudioControllerBuilder.h"
#include "foundation/AudioPlaybackLog.h"
#include "foundation/GamepadController.h"
#include "foundation/LoadingIndicatorStop.h"
#include "foundation/SceneLoader.h"
#include "foundation/TextTable.h"
#include "platform/audio/AudioSystem.h"
#include "platform/render/Graphics.h"
#include "platform/objects/Application.h"
#include "platform/objects/Log.h"
#include "platform/storage/Paths.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/input/InputInjector.h"
#include "platform/input/PointerEventSystem.h"
#include "platform/objects/Process.h"
#include "platform/objects/Runtime.h"
#include "platform/objects/Time.h"
#include "platform/objects/Scene.h"
#include "platform/objects/SceneManager.h"
#include "platform/render/Screen.h"
#include "platform/render/DesktopDisplay.h"
#include "platform/services/DesktopServices.h"
#include "play/DeviceInput.h"
#include "play/PaddleInput.h"
#include "progress/DataManager.h"
#include "progress/SettingsManager.h"
#include "ui/MainMenuInterface.h"
#include "ui/MenuScreens.h"
#include "ui/UiLog.h"

namespace kelvane {

Game::Game(const CommandLine& options, ResultWriter writeResult, std::string resourceDir)
    : m_options(options), m_writeResult(std::move(writeResult))
{
    // Without its data the game has nothing to show: one line naming the folder, and no run at all.
    const std::string resources = resourceDir.empty() ? Paths::ResourceDir() : std::move(resourceDir);
    std::error_code error;
    if (!std::filesystem::is_directory(resources, error)) {
        Refuse(EXIT_NO_DATA, "the game's data folder is missing (looked in " + resources + ")");
        return;
    }
    if (options.headless) {
        UseDefaultSignalHandling(); // nothing pumps window events, so a signal must end the run itself
    }
    Runtime::Options runtimeOptions;
    runtimeOptions.seed = options.seed;
    runtimeOptions.headless = options.headless;
    runtimeOptions.resourceDir = resources;
    runtimeOptions.persistentDataDir = Paths::PersistentDataDir(options.dataDir);
    runtimeOptions.cloudDir = options.cloudDir;
    m_runtime = std::make_unique<Runtime>(runtimeOptions);
    InstallDesktopServices(*m_runtime);
    Screen::SetSize(*m_runtime, options.width, options.height); // a window measures its drawable itself
    if (!LoadInputScript()) {
        return;
    }
    // Before the sound device: a windowed run that cannot open its window stops with that one line.
    if (!OpenWindow()) {
        return;
    }

    if (const auto project = m_runtime->resources().LoadText("project.json")) {
        m_runtime->tagsAndLayers().LoadFromJson(*project);
    } else {
        Log::Warning("[Game] No project.json in " + runtimeOptions.resourceDir + "; using the built-in layers");
    }
    // The physics world steps in the fixed steps; the window's systems (input, drawing) come after.
    PhysicsWorld::Of(*m_runtime);
    // Every player text is read once, at start, so a broken texts.json shows in the log at once.
    TextTable::Current();
    m_runtime->AddSystem<AudioSystem>(AudioSystem::CreateForPlatform(*m_runtime, options.headless));
    OpenAudioLog();
    OpenUiLog();
    AddSystems();
    RegisterScenes();
}

void Game::Refuse(int status, const std::string& reason)
{
    std::fprintf(stderr, "kelvane: %s\n", reason.c_str());
    m_exitStatus = status;
}

// --difficulty and --lang are stored as the settings menus would store them, so every scene's settings
// read them; --level chooses the level the play scene opens with.
void Game::ApplyStartOptions()
{
    Preferences& preferences = m_runtime->preferences();
    if (const auto difficulty = SettingsManager::DifficultyFromName(m_options.difficulty)) {
        preferences.SetInt(SettingsManager::PrefsKey_Difficulty, static_cast<int>(*difficulty));
    }
    if (!m_options.language.empty()) {
        const Languages language = m_options.language == "es" ? Languages::Spanish : Languages::English;
        preferences.SetInt(SettingsManager::PrefsKey_Language, static_cast<int>(language));
    }
    if (m_options.level) {
        GameManager::SetCurrentLevel(m_options.level->first, m_options.level->second);
        SceneLoader::state(*m_runtime).sceneBuildIndex = SceneIndexes::PLAY;
    }
}

Game::~Game()
{
    // The run goes first: its last music changes still reach the audio log.
    m_runtime.reset();
    if (m_audioLog && m_audioLog != stdout) {
        std::fclose(m_audioLog);
    }
    if (m_uiLog && m_uiLog != stdout) {
        std::fclose(m_uiLog);
    }
}

void Game::OpenUiLog()
{
    if (m_options.uiLog.empty()) {
        return;
    }
    m_uiLog = m_options.uiLog == "-" ? stdout : std::fopen(m_options.uiLog.c_str(), "w");
    if (!m_uiLog) {
        Log::Error("[Game] Cannot write the ui log " + m_options.uiLog);
        return;
    }
    std::FILE* out = m_uiLog;
    UiLog::Of(*m_runtime).SetWriter([out](const std::string& line) {
        std::fputs(line.c_str(), out);
        std::fputc('\n', out);
        std::fflush(out);
    });
}

bool Game::LoadInputScript()
{
    if (m_options.inputScript.empty()) {
        return true;
    }
    if (auto error = InputScript::Load(m_options.inputScript, m_script)) {
        Refuse(EXIT_REFUSED, *error);
        return false;
    }
    return true;
}

bool Game::AddInput(bool device)
{
    Runtime& run = *m_runtime;
    // The script injects before the back-end polls, so its actions arrive in the frame they are due.
    InputInjector::BeforeAdding addScript;
    if (!m_options.inputScript.empty()) {
        addScript = [this](InputInjector& injector) {
            m_runtime->AddSystem(std::make_unique<InputScript>(*m_runtime, injector, m_script));
        };
    }
    if (!device) {
        InputInjector::AddHeadlessInput(run, addScript);
        return true;
    }
    if (!m_window->AddInput(addScript)) {
        return false;
    }
    run.AddSystem(std::make_unique<PointerEventSystem>(run));
    return true;
}

void Game::OpenAudioLog()
{
    if (m_options.audioLog.empty()) {
        return;
    }
    m_audioLog = m_options.audioLog == "-" ? stdout : std::fopen(m_options.audioLog.c_str(), "w");
    if (!m_audioLog) {
        Log::Error("[Game] Cannot write the audio log " + m_options.audioLog);
        return;
    }
    std::FILE* out = m_audioLog;
    AudioPlaybackLog::Current().SetWriter([out](const std::string& line) {
        std::fputs(line.c_str(), out);
        std::fputc('\n', out);
        std::fflush(out);
    });
}

bool Game::OpenWindow()
{
    const bool offscreen = m_options.headless;
    const bool scriptShoots = std::any_of(m_script.begin(), m_script.end(),
                                          [](const InputScript::Action& a) { return a.verb == "screenshot"; });
    if (offscreen && m_options.screenshot.empty() && !scriptShoots) {
        return true; // nothing is drawn: no window
    }
    m_window = std::make_unique<DesktopDisplay>(*m_runtime);
    DesktopDisplay::Options window;
    window.width = m_options.width;
    window.height = m_options.height;
    window.offscreen = offscreen;
    if (m_window->Open(window)) {
        return true;
    }
    const std::string reason = m_window->error();
    m_window.reset();
    if (offscreen) {
        Log::Error("[Game] No offscreen drawing (" + reason + "); running without drawing");
        return true;
    }
    // Nothing would poll the window's events, so the run could never be stopped: refuse it.
    Refuse(EXIT_REFUSED, "no window (" + reason + "); --headless runs without one");
    return false;
}

void Game::AddSystems()
{
    if (!m_window) {
        // Headless: a script still plays into the headless input back-end.
        if (!m_options.inputScript.empty()) {
            AddInput(false);
        }
        return;
    }
    if (!m_options.headless) {
        if (!AddInput(true)) {
            // The input back-end pumps the window's events; without it the run could not be stopped.
            Refuse(EXIT_REFUSED, "the window's events cannot be read");
            return;
        }
    } else if (!m_options.inputScript.empty()) {
        AddInput(false);
    }
    m_window->AddRenderer();
}

void Game::RegisterScenes()
{
    // The intro makes the run-wide services; they move to the persistent scene as they wake. It shows the
    // logo and goes on to the main menu, or, with --level, straight to that level.
    SceneManager& scenes = m_runtime->scenes();
    const bool straightToLevel = m_options.level.has_value();
    scenes.Register(SceneIndexes::INTRO, "Intro", [straightToLevel](Scene& scene) {
        BuildAudioController(scene);
        GamepadController::instance(); // from the first frame on, the pad is checked every 2 s
        MenuScreens::BuildIntro(scene, straightToLevel);
    });
    scenes.Register(SceneIndexes::LOADER, "Loader", [](Scene& scene) { MenuScreens::BuildLoader(scene); });
    // Every scene the loader can show stops the busy indicator it leaves running.
    scenes.Register(SceneIndexes::MAIN_MENU, "MainMenu", [](Scene& scene) {
        scene.CreateObject("LoadingIndicatorStop").AddComponent<LoadingIndicatorStop>();
        MainMenuInterface::Build(scene);
    });
    PlayLinks::Plug();
    // The bot, when there is one, puts its own finger in place of the device.
    PaddleInput::Set(*m_runtime, std::make_shared<DeviceInput>(*m_runtime));
    PlayScene play{m_options.bot, m_options.exitOnGameOver, m_writeResult};
    scenes.Register(PlayScene::BUILD_INDEX, "Play", [play](Scene& scene) {
        scene.CreateObject("LoadingIndicatorStop").AddComponent<LoadingIndicatorStop>();
        play.Build(scene);
    });
}

bool Game::WriteScreenshot()
{
    Graphics& graphics = Graphics::Of(*m_runtime);
    if (!graphics.available()) {
        Log::Error("[Game] No renderer: cannot write the screenshot " + m_options.screenshot);
        return false;
    }
    graphics.DrawFrame();
    Image image;
    if (!graphics.ReadFrame(image) || !image.WritePng(m_options.screenshot)) {
        return false;
    }
    Log::Info("[Game] Screenshot written to " + m_options.screenshot + " (" + std::to_string(image.width) + "x" +
              std::to_string(image.height) + ")");
    return true;
}

bool Game::Start()
{
    m_runtime->scenes().LoadScene(SceneIndexes::INTRO);
    // The catalogue and the player's progress are read once, before the first screen asks for them.
    DataManager& data = *DataManager::instance();
    if (m_options.level && !data.levelData().LevelExists(m_options.level->first, m_options.level->second)) {
        Refuse(EXIT_REFUSED, "level " + std::to_string(m_options.level->first) + "-" +
                                 std::to_string(m_options.level->second) + " is not in the catalogue");
        return false;
    }
    // Only a run that goes ahead remembers its choices.
    ApplyStartOptions();
    return true;
}

double Game::FrameInterval(const Time& clock)
{
    const int target = clock.targetFrameRate();
    return target > 0 ? 1.0 / static_cast<double>(target) : clock.fixedDeltaTime();
}

int Game::Run()
{
    if (m_exitStatus != 0 || !m_runtime) {
        return m_exitStatus;
    }
    Runtime& run = *m_runtime;
    if (!Start()) {
        return m_exitStatus;
    }
    const double step = run.time().fixedDeltaTime();
    double simulated = 0.0;
    double previous = MonotonicSeconds();
    while (!run.quitRequested()) {
        if (m_options.maxSeconds && simulated + 1e-9 >= *m_options.maxSeconds) {
            break;
        }
        double frame = step;
        if (!m_options.headless) {
            // A window paces itself on the real clock; headless runs fixed frames as fast as it can.
            const double interval = FrameInterval(run.time());
            const double now = MonotonicSeconds();
            frame = now - previous;
            if (frame < interval) {
                SleepSeconds(interval - frame);
                frame = interval;
            }
            previous = MonotonicSeconds();
            if (m_window) {
                m_window->KeepScreenAwake(run.time().sleepTimeout() == Time::NEVER_SLEEP);
            }
        }
        run.Frame(frame);
        simulated += frame;
    }
    if (run.quitRequested()) {
        Application::NotifyQuit(run); // a level in play is kept for the next start
    }
    if (!m_options.screenshot.empty() && !WriteScreenshot()) {
        return 1;
    }
    return 0;
}

} // namespace kelvane
