#include "app/Game.h"

#include <fstream>
#include <sstream>

#include "core/GameManager.h"
#include "platform/Log.h"
#include "platform/Paths.h"
#include "platform/Runtime.h"
#include "platform/Scene.h"
#include "progress/SettingsManager.h"

namespace kelvane {

Game::Game(const CommandLine& options) : m_options(options)
{
    Runtime::Options runtimeOptions;
    runtimeOptions.seed = options.seed;
    runtimeOptions.headless = options.headless;
    runtimeOptions.resourceDir = Paths::ResourceDir();
    runtimeOptions.persistentDataDir = Paths::PersistentDataDir(options.dataDir);
    m_runtime = std::make_unique<Runtime>(runtimeOptions);

    std::ifstream project(runtimeOptions.resourceDir + "/project.json");
    if (project) {
        std::stringstream text;
        text << project.rdbuf();
        m_runtime->tagsAndLayers().LoadFromJson(text.str());
    } else {
        Log::Warning("[Game] No project.json in " + runtimeOptions.resourceDir + "; using the built-in layers");
    }
    ApplyStartOptions();
    RegisterScenes();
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
    }
}

Game::~Game() = default;

void Game::RegisterScenes()
{
    m_runtime->scenes().Register(0, "Intro", [](Scene&) {});
}

int Game::Run()
{
    Runtime& run = *m_runtime;
    run.scenes().LoadScene(0);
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
            const double now = MonotonicSeconds();
            frame = now - previous;
            if (frame < step) {
                SleepSeconds(step - frame);
                frame = step;
            }
            previous = MonotonicSeconds();
        }
        run.Frame(frame);
        simulated += frame;
    }
    return 0;
}

} // namespace kelvane
