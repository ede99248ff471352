// Plays real levels at 1080x1920 through the game's own wiring, with the real renderer on SDL's
// offscreen driver (Mesa llvmpipe), and measures what a frame costs the whole process: CPU time of
// every thread (the driver's rasteriser threads included) per frame, each frame finished with glFinish
// and swapped, against an empty frame (clear and swap only) of the same run, and heap allocations per
// frame counted at the C allocator (the driver's included), also split into the game's update, the
// renderer's submission (our GL calls, with the driver's work inside them) and glFinish with the swap.
//
//   build/bin/bench_render [frames]
//
// Two levels: 2-5 as shipped, and a 240-brick fixture (12 x 20 bricks) added to a copy of the
// shipped catalogue. The bot plays each for a few seconds before the measured frames. The level's
// indicators are drawn in every frame; how many of the measured frames also had score popups, power-up
// names, combo messages or the combo number on screen is printed with the figures.
#include <GLES3/gl3.h>

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "app/CommandLine.h"
#include "app/Game.h"
#include "app/PlayScene.h"
#include "bench/support/AllocationCounter.h"
#include "bench/support/BenchClock.h"
#include "bench/support/FixtureCatalogue.h"
#include "core/GameManager.h"
#include "platform/render/Graphics.h"
#include "platform/objects/Log.h"
#include "platform/objects/Runtime.h"
#include "platform/objects/Scene.h"
#include "platform/render/DesktopDisplay.h"
#include "foundation/PoolManager.h"
#include "platform/objects/TemplateLibrary.h"
#include "play/BallController.h"
#include "ui/InLevelInterface.h"
#include "ui/UIController.h"

namespace kelvane {
namespace {

constexpr int WIDTH = 1080;
constexpr int HEIGHT = 1920;
constexpr int WARM_FRAMES = 420;    // the fly-in is over and the first ball is in play
constexpr int MORE_WARM_FRAMES = 1200; // at most, for a level whose fly-in takes longer

struct Figures {
    double levelMs = 0.0;
    double emptyMs = 0.0;
    double allocations = 0.0;
    // The same split by where they happen: the game's update, the renderer's submission of the frame
    // (our GL calls, the driver's work inside them included) and glFinish with the swap (driver only).
    double updateAllocations = 0.0;
    double drawAllocations = 0.0;
    double presentAllocations = 0.0;
    double emptyAllocations = 0.0;
    int drawCalls = 0;
    int triangles = 0;
    int bricks = 0; // spawned in the level
    // Floating texts of the measured frames: in how many frames some were on screen, and most at once.
    struct OnScreen {
        int frames = 0;
        int most = 0;
    };
    OnScreen scorePopups;
    OnScreen powerUpNames;
    OnScreen comboMessages;
    int comboNumberFrames = 0;
};

// Copies of a template out of its pool now (on screen), without allocating.
int InFlight(const GameObject* templateObject)
{
    const ObjectPool* pool =
        templateObject && PoolManager::IsInstanced() ? PoolManager::instance()->FindPool(*templateObject) : nullptr;
    return pool ? static_cast<int>(pool->allocatedCount() - pool->freeCount()) : 0;
}

void Count(Figures::OnScreen& seen, int now)
{
    seen.frames += now > 0 ? 1 : 0;
    seen.most = std::max(seen.most, now);
}

void Present(DesktopDisplay& window)
{
    glFinish();
    window.SwapBuffers();
}

bool Measure(const std::string& resources, int world, int level, int frames, Figures& out)
{
    CommandLine options;
    options.headless = true;          // frames of exactly 1/60 s, drawn below by the benchmark
    options.screenshot = "unused.png"; // opens the offscreen window and the renderer
    options.width = WIDTH;
    options.height = HEIGHT;
    options.level = std::make_pair(world, level);
    options.bot = "follow";
    options.dataDir = (std::filesystem::path(resources).parent_path() / "save").string();
    Game game(options, [](const std::string&) {}, resources);
    DesktopDisplay* window = game.window();
    Runtime& run = game.runtime();
    Graphics& graphics = Graphics::Of(run);
    if (!window || !graphics.available()) {
        std::fprintf(stderr, "bench_render: no offscreen GL ES context\n");
        return false;
    }
    game.Start();
    const double step = run.time().fixedDeltaTime();
    std::int64_t updateCount = 0;
    std::int64_t drawCount = 0;
    std::int64_t presentCount = 0;
    auto frame = [&] {
        const std::int64_t before = bench::AllocationCount();
        run.Frame(step);
        const std::int64_t updated = bench::AllocationCount();
        graphics.DrawFrame();
        const std::int64_t drawn = bench::AllocationCount();
        Present(*window);
        updateCount += updated - before;
        drawCount += drawn - updated;
        presentCount += bench::AllocationCount() - drawn;
    };
    for (int i = 0; i < WARM_FRAMES; ++i) {
        frame();
    }
    // A tall level is still flying its rows in by then: warm means the ball is in play.
    for (int i = 0; i < MORE_WARM_FRAMES && !(BallController::IsInstanced() && BallController::instance()->HasActiveBalls());
         ++i) {
        frame();
    }
    if (run.activeScene().buildIndex() != PlayScene::BUILD_INDEX) {
        std::fprintf(stderr, "bench_render: level %d-%d is not in play\n", world, level);
        return false;
    }
    TemplateLibrary& templates = run.templates();
    const GameObject* scorePopup = templates.Get(InLevelInterface::SCORE_POPUP_TEMPLATE);
    const GameObject* powerUpName = templates.Get(InLevelInterface::POWER_UP_TEXT_TEMPLATE);
    const GameObject* comboMessage = templates.Get(InLevelInterface::COMBO_MESSAGE_TEMPLATE);
    updateCount = drawCount = presentCount = 0;
    out.bricks = static_cast<int>(GameManager::instance()->GetSpawnedBricksList().size());
    std::int64_t allocations = bench::AllocationCount();
    double cpu = bench::ProcessCpuSeconds();
    bench::TraceAllocations(true);
    for (int i = 0; i < frames; ++i) {
        frame();
        Count(out.scorePopups, InFlight(scorePopup));
        Count(out.powerUpNames, InFlight(powerUpName));
        Count(out.comboMessages, InFlight(comboMessage));
        out.comboNumberFrames += UIController::IsInstanced() && UIController::instance()->isComboVisible() ? 1 : 0;
    }
    bench::TraceAllocations(false);
    out.levelMs = (bench::ProcessCpuSeconds() - cpu) * 1000.0 / frames;
    out.allocations = static_cast<double>(bench::AllocationCount() - allocations) / frames;
    out.updateAllocations = static_cast<double>(updateCount) / frames;
    out.drawAllocations = static_cast<double>(drawCount) / frames;
    out.presentAllocations = static_cast<double>(presentCount) / frames;
    out.drawCalls = graphics.stats().drawCalls;
    out.triangles = graphics.stats().triangles;

    // The empty frame: the same window, cleared and swapped, nothing else.
    const glm::ivec2 size = window->drawableSize();
    for (int i = 0; i < 30; ++i) {
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        Present(*window);
    }
    allocations = bench::AllocationCount();
    cpu = bench::ProcessCpuSeconds();
    for (int i = 0; i < frames; ++i) {
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glViewport(0, 0, size.x, size.y);
        glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        Present(*window);
    }
    out.emptyMs = (bench::ProcessCpuSeconds() - cpu) * 1000.0 / frames;
    out.emptyAllocations = static_cast<double>(bench::AllocationCount() - allocations) / frames;
    return true;
}

void Print(const char* name, const Figures& f, int frames)
{
    std::printf("%-22s level %7.2f cpu ms/frame  empty %6.2f cpu ms/frame  ratio %5.2f  allocations/frame %.2f "
                "(update %.2f, draw %.2f, finish+swap %.2f; empty frame %.2f)  bricks %d  draw calls %d  triangles %d\n",
                name, f.levelMs, f.emptyMs, f.levelMs / f.emptyMs, f.allocations, f.updateAllocations,
                f.drawAllocations, f.presentAllocations, f.emptyAllocations, f.bricks, f.drawCalls, f.triangles);
    std::printf("%-22s frames of %d with score popups %d (at most %d at once), power-up names %d (%d), combo "
                "messages %d (%d), the combo number %d\n",
                "", frames, f.scorePopups.frames, f.scorePopups.most, f.powerUpNames.frames, f.powerUpNames.most,
                f.comboMessages.frames, f.comboMessages.most, f.comboNumberFrames);
}

} // namespace
} // namespace kelvane

