#pragma once
#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/CommandLine.h"
#include "app/InputScript.h"

namespace kelvane {

class Runtime;
class SdlWindow;

// Wires one run of the game from the command line: the runtime, its systems and scenes, and the loop.
// Windowed: an SDL window with its GL ES context, SDL input, pointer events and the renderer.
// Headless: no window, no input; with --screenshot an invisible offscreen context draws the last
// frame into the PNG.
class Game {
public:
    // Where the result line of each ended level goes; standard output when empty.
    using ResultWriter = std::function<void(const std::string& line)>;

    // `resourceDir` replaces the installed data folder (benchmarks play fixture catalogues).
    explicit Game(const CommandLine& options, ResultWriter writeResult = {}, std::string resourceDir = {});
    ~Game();
    Game(const Game&) = delete;
    Game& operator=(const Game&) = delete;

    // Runs until quit (or --max-seconds of simulated time); returns the process exit status (2 for an
    // input script that cannot be used).
    int Run();

    // For benchmarks that drive the frames themselves: Start loads the first scene as Run does, then
    // the caller calls runtime().Frame and draws through Graphics::Of(runtime()) and window().
    void Start();
    Runtime& runtime() { return *m_runtime; }
    SdlWindow* window() { return m_window.get(); }

private:
    void ApplyStartOptions();
    void RegisterScenes();
    // --audio-log: a file, or standard output for "-".
    void OpenAudioLog();
    // --ui-log: a file, or standard output for "-".
    void OpenUiLog();
    // --input-script, read before the systems are added.
    void LoadInputScript();
    // The input back-end (with --input-script the script before it) and the pointer events.
    void AddInput(bool sdl);
    void AddSystems();
    bool WriteScreenshot();

    CommandLine m_options;
    ResultWriter m_writeResult;
    // Declared before the runtime so it is destroyed after it: the renderer frees GL objects with the
    // context still current.
    std::unique_ptr<SdlWindow> m_window;
    std::unique_ptr<Runtime> m_runtime;
    std::FILE* m_audioLog = nullptr;
    std::FILE* m_uiLog = nullptr;
    std::vector<InputScript::Action> m_script;
    std::string m_startError; // why the run cannot start; Run reports it
};

} // namespace kelvane
