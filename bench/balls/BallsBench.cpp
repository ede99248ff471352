// Plays the 240-brick fixture level (bench/support) headless through the game's own wiring, the
// follow bot at the paddle and N balls in play, and reports, once warm:
//   sim_seconds_per_cpu_second  simulated seconds per second of the process's CPU time (one core);
//   allocations_per_step        heap allocations per physics step, counted at the C allocator.
// Then, with the balls held still and every coin emitter of the pool bursting:
//   coin_allocations_per_step   the same while the coins fall, land on the paddle and go back to the pool.
// Each figure is measured in two rounds in a row: round 1 still includes first uses (a pooled effect's
// first play, a list reaching its largest size), round 2 is the warm figure. With
// KELVANE_ALLOCATION_TRACE=N the first N allocations of the second rounds print their call stacks.
// A wall below the paddle keeps every ball in play for the whole measurement; bricks break as usual.
// Then it plays LEVELS shipped levels headless with the follow bot (the catalogue in turn, a new seed
// each round) and prints the largest size the ball's hit-effect pools reached against their
// configured sizes: pooled effects that never came back would make them grow.
//
//     build/bin/kelvane_bench_balls [balls] [seconds] [levels]   (12 balls, 20 simulated seconds, 100 levels)
#include <unistd.h>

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
#include "core/Coin.h"
#include "core/GameManager.h"
#include "platform/physics/BoxCollider.h"
#include "platform/objects/GameObject.h"
#include "platform/objects/Runtime.h"
#include "platform/objects/Scene.h"
#include "foundation/EventHandler.h"
#include "foundation/PoolManager.h"
#include "progress/DataManager.h"
#include "play/Ball.h"
#include "play/BallController.h"
#include "play/Paddle.h"

