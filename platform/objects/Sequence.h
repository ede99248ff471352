#pragma once
#include <coroutine>
#include <cstdint>
#include <functional>
#include <utility>

namespace kelvane {

// What a suspended sequence waits for. The scheduler resumes it in the matching phase of the frame.
enum class SequenceWait : int {
    None = 0,
    NextFrame = 1,     // after Update of a later frame
    Seconds = 2,       // game time (scaled); checked after Update
    RealSeconds = 3,   // real time; checked after Update, runs while the game is paused
    NextFixedStep = 4, // after the physics step of a later fixed step
    EndOfFrame = 5,    // after rendering, before deferred destruction
    Until = 6,         // a predicate, checked after Update of each later frame
};

// A timed sequence: a C++20 coroutine resumed by the run's SequenceScheduler.
// Write each co_await as its own statement; take parameters by value and never capture by reference,
// since the sequence outlives the call that started it.
//
//   Sequence Blink(Ref<GameObject> target) {
//       for (int i = 0; i < 3; ++i) {
//           co_await Seconds(0.2f);
//           ...
//       }
//   }
//
// Start it with Component::StartSequence. Awaiting another Sequence runs it as a child to its end.
class [[nodiscard]] Sequence {
public:
    struct promise_type;
    using Handle = std::coroutine_handle<promise_type>;

    struct FinalAwaiter {
        bool await_ready() const noexcept { return false; }
        std::coroutine_handle<> await_suspend(Handle h) noexcept;
        void await_resume() const noexcept {}
    };

    struct promise_type {
        SequenceWait wait = SequenceWait::None;
        double target = 0.0;     // seconds on the waited clock
        std::int64_t stamp = 0;  // frame, fixed step or end-of-frame count at suspension
        std::function<bool()> predicate;
        Handle child;  // the child sequence this one is awaiting
        Handle parent; // the sequence awaiting this one
        bool done = false;

        // Coroutine frames come from a per-thread pool of blocks by size class, kept for reuse, so a
        // sequence started in a warm frame allocates nothing (see SequenceFramePool in Sequence.cpp).
        static void* operator new(std::size_t size);
        static void operator delete(void* frame, std::size_t size) noexcept;

        Sequence get_return_object() { return Sequence(Handle::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        FinalAwaiter final_suspend() noexcept { return {}; }
        void return_void() noexcept {}
        void unhandled_exception() noexcept;
    };

    struct ChildAwaiter;

    Sequence() = default;
    Sequence(Sequence&& other) noexcept : m_handle(std::exchange(other.m_handle, {})) {}
    Sequence& operator=(Sequence&& other) noexcept;
    Sequence(const Sequence&) = delete;
    Sequence& operator=(const Sequence&) = delete;
    ~Sequence();

    ChildAwaiter operator co_await() && noexcept;

    bool IsValid() const { return static_cast<bool>(m_handle); }
    bool IsDone() const { return !m_handle || m_handle.promise().done; }
    Handle handle() const { return m_handle; }
    // The innermost sequence currently running: the one whose wait decides when to resume.
    Handle Leaf() const;

    // Fills this thread's frame pool with the blocks a level's sequences need at once (the small frame
    // sizes, many of each), so the first sequences of a level allocate nothing. Tops up; never shrinks.
    static void WarmFramePool();

private:
    explicit Sequence(Handle handle) : m_handle(handle) {}
    Handle m_handle;
};

// Awaiting a child sequence starts it at once and resumes the parent when it ends.
struct Sequence::ChildAwaiter {
    Sequence child;
    bool await_ready() const noexcept { return !child.m_handle || child.m_handle.done(); }
    std::coroutine_handle<> await_suspend(Handle parent) noexcept;
    void await_resume() const noexcept {}
};

inline Sequence::ChildAwaiter Sequence::operator co_await() && noexcept { return ChildAwaiter{std::move(*this)}; }

// Awaitables. Each reads the current run's clocks when it suspends.
struct NextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Sequence::Handle h) const noexcept;
    void await_resume() const noexcept {}
};

struct NextFixedStep {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Sequence::Handle h) const noexcept;
    void await_resume() const noexcept {}
};

struct EndOfFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Sequence::Handle h) const noexcept;
    void await_resume() const noexcept {}
};

// Waits `seconds` of game time; stands still while the time scale is 0.
struct Seconds {
    explicit Seconds(float s) : seconds(s) {}
    float seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Sequence::Handle h) const noexcept;
    void await_resume() const noexcept {}
};

// Waits `seconds` of real time, whatever the time scale.
struct RealSeconds {
    explicit RealSeconds(float s) : seconds(s) {}
    float seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Sequence::Handle h) const noexcept;
    void await_resume() const noexcept {}
};

// Goes on at once when the predicate already holds, else checks it after each later Update.
struct Until {
    explicit Until(std::function<bool()> p) : predicate(std::move(p)) {}
    std::function<bool()> predicate;
    bool await_ready() const { return predicate(); }
    void await_suspend(Sequence::Handle h) noexcept;
    void await_resume() const noexcept {}
};

// Which clock a tween runs on.
enum class TweenClock : int { Game = 0, Real = 1 };

// Calls apply(t) each frame with t going 0 -> 1 over `duration` seconds, and always apply(1) at the end.
Sequence Tween(float duration, std::function<void(float)> apply, TweenClock clock = TweenClock::Game);

} // namespace kelvane
