#include "app/Game.h"

#include <fstream>
#include <sstream>

#include "platform/Log.h"
#include "platform/Paths.h"
#include "platform/Runtime.h"
#include "platform/Scene.h"
#include "progress/DataManager.h"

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
    RegisterScenes();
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
    // The catalogue and the player's progress are read once, before the first screen asks for them.
    DataManager::instance();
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
