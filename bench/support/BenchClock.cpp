/*
 * Reads three system clocks through one helper that joins seconds and nanoseconds into a double: 2
 * s and 500,000,000 ns give 2.5.
 */
#include "bench/support/BenchClock.h"

#include <ctime>

namespace kelvane::bench {
namespace {
double Read(clockid_t clock)
{
    timespec t{};
    clock_gettime(clock, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}
} // namespace

double ProcessCpuSeconds() { return Read(CLOCK_PROCESS_CPUTIME_ID); }
double ThreadCpuSeconds() { return Read(CLOCK_THREAD_CPUTIME_ID); }
double MonotonicNow() { return Read(CLOCK_MONOTONIC); }

} // namespace kelvane::bench
