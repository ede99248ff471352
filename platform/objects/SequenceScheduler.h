#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/objects/Sequence.h"

namespace kelvane {

class Time;

// Identifies one started sequence; stays valid (and reads as not running) after it ends.
struct SequenceHandle {
    std::uint64_t id = 0;
    explicit operator bool() const { return id != 0; }
    bool operator==(const SequenceHandle&) const = default;
};

// Runs the run's timed sequences in the phases of the frame. Owned by Runtime.
class SequenceScheduler {
public:
    enum class Phase : int { FixedStep = 0, Frame = 1, EndOfFrame = 2 };

    // Warms the entries and coroutine frames a level's sequences need, so starting them allocates nothing.
    explicit SequenceScheduler(const Time& time);
    ~SequenceScheduler();
    SequenceScheduler(const SequenceScheduler&) = delete;
    SequenceScheduler& operator=(const SequenceScheduler&) = delete;

    // Runs the sequence at once up to its first wait. `owner` (may be null) stops it with StopAll.
    SequenceHandle Start(Sequence sequence, const void* owner);
    void Stop(SequenceHandle handle);
    void StopAll(const void* owner);
    bool IsRunning(SequenceHandle handle) const;
    std::size_t RunningCount() const;
    std::size_t RunningCount(const void* owner) const;

    // Called by Runtime at the phases of the frame.
    void Dispatch(Phase phase);
    // Number of end-of-frame phases so far; EndOfFrame waits compare against it.
    std::int64_t endOfFrameCount() const { return m_endOfFrameCount; }

private:
    struct Entry {
        std::uint64_t id = 0;
        const void* owner = nullptr;
        Sequence root;
        bool stopRequested = false;
        bool running = false; // its frame is on the stack: finish it once it suspends
    };

    bool IsDue(const Sequence::promise_type& leaf, Phase phase) const;
    void Resume(Entry& entry, Sequence::Handle leaf);
    void Finish(Entry& entry);
    void Compact();

    const Time& m_time;
    std::vector<std::unique_ptr<Entry>> m_entries;
    std::vector<std::unique_ptr<Entry>> m_spare; // entries of ended sequences, reused
    std::uint64_t m_nextId = 1;
    int m_runningDepth = 0;
    std::int64_t m_endOfFrameCount = 0;
    bool m_needsCompact = false;
};

} // namespace kelvane
