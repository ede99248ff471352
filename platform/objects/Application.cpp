/*
 * Keeps a run's focused and paused flags and tells its live components when they change or the run
 * quits. The flags live in an extension of the Runtime: the setters take the run explicitly, while
 * the queries read the current one. All three notices go through ForEachLiveComponent, which
 * covers the persistent and the active scene.
 */
#include "platform/objects/Application.h"

#include "platform/objects/Component.h"
#include "platform/objects/Log.h"
#include "platform/objects/Runtime.h"
#include "platform/objects/Scene.h"

namespace kelvane {
namespace {

Application::State* CurrentState()
{
    Runtime* run = Runtime::CurrentOrNull();
    return run ? &run->Extension<Application::State>() : nullptr;
}

template <class F>
void ForEachLiveComponent(Runtime& run, F&& call)
{
    // Collected first: a listener may create or destroy objects while it hears the news.
    std::vector<Ref<Component>> listeners;
    for (Scene* scene : {&run.scenes().persistentScene(), &run.activeScene()}) {
        for (Component* c : scene->FindObjectsOfType<Component>()) {
            if (c->isActiveAndEnabled()) {
                listeners.push_back(c->ref());
            }
        }
    }
    for (const Ref<Component>& ref : listeners) {
        // Checked again, because an earlier listener may have destroyed or disabled this one.
        if (Component* c = ref.get(); c && c->isActiveAndEnabled()) {
            call(*c);
        }
    }
}

} // namespace

bool Application::isFocused()
{
    const State* s = CurrentState();
    // Without a current run the answer is focused, and below it is not paused.
    return !s || s->focused;
}

bool Application::isPaused()
{
    const State* s = CurrentState();
    return s && s->paused;
}

void Application::SetFocused(Runtime& run, bool focused)
{
    State& state = run.Extension<State>();
    if (state.focused == focused) {
        return;
    }
    // Stored before the calls, so a listener that sets the same value again returns early instead
    // of recursing.
    state.focused = focused;
    ForEachLiveComponent(run, [focused](Component& c) { c.OnApplicationFocus(focused); });
}

void Application::SetPaused(Runtime& run, bool paused)
{
    State& state = run.Extension<State>();
    if (state.paused == paused) {
        return;
    }
    state.paused = paused;
    Log::Info(paused ? "[Application] Paused" : "[Application] Resumed");
    ForEachLiveComponent(run, [paused](Component& c) { c.OnApplicationPause(paused); });
}

void Application::NotifyQuit(Runtime& run)
{
    // No flag guards this: each call notifies again.
    ForEachLiveComponent(run, [](Component& c) { c.OnApplicationQuit(); });
}

} // namespace kelvane
