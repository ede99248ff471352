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
class DesktopDisplay;
class Time;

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

    // Exit statuses besides 0: no data folder, and a refused start (a level not in the catalogue, or no
    // window for a windowed run).
    static constexpr int EXIT_NO_DATA = 1;
    static constexpr int EXIT_REFUSED = 2;

    // Runs until quit (or --max-seconds of simulated time); returns the process exit status. A run
    // refused at start returns at once, having written one line on stderr.
    int Run();

    // For benchmarks that drive the frames themselves: Start loads the first scene as Run does, then
    // the caller calls runtime().Frame and draws through Graphics::Of(runtime()) and window(). False
    // (the run refused, with its exit status) when the level asked for is not in the catalogue.
    bool Start();
    Runtime& runtime() { return *m_runtime; }
    DesktopDisplay* window() { return m_window.get(); }

    // Seconds between the windowed loop's frames: the run's target frame rate when one is set, else one
    // fixed step (vsync paces within it).
    static double FrameInterval(const Time& clock);

private:
    void Refuse(int status, const std::string& reason);
    bool OpenWindow();
    void ApplyStartOptions();
    void RegisterScenes();
    // --audio-log: a file, or standard output for "-".
    void OpenAudioLog();
    // --ui-log: a file, or standard output for "-".
    void OpenUiLog();
    // --input-script, read before the window opens; false (refused) when it cannot be used.
    bool LoadInputScript();
    // The input back-end (the window's device input, or the headless one; with --input-script the
    // script before it) and the pointer events; false when the device input cannot start.
    bool AddInput(bool device);
    void AddSystems();
    bool WriteScreenshot();

    CommandLine m_options;
    ResultWriter m_writeResult;
    // Declared before the runtime so it is destroyed after it: the renderer frees GL objects with the
    // context still current.
    std::unique_ptr<DesktopDisplay> m_window;
    std::unique_ptr<Runtime> m_runtime;
    std::FILE* m_audioLog = nullptr;
    std::FILE* m_uiLog = nullptr;
    std::vector<InputScript::Action> m_script;
    int m_exitStatus = 0;
};

} // namespace kelvane
