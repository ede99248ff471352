#pragma once

namespace kelvane::bench {

// Seconds of CPU spent by the whole process so far (every thread: the game's and the GL driver's
// rasteriser threads), CLOCK_PROCESS_CPUTIME_ID. Unlike wall time it holds up on a loaded machine.
double ProcessCpuSeconds();
// Seconds of CPU of the calling thread alone (CLOCK_THREAD_CPUTIME_ID).
double ThreadCpuSeconds();
// CLOCK_MONOTONIC, the same clock in every process of the machine (for times since a child's start).
double MonotonicNow();

} // namespace kelvane::bench
