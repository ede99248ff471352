#pragma once
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "platform/objects/Sequence.h"

namespace kelvane {

// Animates a group of different things together over one duration: alphas of sprites and texts, a
// flare's brightness, scales, moves, menu poses (the item kinds of ui/MultiFaderItems.h). Menus build
// their fade-in and fade-out from it.
//
// Fade() returns the timed sequence; the owner runs it on one of its components (so it stops with
// the owner). The sequence: every enabled item is activated (ActivateOnBegin), initialised and shown
// at its first frame; a frame later it is shown at t = elapsed / duration each frame (t in 0..1,
// linear, frame time of the chosen clock); then at its final frame and deactivated (DeactivateOnEnd);
// a frame later the fader stops running and calls the finish callback. An item whose target has been
// destroyed is skipped. A fader can run again after it finished.
class MultiFader {
public:
    using Callback = std::function<void()>;

    enum class ActivationSetting : int { None = 0, ActivateOnBegin = 1, DeactivateOnEnd = 2 };

    // One animated thing. Items animating vectors keep their own vectors and store the x components in
    // fromValue and toValue.
    class MultiFaderItem {
    public:
        float fromValue = 0.0f;
        float toValue = 0.0f;
        ActivationSetting activationSetting = ActivationSetting::None;
        bool enabled = true; // a disabled item is skipped entirely

        MultiFaderItem(float from, float to, ActivationSetting activation)
            : fromValue(from), toValue(to), activationSetting(activation)
        {
        }
        virtual ~MultiFaderItem() = default;

        virtual void OnFadeInit() {}
        virtual void RenderFirstFrame() = 0;
        virtual void RenderLerp(float t) = 0;
        virtual void RenderFinalFrame() = 0;
        virtual void SetActive(bool active) = 0;

    protected:
        float Lerp(float t) const { return fromValue + (toValue - fromValue) * t; }
    };

    MultiFader() : MultiFader(0.0f, {}) {}
    // `clock`: game time (menus of play) or real time (menus shown while the game is paused).
    MultiFader(float duration, std::vector<std::unique_ptr<MultiFaderItem>> items, TweenClock clock = TweenClock::Game);
    MultiFader(MultiFader&&) = default;
    MultiFader& operator=(MultiFader&&) = default;

    // The sequence to run; the fader's items and callback stay alive while it runs.
    Sequence Fade();
    bool isRunning() const { return m_state->running; }
    // At most one; replaces the previous one.
    void SetOnFinishCallback(Callback callback) { m_state->callback = std::move(callback); }

    float duration() const { return m_state->duration; }
    void SetDuration(float seconds) { m_state->duration = seconds; }
    TweenClock clock() const { return m_state->clock; }
    void SetClock(TweenClock clock) { m_state->clock = clock; }
    std::vector<std::unique_ptr<MultiFaderItem>>& items() { return m_state->items; }
    // Adds an item (menus extend their default fades); returns it for further configuration.
    template <class Item, class... Args>
    Item& Add(Args&&... args)
    {
        auto item = std::make_unique<Item>(std::forward<Args>(args)...);
        Item& added = *item;
        m_state->items.push_back(std::move(item));
        return added;
    }
    void Add(std::unique_ptr<MultiFaderItem> item) { m_state->items.push_back(std::move(item)); }

private:
    struct State {
        float duration = 0.0f; // seconds
        std::vector<std::unique_ptr<MultiFaderItem>> items;
        TweenClock clock = TweenClock::Game;
        bool running = false;
        int runs = 0; // which run is the current one
        Callback callback;
    };
    static Sequence Run(std::shared_ptr<State> state);

    std::shared_ptr<State> m_state;
};

} // namespace kelvane
