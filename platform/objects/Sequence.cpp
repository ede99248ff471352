#include "platform/objects/Sequence.h"

#include <exception>
#include <string>

#include "platform/objects/Log.h"
#include "platform/objects/Runtime.h"

namespace kelvane {

std::coroutine_handle<> Sequence::FinalAwaiter::await_suspend(Handle h) noexcept
{
    promise_type& promise = h.promise();
    promise.done = true;
    promise.wait = SequenceWait::None;
    if (promise.parent) {
        Handle parent = std::exchange(promise.parent, {});
        parent.promise().child = {};
        return parent;
    }
    return std::noop_coroutine();
}

void Sequence::promise_type::unhandled_exception() noexcept
{
    try {
        std::rethrow_exception(std::current_exception());
    } catch (const std::exception& e) {
        Log::Error(std::string("[Sequence] Stopped by an exception: ") + e.what());
    } catch (...) {
        Log::Error("[Sequence] Stopped by an unknown exception");
    }
}

std::coroutine_handle<> Sequence::ChildAwaiter::await_suspend(Handle parent) noexcept
{
    Handle child_handle = child.m_handle;
    parent.promise().child = child_handle;
    child_handle.promise().parent = parent;
    return child_handle;
}

Sequence& Sequence::operator=(Sequence&& other) noexcept
{
    if (this != &other) {
        if (m_handle) {
            m_handle.destroy();
        }
        m_handle = std::exchange(other.m_handle, {});
    }
    return *this;
}

Sequence::~Sequence()
{
    if (m_handle) {
        m_handle.destroy();
    }
}

Sequence::Handle Sequence::Leaf() const
{
    Handle leaf = m_handle;
    while (leaf && leaf.promise().child) {
        leaf = leaf.promise().child;
    }
    return leaf;
}

namespace {

void Suspend(Sequence::Handle h, SequenceWait wait, double target, std::int64_t stamp)
{
    auto& promise = h.promise();
    promise.wait = wait;
    promise.target = target;
    promise.stamp = stamp;
}

} // namespace

void NextFrame::await_suspend(Sequence::Handle h) const noexcept
{
    Suspend(h, SequenceWait::NextFrame, 0.0, Runtime::Current().time().frameCount());
}

void NextFixedStep::await_suspend(Sequence::Handle h) const noexcept
{
    Suspend(h, SequenceWait::NextFixedStep, 0.0, Runtime::Current().time().fixedStepCount());
}

void EndOfFrame::await_suspend(Sequence::Handle h) const noexcept
{
    Suspend(h, SequenceWait::EndOfFrame, 0.0, Runtime::Current().sequences().endOfFrameCount());
}

void Seconds::await_suspend(Sequence::Handle h) const noexcept
{
    const Time& time = Runtime::Current().time();
    Suspend(h, SequenceWait::Seconds, static_cast<double>(time.time()) + seconds, time.frameCount());
}

void RealSeconds::await_suspend(Sequence::Handle h) const noexcept
{
    const Time& time = Runtime::Current().time();
    Suspend(h, SequenceWait::RealSeconds, static_cast<double>(time.unscaledTime()) + seconds, time.frameCount());
}

void Until::await_suspend(Sequence::Handle h) noexcept
{
    Suspend(h, SequenceWait::Until, 0.0, Runtime::Current().time().frameCount());
    h.promise().predicate = std::move(predicate);
}

Sequence Tween(float duration, std::function<void(float)> apply, TweenClock clock)
{
    float elapsed = 0.0f;
    while (elapsed < duration) {
        apply(elapsed / duration);
        co_await NextFrame();
        const Time& time = Runtime::Current().time();
        elapsed += clock == TweenClock::Game ? time.deltaTime() : time.unscaledDeltaTime();
    }
    apply(1.0f);
}

} // namespace kelvane
