/*
 * Drives a run frame by frame. Frame turns real time into game time, then takes the persistent
 * scene before the active one through each phase, with the systems and sequences called in
 * between. Fixed steps draw on an accumulator that carries the remainder into the next frame. Runs
 * nest: each remembers the one that was current, so they must end in reverse order of creation.
 */
#include "platform/objects/Runtime.h"

#include <cassert>

#include "platform/objects/Log.h"
#include "platform/objects/Scene.h"

namespace kelvane {
namespace {
// The current run, for static accessors. Set by the newest live Runtime; restored when it ends.
Runtime* g_current = nullptr;
} // namespace

Runtime::Runtime(Options options)
    : m_options(std::move(options)),
      m_previous(g_current),
      m_storage(m_options.persistentDataDir),
      m_resources(m_options.resourceDir),
      m_random(m_options.seed),
      m_effectsRandom(m_options.seed ^ 0x9E3779B97F4A7C15ull),
      m_sequences(m_time),
      m_templates(*this),
      m_scenes(*this)
{
    m_time.SetFixedDeltaTime(m_options.fixedDeltaTime);
    // Set last, so Current() still answers with the previous run while the members are being
    // built.
    g_current = this;
}

Runtime::~Runtime()
{
    // Objects go first, while the systems they talk to (physics, audio) still exist.
    m_scenes.Shutdown();
    m_templates.scene().DestroyAll();
    m_systemsByType.clear();
    // The last system added goes first, so a system can still use those added before it while it
    // shuts down.
    while (!m_systems.empty()) {
        m_systems.pop_back();
    }
    g_current = m_previous;
}

Preferences& Runtime::preferences()
{
    if (!m_preferences) {
        m_preferences = std::make_unique<Preferences>(m_storage);
    }
    return *m_preferences;
}

Runtime& Runtime::Current()
{
    assert(g_current && "no Runtime is alive");
    return *g_current;
}

Runtime* Runtime::CurrentOrNull() { return g_current; }

template <class F>
void Runtime::ForEachRunningScene(F&& call)
{
    call(m_scenes.persistentScene());
    call(m_scenes.activeScene());
}

void Runtime::Frame(double realSeconds)
{
    if (realSeconds < 0.0) {
        realSeconds = 0.0;
    }
    ++m_time.m_frameCount;
    m_time.m_unscaledDeltaTime = realSeconds;
    m_time.m_unscaledTime += realSeconds;
    // Only game time is capped and scaled. At a time scale of 0 the accumulator gains nothing,
    // while Update still runs.
    const double gameSeconds =
        (realSeconds < Time::MAXIMUM_DELTA_TIME ? realSeconds : Time::MAXIMUM_DELTA_TIME) * m_time.m_timeScale;
    m_time.m_deltaTime = gameSeconds;
    m_time.m_time += gameSeconds;
    m_time.m_fixedAccumulator += gameSeconds;

    m_services.BeginFrame(realSeconds);
    for (auto& system : m_systems) {
        system->BeginFrame();
    }
    ForEachRunningScene([](Scene& s) { s.RunStarts(); });
    FixedSteps();

    // Components queued during the fixed steps get their Start here; without it they would miss
    // this frame's Update.
    ForEachRunningScene([](Scene& s) { s.RunStarts(); });
    ForEachRunningScene([](Scene& s) { s.RunUpdate(); });
    m_sequences.Dispatch(SequenceScheduler::Phase::Frame);
    ForEachRunningScene([](Scene& s) { s.RunLateUpdate(); });

    if (!m_options.headless) {
        for (auto& system : m_systems) {
            system->Render();
        }
    }

    m_sequences.Dispatch(SequenceScheduler::Phase::EndOfFrame);
    for (auto& system : m_systems) {
        system->EndFrame();
    }
    ForEachRunningScene([](Scene& s) { s.FlushDestroyed(); });
    m_scenes.ProcessPendingLoads();
}

void Runtime::FixedSteps()
{
    const double step = m_time.m_fixedDeltaTime;
    // A small tolerance keeps steps of 1/120 s from losing a fixed step to rounding.
    constexpr double TOLERANCE = 1e-9;
    // With a step of 0.02 and 0.05 accumulated, two steps run and 0.01 stays for later.
    while (m_time.m_fixedAccumulator + TOLERANCE >= step) {
        m_time.m_fixedAccumulator -= step;
        ++m_time.m_fixedStepCount;
        m_time.m_fixedTime += step;
        m_time.m_inFixedStep = true;
        ForEachRunningScene([](Scene& s) { s.RunFixedUpdate(); });
        for (auto& system : m_systems) {
            system->FixedStep(static_cast<float>(step));
        }
        m_sequences.Dispatch(SequenceScheduler::Phase::FixedStep);
        m_time.m_inFixedStep = false;
    }
    // The tolerance can let a step take slightly more than was there.
    if (m_time.m_fixedAccumulator < 0.0) {
        m_time.m_fixedAccumulator = 0.0;
    }
}

void Runtime::RunFor(double seconds, double frameSeconds)
{
    double elapsed = 0.0;
    // frameSeconds must be above zero, or only Quit ends the loop. Ten additions of 0.1 give just
    // under 1.0; the tolerance prevents an eleventh frame.
    while (elapsed + 1e-9 < seconds && !m_quitRequested) {
        Frame(frameSeconds);
        elapsed += frameSeconds;
    }
}

} // namespace kelvane
