/*
 * Counts heap allocations by putting its own versions of the C allocator's functions in front of
 * glibc's. Each one calls Count and then passes the request on, while free passes straight
 * through, so the total never goes down. Count can also print a call stack, as long as tracing is
 * on and its budget lasts. With KELVANE_NO_ALLOCATION_HOOK defined the replacements are left out
 * and the count stays at zero.
 */
#include "bench/support/AllocationCounter.h"

#include <execinfo.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstddef>
#include <cstdlib>

// glibc's own allocator under its internal names, so the counting functions below never recurse.
extern "C" {
void* __libc_malloc(std::size_t size);
void* __libc_calloc(std::size_t count, std::size_t size);
void* __libc_realloc(void* p, std::size_t size);
void* __libc_memalign(std::size_t alignment, std::size_t size);
void* __libc_valloc(std::size_t size);
void* __libc_pvalloc(std::size_t size);
void __libc_free(void* p);
}

namespace {
std::atomic<std::int64_t> g_allocations{0};

std::atomic<bool> g_trace{false};
std::atomic<long> g_traceLeft{0};
thread_local bool t_inTrace = false;

void Count()
{
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    // The budget is tested last, so calls made with tracing off or from inside a trace use none of
    // it. The per-thread flag stops endless recursion if printing a stack allocates.
    if (g_trace.load(std::memory_order_relaxed) && !t_inTrace && g_traceLeft.fetch_sub(1) > 0) {
        t_inTrace = true;
        void* frames[24];
        const int n = backtrace(frames, 24);
        static const char line[] = "---- allocation\n";
        [[maybe_unused]] const auto written = write(STDERR_FILENO, line, sizeof(line) - 1);
        backtrace_symbols_fd(frames, n, STDERR_FILENO);
        t_inTrace = false;
    }
}
} // namespace

std::int64_t kelvane::bench::AllocationCount() { return g_allocations.load(std::memory_order_relaxed); }

void kelvane::bench::TraceAllocations(bool on)
{
    const char* limit = on ? std::getenv("KELVANE_ALLOCATION_TRACE") : nullptr;
    if (limit) {
        void* frames[2];
        backtrace(frames, 2); // loads the unwinder now, not inside a counted allocation
        g_traceLeft = std::atol(limit);
    }
    g_trace = limit != nullptr;
}

#ifndef KELVANE_NO_ALLOCATION_HOOK
extern "C" {

void* malloc(std::size_t size)
{
    Count();
    return __libc_malloc(size);
}

void* calloc(std::size_t count, std::size_t size)
{
    Count();
    return __libc_calloc(count, size);
}

void* realloc(void* p, std::size_t size)
{
    // Counts as one allocation even when the block is resized in place.
    Count();
    return __libc_realloc(p, size);
}

void* memalign(std::size_t alignment, std::size_t size)
{
    Count();
    return __libc_memalign(alignment, size);
}

void* aligned_alloc(std::size_t alignment, std::size_t size)
{
    Count();
    return __libc_memalign(alignment, size);
}

int posix_memalign(void** out, std::size_t alignment, std::size_t size)
{
    // The alignment has to be a power of two and a multiple of the pointer size: 24 passes the
    // first test with 8-byte pointers, but 24 & 23 is 16, so it is refused uncounted.
    if (alignment % sizeof(void*) != 0 || (alignment & (alignment - 1)) != 0) {
        return EINVAL;
    }
    Count();
    void* p = __libc_memalign(alignment, size);
    if (!p && size != 0) {
        return ENOMEM;
    }
    *out = p;
    return 0;
}

void* valloc(std::size_t size)
{
    Count();
    return __libc_valloc(size);
}

void* pvalloc(std::size_t size)
{
    Count();
    return __libc_pvalloc(size);
}

void free(void* p) { __libc_free(p); }

} // extern "C"
#endif
