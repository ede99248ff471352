/*
 * Moves callables from the threads that post them to the one that delivers them: both sides share
 * one locked vector, and a delivery empties it in a single swap.
 */
#include "platform/objects/MainThreadQueue.h"

#include <exception>
#include <string>

#include "platform/objects/Log.h"

namespace kelvane {

void MainThreadQueue::Post(Task task)
{
    if (!task) {
        return;
    }
    std::lock_guard lock(m_mutex);
    m_pending.push_back(std::move(task));
}

std::size_t MainThreadQueue::Deliver()
{
    std::vector<Task> ready;
    {
        // The lock covers only the swap, so a running task can call Post or Clear without
        // deadlocking. Clear no longer reaches tasks already in this batch.
        std::lock_guard lock(m_mutex);
        ready.swap(m_pending);
    }
    for (Task& task : ready) {
        try {
            task();
        } catch (const std::exception& error) {
            Log::Error(std::string("[MainThreadQueue] A service result handler failed: ") + error.what());
        } catch (...) {
            Log::Error("[MainThreadQueue] A service result handler failed");
        }
    }
    return ready.size();
}

std::size_t MainThreadQueue::PendingCount() const
{
    std::lock_guard lock(m_mutex);
    return m_pending.size();
}

void MainThreadQueue::Clear()
{
    std::lock_guard lock(m_mutex);
    m_pending.clear();
}

} // namespace kelvane
