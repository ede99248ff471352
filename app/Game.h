#pragma once
#include <cstdio>
#include <functional>
#include <memory>
#include <string>

#include "app/CommandLine.h"

namespace kelvane {

class Runtime;
class DesktopDisplay;

// Wires one run of the game from the command line: the runtime, its systems and scenes, and the loop.
// Windowed: an SDL window with its GL ES context, SDL input, pointer events and the renderer.
// Headless: no window, no input; with --screenshot an invisible offscreen context draws the last
// frame into the PNG.
class Game {
public:
    // Where the result line of each ended level goes; standard output when empty.
    using ResultWriter = std::function<void(const std::string& line)>;

    explicit Game(const CommandLine& options, ResultWriter writeResult = {});
    ~Game();
    Game(const Game&) = delete;
    Game& operator=(const Game&) = delete;

    // Runs until quit (or --max-seconds of simulated time); returns the process exit status.
    int Run();

private:
    void ApplyStartOptions();
    void RegisterScenes();
    // --audio-log: a file, or standard output for "-".
    void OpenAudioLog();
    void AddSystems();
    bool WriteScreenshot();

    CommandLine m_options;
    ResultWriter m_writeResult;
    // Declared before the runtime so it is destroyed after it: the renderer frees GL objects with the
    // context still current.
    std::unique_ptr<DesktopDisplay> m_window;
    std::unique_ptr<Runtime> m_runtime;
    std::FILE* m_audioLog = nullptr;
};

} // namespace kelvane
