/*
 * Runs a group of fade items as one coroutine: it prepares the enabled items, draws them at a
 * growing t, draws the final frame, then calls back.
 */
#include "ui/MultiFader.h"

#include "platform/objects/Runtime.h"
#include "platform/objects/Time.h"

namespace kelvane {

MultiFader::MultiFader(float duration, std::vector<std::unique_ptr<MultiFaderItem>> items, TweenClock clock)
    : m_state(std::make_shared<State>())
{
    m_state->duration = duration;
    m_state->items = std::move(items);
    m_state->clock = clock;
}

// The coroutine shares ownership of the state, so the state outlives the fader if the run does.
Sequence MultiFader::Fade() { return Run(m_state); }

Sequence MultiFader::Run(std::shared_ptr<State> state)
{
    // Stopped half-way (its owner was disabled), the fader no longer counts as running, unless a newer
    // run has started since.
    struct RunningMark {
        std::shared_ptr<State> state;
        int run;
        ~RunningMark()
        {
            if (state->runs == run) {
                state->running = false;
            }
        }
    };
    state->running = true;
    // Each run takes a new number. If run 1 is dropped after run 2 began, its mark sees 2 and
    // leaves `running` set for the newer run.
    const RunningMark mark{state, ++state->runs};

    for (auto& item : state->items) {
        if (!item->enabled) {
            continue;
        }
        if (item->activationSetting == ActivationSetting::ActivateOnBegin) {
            item->SetActive(true);
        }
        item->OnFadeInit();
        item->RenderFirstFrame();
    }
    co_await NextFrame();

    float elapsed = 0.0f;
    // A duration of 0 skips the loop and with it the division. Here t stays below 1;
    // RenderFinalFrame draws the end.
    while (elapsed < state->duration) {
        const float t = elapsed / state->duration;
        for (auto& item : state->items) {
            if (item->enabled) {
                item->RenderLerp(t);
            }
        }
        const Time& time = Runtime::Current().time();
        elapsed += state->clock == TweenClock::Game ? time.deltaTime() : time.unscaledDeltaTime();
        co_await NextFrame();
    }

    for (auto& item : state->items) {
        if (!item->enabled) {
            continue;
        }
        item->RenderFinalFrame();
        if (item->activationSetting == ActivationSetting::DeactivateOnEnd) {
            item->SetActive(false);
        }
    }
    co_await NextFrame();

    // Cleared before the callback, so the callback finds the fader idle and may start another
    // fade.
    state->running = false;
    if (state->callback) {
        // The copy stays valid even if the callback replaces the stored one while it runs.
        const Callback callback = state->callback;
        callback();
    }
}

} // namespace kelvane