int main(int argc, char** argv)
{
    using namespace kelvane;
    const int frames = argc > 1 ? std::max(10, std::atoi(argv[1])) : 300;
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    const std::filesystem::path root = std::filesystem::temp_directory_path() / ("kelvane-bench-render-" + std::to_string(getpid()));
    int fixtureWorld = 0;
    const std::string resources = bench::MakeFixtureDataDir(root, KELVANE_DATA_DIR, fixtureWorld);
    if (resources.empty()) {
        std::fprintf(stderr, "bench_render: cannot read the shipped catalogue in %s\n", KELVANE_DATA_DIR);
        return 1;
    }
    std::printf("render benchmark: %dx%d offscreen, the bot playing; process CPU time (all threads, glFinish and "
                "swap per frame) over %d frames after %d\n",
                WIDTH, HEIGHT, frames, WARM_FRAMES);
    Figures level;
    Figures fixture;
    if (!Measure(resources, 2, 5, frames, level)) {
        return 1;
    }
    Print("level 2-5", level, frames);
    std::fflush(stdout);
    if (!Measure(resources, fixtureWorld, 1, frames, fixture)) {
        return 1;
    }
    // A catalogue that no longer takes the fixture would measure some other level.
    if (fixture.bricks != bench::FIXTURE_COLUMNS * bench::FIXTURE_ROWS) {
        std::fprintf(stderr, "bench_render: level %d-1 has %d bricks, not the fixture's %d\n", fixtureWorld,
                     fixture.bricks, bench::FIXTURE_COLUMNS * bench::FIXTURE_ROWS);
        return 1;
    }
    Print("240-brick fixture", fixture, frames);
    std::filesystem::remove_all(root);
    return 0;
}
