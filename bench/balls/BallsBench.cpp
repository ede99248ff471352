// Plays a field headless with 12 balls in play, the follow bot at the paddle, and a grid of bricks
// the balls bounce off, and reports, once warm:
//   sim_seconds_per_cpu_second  how much faster than real time the play runs on one core;
//   allocations_per_step        heap allocations per physics step (the play itself should make none).
// The field is closed below as well, so that all 12 balls stay in play for the whole measurement.
//
//     build/bin/kelvane_bench_balls [seconds]
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <new>
#include <string>

#include "core/GameManager.h"
#include "foundation/AudioControllerBuilder.h"
#include "foundation/PoolManager.h"
#include "platform/audio/AudioSystem.h"
#include "platform/services/DesktopServices.h"
#include "platform/physics/BoxCollider.h"
#include "platform/objects/GameObject.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/objects/Runtime.h"
#include "platform/objects/Scene.h"
#include "play/Ball.h"
#include "play/BallController.h"
#include "play/BallLinks.h"
#include "play/Bot.h"
#include "play/Paddle.h"
#include "play/PlayTemplates.h"

namespace {
std::atomic<long long> g_allocations{0};
}

void* operator new(std::size_t size)
{
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size ? size : 1)) {
        return p;
    }
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

namespace kelvane {
namespace {

constexpr float X_MIN = -4.5f;
constexpr float X_MAX = 4.5f;
constexpr float Y_MIN = -8.0f;
constexpr float Y_TOP = 6.5f;
constexpr float PADDLE_Y = -6.2f;
constexpr int BALLS = BallController::MAX_BALLS;

void Box(Scene& scene, const char* tag, glm::vec2 at, glm::vec2 size)
{
    GameObject& box = scene.CreateObject(tag);
    box.SetTag(tag);
    box.transform().SetPosition({at.x, at.y, 0.0f});
    box.transform().SetLocalScale({size.x, size.y, 1.0f});
    box.AddComponent<BoxCollider>().material = PhysicsMaterial{0.0f, 1.0f};
}

int Main(float seconds)
{
    Runtime::Options options;
    options.resourceDir = KELVANE_DATA_DIR;
    Runtime run(options);
    InstallDesktopServices(run);
    run.AddSystem<AudioSystem>(AudioSystem::CreateForPlatform(run, true));
    for (const char* tag : {"Ball", "Brick", "Paddle", "Boundary Wall"}) {
        run.tagsAndLayers().AddTag(tag);
    }
    PhysicsWorld::Of(run).SetGravity(glm::vec3(0.0f));
    BallLinks::Plug();
    PlayTemplates::Register(run.templates());
    Scene& scene = run.activeScene();
    BuildAudioController(scene);
    BallController& controller = *BallController::instance();
    controller.SetPlayArea({X_MIN, X_MAX, Y_MIN, Y_TOP});
    controller.ballTemplate = run.templates().Get(PlayTemplates::BALL)->ref();
    Box(scene, "Boundary Wall", {X_MIN - 0.5f, 0.0f}, {1.0f, 20.0f});
    Box(scene, "Boundary Wall", {X_MAX + 0.5f, 0.0f}, {1.0f, 20.0f});
    Box(scene, "Boundary Wall", {0.0f, Y_TOP + 0.5f}, {11.0f, 1.0f});
    Box(scene, "Boundary Wall", {0.0f, Y_MIN + 0.5f}, {11.0f, 1.0f});
    for (int row = 0; row < 6; ++row) {
        for (int column = 0; column < 8; ++column) {
            Box(scene, "Untagged", {X_MIN + 0.5625f + column * 1.125f, Y_TOP - 1.0f - row * 0.6f}, {1.0f, 0.5f});
        }
    }
    Instantiate(*run.templates().Get(PlayTemplates::PADDLE), {0.0f, PADDLE_Y, 0.0f}, glm::quat(1, 0, 0, 0));
    GameManager::instance()->paddleTouchAreaMininumPosY = Y_TOP - 1.0f;
    scene.CreateObject("Bot").AddComponent<Bot>();

    // Until the first ball is launched, then clone it up to 12.
    for (int i = 0; i < 600 && !controller.HasActiveBalls(); ++i) {
        run.Frame(1.0 / 60.0);
    }
    if (!controller.HasActiveBalls()) {
        std::fprintf(stderr, "no ball was launched\n");
        return 1;
    }
    GameManager::instance()->CloneBall(controller.activeBalls().front(), BALLS - 1);
    for (int i = 0; i < 600; ++i) { // warm up: pools, contacts, trails
        run.Frame(1.0 / 60.0);
    }
    const int frames = static_cast<int>(seconds * 60.0f);
    const auto steps0 = run.time().fixedStepCount();
    const long long allocations0 = g_allocations.load();
    const auto t0 = std::chrono::steady_clock::now();
    for (int i = 0; i < frames; ++i) {
        run.Frame(1.0 / 60.0);
    }
    const double cpu = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    const long long allocations = g_allocations.load() - allocations0;
    const auto steps = run.time().fixedStepCount() - steps0;
    std::printf("balls_in_play=%d sim_seconds=%.1f cpu_seconds=%.3f sim_seconds_per_cpu_second=%.1f "
                "physics_steps=%lld allocations_per_step=%.3f\n",
                controller.GetActiveBalls(), seconds, cpu, seconds / cpu, static_cast<long long>(steps),
                steps > 0 ? static_cast<double>(allocations) / static_cast<double>(steps) : 0.0);
    return 0;
}

} // namespace
} // namespace kelvane

int main(int argc, char** argv)
{
    const float seconds = argc > 1 ? std::strtof(argv[1], nullptr) : 120.0f;
    return kelvane::Main(seconds > 0.0f ? seconds : 120.0f);
}
