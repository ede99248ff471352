#include "platform/objects/Sequence.h"

#include <exception>
#include <string>

#include "platform/objects/Log.h"
#include "platform/objects/Runtime.h"

namespace kelvane {
namespace {

// Blocks for coroutine frames, by size class of 64 bytes up to 4 KB; larger frames go to the heap.
// A freed block goes on its class's list and is handed out again, never returned, so the pool is as
// large as the most frames of each size alive at once. Per thread, so no locking.
class SequenceFramePool {
public:
    static constexpr std::size_t GRAIN = 64;
    static constexpr std::size_t CLASSES = 64;

    ~SequenceFramePool()
    {
        for (Block* head : m_free) {
            while (head) {
                Block* next = head->next;
                ::operator delete(head);
                head = next;
            }
        }
    }

    void* Take(std::size_t size)
    {
        const std::size_t c = ClassOf(size);
        if (c >= CLASSES) {
            return ::operator new(size);
        }
        if (Block* block = m_free[c]) {
            m_free[c] = block->next;
            --m_freeCount[c];
            return block;
        }
        return ::operator new((c + 1) * GRAIN);
    }

    // Tops the free list of every class up to `count` blocks of at most `largest` bytes.
    void Warm(std::size_t largest, int count)
    {
        for (std::size_t c = 0; c < CLASSES && (c + 1) * GRAIN <= largest; ++c) {
            for (int have = m_freeCount[c]; have < count; ++have) {
                Give(::operator new((c + 1) * GRAIN), (c + 1) * GRAIN);
            }
        }
    }

    void Give(void* frame, std::size_t size) noexcept
    {
        const std::size_t c = ClassOf(size);
        if (c >= CLASSES) {
            ::operator delete(frame);
            return;
        }
        Block* block = static_cast<Block*>(frame);
        block->next = m_free[c];
        m_free[c] = block;
        ++m_freeCount[c];
    }

private:
    struct Block {
        Block* next;
    };
    static std::size_t ClassOf(std::size_t size) { return size == 0 ? 0 : (size - 1) / GRAIN; }

    Block* m_free[CLASSES] = {};
    int m_freeCount[CLASSES] = {};
};

SequenceFramePool& FramePool()
{
    thread_local SequenceFramePool pool;
    return pool;
}

} // namespace

void* Sequence::promise_type::operator new(std::size_t size) { return FramePool().Take(size); }

void Sequence::promise_type::operator delete(void* frame, std::size_t size) noexcept { FramePool().Give(frame, size); }

void Sequence::WarmFramePool()
{
    // A busy level (a dozen balls, bursts of bricks, score texts and combo messages) keeps up to about
    // twenty frames of one size alive at once, all under 1 KB; larger frames are rare and come from the heap.
    constexpr std::size_t LARGEST_WARM_FRAME = 1024;
    constexpr int WARM_FRAMES_PER_SIZE = 32;
    FramePool().Warm(LARGEST_WARM_FRAME, WARM_FRAMES_PER_SIZE);
}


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
