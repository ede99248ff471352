#pragma once
#include <cstddef>
#include <functional>
#include <mutex>
#include <vector>

namespace kelvane {

// Results of device services (a sign-in answer, a saved game read) wait here until the run delivers
// them on the main thread, at the start of the next frame. A service never calls back from inside the
// request that started it, so a caller's state is settled before its answer arrives. Post may be
// called from any thread; Deliver only from the main thread.
class MainThreadQueue {
public:
    using Task = std::function<void()>;

    void Post(Task task);
    // Runs the tasks posted before this call, in posting order; tasks they post wait for the next
    // delivery. A task that throws is logged and the rest still run. Returns how many ran.
    std::size_t Deliver();
    std::size_t PendingCount() const;
    // Drops what has not been delivered (the run is ending: its callers are gone).
    void Clear();

private:
    mutable std::mutex m_mutex;
    std::vector<Task> m_pending;
};

} // namespace kelvane
