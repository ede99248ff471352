// Renders a busy scene offscreen at 1080x1920 (300 sprites, 150 lit meshes, 40 texts, 2,000
// particles) and prints the CPU time per frame and the heap allocations per frame once warm.
//
//   build/bin/bench_render [frames]

#include <GLES3/gl3.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <new>
#include <string>

#include "platform/render/Camera.h"
#include "platform/objects/GameObject.h"
#include "platform/render/Light.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/objects/Runtime.h"
#include "platform/objects/Scene.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/text/TextRenderer.h"
#include "platform/render/gles/GlRenderer.h"
#include "platform/render/sdl/SdlWindow.h"

namespace {

// Atomic because any thread may call operator new; main works with the difference between two
// reads, so the total is never reset.
std::atomic<long long> g_allocations{0};

} // namespace

// Every heap allocation of the program passes here, so the count covers the engine and the game.
void* operator new(std::size_t size)
{
    ++g_allocations;
    // malloc(0) may return null, which here would be taken for running out of memory, so an empty
    // request asks for one byte.
    if (void* p = std::malloc(size ? size : 1)) {
        return p;
    }
    throw std::bad_alloc();
}
// Goes through the scalar form, so an array allocation is counted once and its memory also comes
// from malloc.
void* operator new[](std::size_t size) { return operator new(size); }
// The replaced forms of new take their memory from malloc, so each delete has to release it with
// free; the sized forms have no use for the size.
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }

using namespace kelvane;

namespace {

// Main registers this as the builder of scene 0. Positions and colours follow from the loop
// indices, with nothing random here, so the layout is the same in every run.
void BuildScene(Scene& scene)
{
    GameObject& cam = scene.CreateObject("Main Camera");
    cam.SetTag("MainCamera");
    cam.transform().SetPosition({0.0f, 0.0f, -10.0f});
    auto& camera = cam.AddComponent<Camera>();
    camera.orthographic = true;
    camera.orthographicSize = 8.0f;
    scene.CreateObject("Light").AddComponent<Light>();

    const char* shapes[] = {"Square", "Circle", "RoundedRect", "Glow", "Star", "Diamond"};
    for (int i = 0; i < 300; ++i) {
        GameObject& o = scene.CreateObject("Sprite");
        // Fifteen columns by twenty rows, with x from -4.2 to 4.2 and y from 7.5 down to -0.1.
        // Sprite 47 falls in column 2, row 3, at (-3.0, 6.3).
        o.transform().SetPosition({-4.2f + static_cast<float>(i % 15) * 0.6f, 7.5f - static_cast<float>(i / 15) * 0.4f, 0.0f});
        auto& s = o.AddComponent<SpriteRenderer>();
        s.sprite = Sprite::Shape(shapes[i % 6], {0.5f, 0.35f});
        s.color = {0.3f + 0.002f * static_cast<float>(i), 0.6f, 0.9f, 1.0f};
        // Shape and order together repeat every 12 sprites: sprites 0 and 6 are both squares, with
        // orders 0 and 2, and sprite 12 starts again at order 0.
        s.sortingOrder = i % 4;
    }
    auto box = Mesh::BeveledBox(glm::vec3(1.0f), 0.1f);
    for (int i = 0; i < 150; ++i) {
        GameObject& o = scene.CreateObject("Box");
        o.transform().SetPosition({-4.0f + static_cast<float>(i % 10) * 0.9f, -0.5f - static_cast<float>(i / 10) * 0.45f, 0.0f});
        o.transform().SetLocalScale(glm::vec3(0.4f));
        o.transform().SetEulerAngles({20.0f, static_cast<float>(i) * 7.0f, 0.0f});
        auto& m = o.AddComponent<MeshRenderer>();
        // The mesh is built once before the loop and assigned to all 150 boxes; position, rotation
        // and colour are what differ.
        m.mesh = box;
        m.ownMaterial.color = {0.9f, 0.4f + 0.003f * static_cast<float>(i), 0.3f, 1.0f};
    }
    for (int i = 0; i < 40; ++i) {
        GameObject& o = scene.CreateObject("Text");
        o.transform().SetPosition({-3.0f + static_cast<float>(i % 4) * 2.0f, -7.5f + static_cast<float>(i / 4) * 0.35f, -0.5f});
        auto& t = o.AddComponent<TextRenderer>();
        t.text = i % 2 ? "¡Nivel completado!" : "<size=1.2em>12.500</size> pts";
        t.fontSize = 0.3f;
        t.enableVertexGradient = true;
        t.colorGradient = VertexGradient::Vertical({1.0f, 1.0f, 0.6f, 1.0f}, {1.0f, 0.5f, 0.1f, 1.0f});
        t.sortingOrder = 10;
    }
    for (int i = 0; i < 4; ++i) {
        GameObject& o = scene.CreateObject("Particles");
        o.transform().SetPosition({-3.0f + static_cast<float>(i) * 2.0f, 1.0f, 0.0f});
        auto& p = o.AddComponent<ParticleSystem>();
        p.loop = true;
        p.playOnAwake = true;
        p.rateOverTime = 500.0f;
        p.startLifetime = 1.0f; // so about 500 live particles each
        // Above the expected 500 particles (500 per second, each living 1 second), so the cap
        // should not cut the emission short.
        p.maxParticles = 600;
        p.startSpeed = {1.0f, 3.0f};
        p.gravityModifier = 0.3f;
        p.sizeOverLifetimeEnabled = true;
        p.colorOverLifetimeEnabled = true;
        p.colorOverLifetime = Gradient::Linear({1.0f, 1.0f, 1.0f, 1.0f}, {1.0f, 0.3f, 0.1f, 0.0f});
        p.sortingOrder = 20;
    }
}

// Sums over the four systems. Main calls it after reading the clock and the allocation counter, so
// its own cost stays out of that frame's figures.
int LiveParticles(Scene& scene)
{
    int count = 0;
    for (ParticleSystem* p : scene.FindObjectsOfType<ParticleSystem>()) {
        count += p->particleCount();
    }
    return count;
}

} // namespace

