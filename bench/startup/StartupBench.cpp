// How long the game takes from process start to its first frame, to the first frame of a playable
// level (the play scene of 1-1 drawn, started with --level) and to the first main-menu frame of a plain
// start (through the intro, whose logo takes 3 s of game time, drawn as fast as fixed frames go), with a 1080x1920 window on SDL's offscreen driver, against an
// empty SDL window's first frame (open, clear, swap) measured in the same run. Each is a fresh child
// process of this program, timed from just before it is spawned, so loading and linking count too.
//
//     build/bin/kelvane_bench_startup [runs]       (5 by default; the best and the median are printed)
#include <GLES3/gl3.h>
#include <SDL.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "app/CommandLine.h"
#include "app/Game.h"
#include "app/PlayScene.h"
#include "bench/support/BenchClock.h"
#include "bench/support/OffscreenWindow.h"
#include "platform/render/Graphics.h"
#include "platform/objects/Runtime.h"
#include "platform/objects/Scene.h"
#include "platform/render/DesktopDisplay.h"

extern char** environ;

namespace kelvane {
namespace {

constexpr int WIDTH = 1080;
constexpr int HEIGHT = 1920;

// Child: an empty window's first frame.
int EmptyWindow()
{
    SDL_Window* window = bench::OpenOffscreenWindow("kelvane_bench_startup", WIDTH, HEIGHT);
    if (!window) {
        return 1;
    }
    glViewport(0, 0, WIDTH, HEIGHT);
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glFinish();
    SDL_GL_SwapWindow(window);
    std::printf("first_frame %.6f %.6f\n", bench::MonotonicNow(), bench::ProcessCpuSeconds());
    std::fflush(stdout);
    SDL_GL_DeleteContext(SDL_GL_GetCurrentContext());
    SDL_DestroyWindow(window);
    SDL_Quit();
    return 0;
}

// Child: the game, drawing every frame as a window would, until the play scene (or, for a plain start,
// the main menu) has been drawn.
int GameWindow(bool toMainMenu)
{
    CommandLine options;
    options.headless = true;           // fixed frames; the window below is drawn by hand
    options.screenshot = "unused.png"; // opens the offscreen window and the renderer
    options.width = WIDTH;
    options.height = HEIGHT;
    if (!toMainMenu) {
        options.level = std::make_pair(1, 1);
    }
    options.dataDir = (std::filesystem::temp_directory_path() / "kelvane-bench-startup").string();
    Game game(options, [](const std::string&) {});
    Runtime& run = game.runtime();
    Graphics& graphics = Graphics::Of(run);
    if (!game.window() || !graphics.available()) {
        return 1;
    }
    game.Start();
    const int target = toMainMenu ? SceneIndexes::MAIN_MENU : PlayScene::BUILD_INDEX;
    for (int frame = 0; frame < 900; ++frame) {
        run.Frame(run.time().fixedDeltaTime());
        graphics.DrawFrame();
        glFinish();
        game.window()->SwapBuffers();
        if (frame == 0) {
            std::printf("first_frame %.6f %.6f\n", bench::MonotonicNow(), bench::ProcessCpuSeconds());
        }
        if (run.activeScene().buildIndex() == target) {
            std::printf(toMainMenu ? "menu_frame %.6f %.6f\n" : "level_frame %.6f %.6f\n", bench::MonotonicNow(),
                        bench::ProcessCpuSeconds());
            std::fflush(stdout);
            return 0;
        }
    }
    return 1;
}

struct Times {
    double first = -1.0; // seconds since the spawn
    double level = -1.0;
    double firstCpu = -1.0; // CPU seconds of the child (every thread) until then
    double levelCpu = -1.0;
    double menu = -1.0;
    double menuCpu = -1.0;
};

// Spawns this program with `mode` and reads its stamps, as seconds since the spawn.
Times Spawn(const char* self, const char* mode)
{
    Times times;
    int pipeFds[2];
    if (pipe(pipeFds) != 0) {
        return times;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeFds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, pipeFds[0]);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    char* argv[] = {const_cast<char*>(self), const_cast<char*>(mode), nullptr};
    pid_t pid = 0;
    const double start = bench::MonotonicNow();
    const int spawned = posix_spawn(&pid, self, &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    close(pipeFds[1]);
    if (spawned != 0) {
        close(pipeFds[0]);
        return times;
    }
    std::string output;
    char buffer[256];
    for (ssize_t n; (n = read(pipeFds[0], buffer, sizeof(buffer))) > 0;) {
        output.append(buffer, static_cast<std::size_t>(n));
    }
    close(pipeFds[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    double stamp = 0.0;
    double cpu = 0.0;
    for (const char* line = output.c_str(); *line; line = std::strchr(line, '\n') ? std::strchr(line, '\n') + 1 : "") {
        if (std::sscanf(line, "first_frame %lf %lf", &stamp, &cpu) == 2) {
            times.first = stamp - start;
            times.firstCpu = cpu;
        } else if (std::sscanf(line, "level_frame %lf %lf", &stamp, &cpu) == 2) {
            times.level = stamp - start;
            times.levelCpu = cpu;
        } else if (std::sscanf(line, "menu_frame %lf %lf", &stamp, &cpu) == 2) {
            times.menu = stamp - start;
            times.menuCpu = cpu;
        }
    }
    return times;
}

double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values.empty() ? 0.0 : values[values.size() / 2];
}

double Best(const std::vector<double>& values)
{
    return values.empty() ? 0.0 : *std::min_element(values.begin(), values.end());
}

int Parent(const char* self, int runs)
{
    std::vector<double> empty;
    std::vector<double> first;
    std::vector<double> level;
    std::vector<double> emptyCpu;
    std::vector<double> firstCpu;
    std::vector<double> levelCpu;
    std::vector<double> menu;
    std::vector<double> menuCpu;
    for (int i = 0; i < runs; ++i) {
        const Times e = Spawn(self, "--empty-window");
        const Times g = Spawn(self, "--game");
        const Times m = Spawn(self, "--game-menu");
        if (e.first < 0.0 || g.first < 0.0 || g.level < 0.0 || m.menu < 0.0) {
            std::fprintf(stderr, "kelvane_bench_startup: a child did not report its frames\n");
            return 1;
        }
        empty.push_back(e.first);
        first.push_back(g.first);
        level.push_back(g.level);
        emptyCpu.push_back(e.firstCpu);
        firstCpu.push_back(g.firstCpu);
        levelCpu.push_back(g.levelCpu);
        menu.push_back(m.menu);
        menuCpu.push_back(m.menuCpu);
    }
    std::printf("startup benchmark: %dx%d window on the offscreen driver, %d runs, seconds from spawn\n", WIDTH,
                HEIGHT, runs);
    std::printf("  empty SDL window, first frame  best %.3f  median %.3f\n", Best(empty), Median(empty));
    std::printf("  game, first frame              best %.3f  median %.3f  ratio to empty %.2f\n", Best(first),
                Median(first), Median(first) / Median(empty));
    std::printf("  game, first level frame        best %.3f  median %.3f  ratio to empty %.2f\n", Best(level),
                Median(level), Median(level) / Median(empty));
    // CPU time holds up better than the clock on a loaded machine.
    std::printf("  cpu seconds until then: empty window %.3f, game first frame %.3f (ratio %.2f), first level "
                "frame %.3f (ratio %.2f)\n",
                Median(emptyCpu), Median(firstCpu), Median(firstCpu) / Median(emptyCpu), Median(levelCpu),
                Median(levelCpu) / Median(emptyCpu));
    std::printf("  game, first main-menu frame    best %.3f  median %.3f  ratio to empty %.2f  (cpu %.3f, ratio %.2f)\n",
                Best(menu), Median(menu), Median(menu) / Median(empty), Median(menuCpu),
                Median(menuCpu) / Median(emptyCpu));
    return 0;
}

} // namespace
} // namespace kelvane

int main(int argc, char** argv)
{
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    if (argc > 1 && std::strcmp(argv[1], "--empty-window") == 0) {
        return kelvane::EmptyWindow();
    }
    if (argc > 1 && std::strcmp(argv[1], "--game") == 0) {
        return kelvane::GameWindow(false);
    }
    if (argc > 1 && std::strcmp(argv[1], "--game-menu") == 0) {
        return kelvane::GameWindow(true);
    }
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
    const std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
    return kelvane::Parent(self.c_str(), runs);
}
