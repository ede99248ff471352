#include "platform/objects/SequenceScheduler.h"

#include <algorithm>

#include "platform/objects/Time.h"

namespace kelvane {

namespace {
// Sequences alive at once in a busy level (a dozen balls, glows, texts, bursts), with room to spare.
constexpr std::size_t WARM_SEQUENCES = 128;
} // namespace

SequenceScheduler::SequenceScheduler(const Time& time) : m_time(time)
{
    m_entries.reserve(WARM_SEQUENCES);
    m_spare.reserve(WARM_SEQUENCES);
    for (std::size_t i = 0; i < WARM_SEQUENCES; ++i) {
        m_spare.push_back(std::make_unique<Entry>());
    }
    Sequence::WarmFramePool();
}

SequenceScheduler::~SequenceScheduler()
{
    // Frames are destroyed root first; each root frame owns its children.
    m_entries.clear();
}

SequenceHandle SequenceScheduler::Start(Sequence sequence, const void* owner)
{
    if (!sequence.IsValid()) {
        return {};
    }
    // Entries of ended sequences are kept for the next ones, so starting one allocates nothing once warm.
    std::unique_ptr<Entry> entry;
    if (m_spare.empty()) {
        entry = std::make_unique<Entry>();
    } else {
        entry = std::move(m_spare.back());
        m_spare.pop_back();
        *entry = Entry{};
    }
    entry->id = m_nextId++;
    entry->owner = owner;
    entry->root = std::move(sequence);
    Entry& ref = *entry;
    m_entries.push_back(std::move(entry));
    Resume(ref, ref.root.handle());
    return SequenceHandle{ref.id};
}

void SequenceScheduler::Stop(SequenceHandle handle)
{
    for (auto& entry : m_entries) {
        if (entry->id == handle.id && entry->root.IsValid()) {
            entry->stopRequested = true;
            if (!entry->running) {
                Finish(*entry);
            }
            return;
        }
    }
}

void SequenceScheduler::StopAll(const void* owner)
{
    if (owner == nullptr) {
        return;
    }
    for (auto& entry : m_entries) {
        if (entry->owner == owner && entry->root.IsValid()) {
            entry->stopRequested = true;
            if (!entry->running) {
                Finish(*entry);
            }
        }
    }
}

bool SequenceScheduler::IsRunning(SequenceHandle handle) const
{
    return std::any_of(m_entries.begin(), m_entries.end(), [&](const auto& entry) {
        return entry->id == handle.id && entry->root.IsValid() && !entry->stopRequested;
    });
}

std::size_t SequenceScheduler::RunningCount() const
{
    return static_cast<std::size_t>(std::count_if(m_entries.begin(), m_entries.end(), [](const auto& entry) {
        return entry->root.IsValid() && !entry->stopRequested;
    }));
}

std::size_t SequenceScheduler::RunningCount(const void* owner) const
{
    return static_cast<std::size_t>(std::count_if(m_entries.begin(), m_entries.end(), [&](const auto& entry) {
        return entry->owner == owner && entry->root.IsValid() && !entry->stopRequested;
    }));
}

bool SequenceScheduler::IsDue(const Sequence::promise_type& leaf, Phase phase) const
{
    switch (leaf.wait) {
    case SequenceWait::NextFixedStep:
        return phase == Phase::FixedStep && m_time.fixedStepCount() > leaf.stamp;
    case SequenceWait::NextFrame:
        return phase == Phase::Frame && m_time.frameCount() > leaf.stamp;
    case SequenceWait::Seconds:
        return phase == Phase::Frame && m_time.frameCount() > leaf.stamp &&
               static_cast<double>(m_time.time()) >= leaf.target;
    case SequenceWait::RealSeconds:
        return phase == Phase::Frame && m_time.frameCount() > leaf.stamp &&
               static_cast<double>(m_time.unscaledTime()) >= leaf.target;
    case SequenceWait::Until:
        return phase == Phase::Frame && m_time.frameCount() > leaf.stamp && leaf.predicate && leaf.predicate();
    case SequenceWait::EndOfFrame:
        return phase == Phase::EndOfFrame && m_endOfFrameCount > leaf.stamp;
    case SequenceWait::None:
        return false;
    }
    return false;
}

void SequenceScheduler::Dispatch(Phase phase)
{
    if (phase == Phase::EndOfFrame) {
        ++m_endOfFrameCount;
    }
    // Sequences started during this pass wait for the next one: walk only what was there.
    const std::size_t count = m_entries.size();
    for (std::size_t i = 0; i < count; ++i) {
        Entry& entry = *m_entries[i];
        if (!entry.root.IsValid() || entry.stopRequested) {
            continue;
        }
        Sequence::Handle leaf = entry.root.Leaf();
        if (IsDue(leaf.promise(), phase)) {
            leaf.promise().predicate = nullptr;
            Resume(entry, leaf);
        }
    }
    if (m_needsCompact && m_runningDepth == 0) {
        Compact();
    }
}

void SequenceScheduler::Resume(Entry& entry, Sequence::Handle leaf)
{
    // A sequence may start another one, which runs here too, nested inside this one.
    entry.running = true;
    ++m_runningDepth;
    leaf.promise().wait = SequenceWait::None;
    leaf.resume();
    --m_runningDepth;
    entry.running = false;
    if (entry.stopRequested || entry.root.IsDone()) {
        Finish(entry);
    }
}

void SequenceScheduler::Finish(Entry& entry)
{
    // Destroying the frame runs the destructors of its locals, which may stop other sequences.
    Sequence finished = std::move(entry.root);
    m_needsCompact = true;
}

void SequenceScheduler::Compact()
{
    // In place, keeping the running ones in order (std::stable_partition would take a buffer).
    std::size_t kept = 0;
    for (std::size_t i = 0; i < m_entries.size(); ++i) {
        if (m_entries[i]->root.IsValid()) {
            std::swap(m_entries[kept], m_entries[i]);
            ++kept;
        }
    }
    for (std::size_t i = kept; i < m_entries.size(); ++i) {
        m_spare.push_back(std::move(m_entries[i]));
    }
    m_entries.resize(kept);
    m_needsCompact = false;
}

} // namespace kelvane
