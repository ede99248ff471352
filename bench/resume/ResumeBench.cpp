// What keeping a level for a resume costs the frame, on the 240-brick fixture level (bench/support)
// played headless by the follow bot, with a data folder on disk:
//   write_ms_main_thread     CPU of the game's thread for one keep (the state, its text, the hand-over
//                            to the writer), the average of WRITES keeps;
//   write_allocations        heap allocations per keep (every thread, counted at the C allocator);
//   disk_ms                  wall time of one write on the writer's thread (temporary file, flush to
//                            disk, rename), which the frame never waits for;
//   writer_cpu_ms            the CPU of that write on the writer's thread;
//   frame_allocations        allocations per frame over SECONDS of play, the periodic keeps among them;
//   keeps_during_frames      how many periodic keeps those frames made.
//
//     build/bin/kelvane_bench_resume [writes] [seconds]   (200 keeps, 30 simulated seconds)
#include <chrono>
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
#include "platform/objects/Runtime.h"
#include "platform/objects/Scene.h"
#include "play/BallController.h"
#include "progress/LevelResume.h"

namespace kelvane {
namespace {

int Main(int writes, float seconds)
{
    const std::unique_ptr<bench::FixtureLevel> level = bench::StartFixtureLevel("resume", KELVANE_DATA_DIR);
    if (!level) {
        return 1;
    }
    Runtime& run = level->game->runtime();
    const double step = run.time().fixedDeltaTime();
    for (int i = 0; i < 300; ++i) { // warm up
        run.Frame(step);
    }
    GameManager& manager = *GameManager::instance();
    LevelResume& file = LevelResume::Of(run);

    // One keep as the app pause makes it, again and again; the writer takes the newest.
    manager.OnApplicationPause(true); // the first one starts nothing new: the writer was made at level start
    file.Flush();
    const std::int64_t allocations0 = bench::AllocationCount();
    bench::TraceAllocations(true);
    const double cpu0 = bench::ThreadCpuSeconds();
    for (int i = 0; i < writes; ++i) {
        manager.OnApplicationPause(true);
    }
    const double cpu = bench::ThreadCpuSeconds() - cpu0;
    bench::TraceAllocations(false);
    const std::int64_t writeAllocations = bench::AllocationCount() - allocations0;
    file.Flush();

    // The disk side alone: keeps waited for, one by one; the CPU they take beyond the game's thread is
    // the writer's.
    constexpr int DISK_WRITES = 20;
    const auto wall0 = std::chrono::steady_clock::now();
    const double process0 = bench::ProcessCpuSeconds();
    const double thread0 = bench::ThreadCpuSeconds();
    for (int i = 0; i < DISK_WRITES; ++i) {
        manager.OnApplicationPause(true);
        file.Flush();
    }
    const double writerCpu = (bench::ProcessCpuSeconds() - process0) - (bench::ThreadCpuSeconds() - thread0);
    const double diskMs =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - wall0).count() / DISK_WRITES;

    // Frames of play with their periodic keeps.
    const int bricks = static_cast<int>(manager.GetSpawnedBricksList().size());
    const int frames = static_cast<int>(seconds * 60.0f);
    const double played0 = manager.resumeKeeper().secondsPlayed();
    const std::int64_t frameAllocations0 = bench::AllocationCount();
    bench::TraceAllocations(true);
    int frame = 0;
    for (; frame < frames && !manager.IsGameOver(); ++frame) {
        run.Frame(step);
    }
    bench::TraceAllocations(false);
    const std::int64_t frameAllocations = bench::AllocationCount() - frameAllocations0;
    const double played = manager.resumeKeeper().secondsPlayed() - played0;
    file.Flush();
    std::printf("bricks=%d writes=%d write_ms_main_thread=%.4f write_allocations=%.3f disk_ms=%.2f "
                "writer_cpu_ms=%.3f frames=%d frame_allocations=%.3f keeps_during_frames=%d\n",
                bricks, writes, 1000.0 * cpu / writes, static_cast<double>(writeAllocations) / writes, diskMs,
                1000.0 * writerCpu / DISK_WRITES, frame,
                frame > 0 ? static_cast<double>(frameAllocations) / frame : 0.0,
                static_cast<int>(played / LevelResumeKeeper::WRITE_INTERVAL));
    return 0;
}

} // namespace
} // namespace kelvane

int main(int argc, char** argv)
{
    const int writes = argc > 1 ? std::atoi(argv[1]) : 200;
    const float seconds = argc > 2 ? static_cast<float>(std::atof(argv[2])) : 30.0f;
    return kelvane::Main(writes > 0 ? writes : 200, seconds > 0.0f ? seconds : 30.0f);
}