int main(int argc, char** argv)
{
    // atoi gives 0 for text that is not a number, and the lower bound turns that into 10, so the
    // averages below never divide by zero.
    const int frames = argc > 1 ? std::max(10, std::atoi(argv[1])) : 300;
    // At 1/60 s a frame this is 1.5 s of simulation, longer than the 1 s particle lifetime, so the
    // particle count has levelled off before measuring starts.
    const int warm = 90;
    Runtime run(Runtime::Options{});
    SdlWindow window(run);
    SdlWindow::Options options;
    options.width = 1080;
    options.height = 1920;
    options.offscreen = true;
    if (!window.Open(options)) {
        std::fprintf(stderr, "bench_render: no offscreen GL ES context\n");
        return 1;
    }
    {
        // The renderer ends with this block, while the window that its size callback refers to
        // still exists.
        GlRenderer renderer(run, nullptr, [&window] { return window.drawableSize(); });
        if (!renderer.Initialize()) {
            return 1;
        }
        run.scenes().Register(0, "Bench", BuildScene);
        run.scenes().LoadScene(0);

        using Clock = std::chrono::steady_clock;
        double cpuMs = 0.0;
        double totalMs = 0.0;
        long long allocations = 0;
        int particles = 0;
        for (int i = 0; i < warm + frames; ++i) {
            const long long before = g_allocations.load();
            const auto start = Clock::now();
            // A fixed step keeps the simulated time the same on a slow machine and a fast one.
            run.Frame(1.0 / 60.0);
            renderer.DrawFrame();
            // Taken before glFinish, which blocks until the GL commands are complete, so cpuMs
            // leaves out that wait and totalMs includes it.
            const auto submitted = Clock::now();
            glFinish();
            const auto finished = Clock::now();
            if (i >= warm) {
                cpuMs += std::chrono::duration<double, std::milli>(submitted - start).count();
                totalMs += std::chrono::duration<double, std::milli>(finished - start).count();
                // The span covers glFinish too, and counts calls to operator new from every
                // thread.
                allocations += g_allocations.load() - before;
                particles += LiveParticles(run.activeScene());
            }
        }
        const Graphics::Stats stats = renderer.stats();
        std::printf("render benchmark: 1080x1920 offscreen, 300 sprites, 150 lit meshes, 40 texts, %d particles (mean)\n",
                    particles / frames);
        std::printf("  frames measured          %d (after %d warm-up frames)\n", frames, warm);
        std::printf("  cpu ms per frame         %.3f (update, simulation and draw submission)\n", cpuMs / frames);
        std::printf("  ms per frame with finish %.3f (llvmpipe rasterises on the CPU too)\n", totalMs / frames);
        std::printf("  draw calls per frame     %d, triangles %d\n", stats.drawCalls, stats.triangles);
        std::printf("  heap allocations / frame %.3f\n", static_cast<double>(allocations) / frames);
    }
    return 0;
}