namespace kelvane {
namespace {

int Main(int balls, float seconds)
{
    const std::unique_ptr<bench::FixtureLevel> level = bench::StartFixtureLevel("balls", KELVANE_DATA_DIR);
    if (!level) {
        return 1;
    }
    Runtime& run = level->game->runtime();
    const double step = run.time().fixedDeltaTime();
    BallController* controller = BallController::instance();
    Scene& scene = run.activeScene();
    const auto paddles = scene.FindObjectsOfType<Paddle>();
    const float floorY = paddles.empty() ? -7.0f : paddles.front()->transform().position().y - 1.0f;
    GameObject& floor = scene.CreateObject("Floor");
    floor.SetTag("Boundary Wall");
    floor.transform().SetPosition({0.0f, floorY, 0.0f});
    floor.transform().SetLocalScale({40.0f, 1.0f, 1.0f});
    floor.AddComponent<BoxCollider>().material = PhysicsMaterial{0.0f, 1.0f};
    // Clones of a ball that is still spawning are skipped, so clone in rounds until the count is there.
    for (int round = 0; round < 60 && controller->GetActiveBalls() < balls; ++round) {
        GameManager::instance()->CloneBall(controller->activeBalls().front(), balls - controller->GetActiveBalls());
        run.Frame(step);
    }
    for (int i = 0; i < 300; ++i) { // warm up: pools, contacts, trails
        run.Frame(step);
    }
    // Each measurement runs twice. The first round still meets some things for the first time (a pooled
    // effect's first use, a list's largest size so far); the second one shows what a warm step costs.
    const int frames = static_cast<int>(seconds * 60.0f);
    for (int round = 1; round <= 2; ++round) {
        const int ballsAtStart = controller->GetActiveBalls();
        const auto steps0 = run.time().fixedStepCount();
        const std::int64_t allocations0 = bench::AllocationCount();
        bench::TraceAllocations(round == 2);
        const double cpu0 = bench::ProcessCpuSeconds();
        int frame = 0;
        for (; frame < frames && &run.activeScene() == &scene && !GameManager::instance()->IsGameOver(); ++frame) {
            run.Frame(step);
        }
        bench::TraceAllocations(false);
        const double cpu = bench::ProcessCpuSeconds() - cpu0;
        const std::int64_t allocations = bench::AllocationCount() - allocations0;
        const auto steps = run.time().fixedStepCount() - steps0;
        const double simulated = frame * step;
        std::printf("round=%d balls_at_start=%d balls_at_end=%d bricks_destroyed=%d sim_seconds=%.1f cpu_seconds=%.3f "
                    "sim_seconds_per_cpu_second=%.1f physics_steps=%lld allocations_per_step=%.3f\n",
                    round, ballsAtStart, controller->GetActiveBalls(), GameManager::instance()->BricksDestroyed(),
                    simulated, cpu, simulated / cpu, static_cast<long long>(steps),
                    steps > 0 ? static_cast<double>(allocations) / static_cast<double>(steps) : 0.0);
    }

    // Coins in the air alone: the balls stand still, every coin emitter of the pool is bursting, and the
    // coins fall past or onto the paddle and go back to the pool.
    controller->FreezeBalls();
    const auto coinsInAir = [&run] {
        int count = 0;
        for (Coin* coin : run.activeScene().FindObjectsOfType<Coin>()) {
            count += coin->gameObject().GetComponent<ParticleSystem>()->particleCount();
        }
        return count;
    };
    for (int round = 1; round <= 2; ++round) {
        for (int i = 0; i < 600 && coinsInAir() > 0; ++i) { // the last round's coins are gone
            run.Frame(step);
        }
        for (int i = 0; i < Coin::SPAWN_PARTICLES_POOL_SIZE; ++i) {
            Coin::SpawnBurst({-4.0f + 8.0f * static_cast<float>(i) / Coin::SPAWN_PARTICLES_POOL_SIZE, 2.0f, 0.0f},
                             Coin::CoinBurst::Ball);
        }
        for (int i = 0; i < 5; ++i) {
            run.Frame(step);
        }
        const auto coinSteps0 = run.time().fixedStepCount();
        const std::int64_t coinAllocations0 = bench::AllocationCount();
        bench::TraceAllocations(round == 2);
        for (int i = 0; i < 60; ++i) {
            run.Frame(step);
        }
        bench::TraceAllocations(false);
        const std::int64_t coinAllocations = bench::AllocationCount() - coinAllocations0;
        const auto coinSteps = run.time().fixedStepCount() - coinSteps0;
        std::printf("round=%d coins_in_air=%d coin_steps=%lld coin_allocations_per_step=%.3f\n", round, coinsInAir(),
                    static_cast<long long>(coinSteps),
                    coinSteps > 0 ? static_cast<double>(coinAllocations) / static_cast<double>(coinSteps) : 0.0);
    }
    return 0;
}

// The largest number of copies a ball effect pool has made in this scene (0 without the pool).
std::size_t PoolSize(const Ref<GameObject>& effect)
{
    const GameObject* prototype = effect.get();
    const ObjectPool* pool = prototype ? PoolManager::instance()->GetPool(*prototype) : nullptr;
    return pool ? pool->allocatedCount() : 0;
}

int PlayLevels(int levels)
{
    const std::filesystem::path root = std::filesystem::temp_directory_path() / ("kelvane-bench-balls-levels-" + std::to_string(getpid()));
    std::vector<std::pair<int, int>> catalogue;
    std::size_t wallHitsMax = 0;
    std::size_t paddleHitsMax = 0;
    int cleared = 0;
    int played = 0;
    const double cpu0 = bench::ProcessCpuSeconds();
    for (int i = 0; i < levels; ++i) {
        CommandLine options;
        options.headless = true;
        options.bot = "follow";
        options.exitOnGameOver = true;
        options.maxSeconds = 600.0;
        options.dataDir = (root / "save").string();
        if (!catalogue.empty()) {
            options.level = catalogue[static_cast<std::size_t>(i) % catalogue.size()];
            options.seed = 1 + static_cast<std::uint64_t>(i) / catalogue.size();
        }
        {
            Game game(options, [&](const std::string& line) {
                ++played;
                cleared += line.find("state=LevelCleared") != std::string::npos ? 1 : 0;
            }, KELVANE_DATA_DIR);
            Runtime& run = game.runtime();
            game.Start();
            // The first run only reads the catalogue (it would open on the main menu): every counted run
            // plays a level.
            const bool readsCatalogue = catalogue.empty();
            if (readsCatalogue) {
                for (const auto& id : DataManager::instance()->levelData().GetAllLevels()) {
                    catalogue.emplace_back(id.worldId, id.levelId);
                }
                if (catalogue.empty()) {
                    std::fprintf(stderr, "bench_balls: the catalogue has no level\n");
                    return 1;
                }
                --i;
            }
            const double step = run.time().fixedDeltaTime();
            for (int frame = 0; !readsCatalogue && frame < 600 * 60 && !run.quitRequested(); ++frame) {
                run.Frame(step);
                if (BallController::IsInstanced() && PoolManager::IsInstanced()) {
                    if (const GameObject* prototype = BallController::instance()->ballTemplate.get()) {
                        const Ball& ball = *prototype->GetComponent<Ball>();
                        wallHitsMax = std::max(wallHitsMax, PoolSize(ball.hitWallParticlesTemplate));
                        paddleHitsMax = std::max(paddleHitsMax, PoolSize(ball.highSpeedHitPaddleParticlesTemplate));
                    }
                }
            }
        }
        EventHandler::ClearAll();
    }
    std::printf("levels=%d results=%d cleared=%d cpu_seconds=%.1f wall_hit_pool=%zu/%d high_speed_paddle_hit_pool=%zu/%d\n",
                levels, played, cleared, bench::ProcessCpuSeconds() - cpu0, wallHitsMax,
                Ball::HIT_WALL_PARTICLES_POOL_SIZE, paddleHitsMax, Ball::HIGH_SPEED_HIT_PADDLE_PARTICLES_POOL_SIZE);
    std::error_code error;
    std::filesystem::remove_all(root, error);
    const bool kept = wallHitsMax <= static_cast<std::size_t>(Ball::HIT_WALL_PARTICLES_POOL_SIZE) &&
                      paddleHitsMax <= static_cast<std::size_t>(Ball::HIGH_SPEED_HIT_PADDLE_PARTICLES_POOL_SIZE);
    return kept ? 0 : 1;
}

} // namespace
} // namespace kelvane

int main(int argc, char** argv)
{
    const int balls = argc > 1 ? std::atoi(argv[1]) : 12;
    const float seconds = argc > 2 ? std::strtof(argv[2], nullptr) : 20.0f;
    const int levels = argc > 3 ? std::atoi(argv[3]) : 100;
    const int status = kelvane::Main(balls > 0 ? balls : 12, seconds > 0.0f ? seconds : 20.0f);
    if (status != 0) {
        return status;
    }
    return kelvane::PlayLevels(levels > 0 ? levels : 100);
}
