#pragma once
#include <cstdint>

namespace kelvane::bench {

// Every heap allocation of the process, counted at the C allocator: malloc, calloc, realloc and the
// aligned forms, from every thread and every library (the GL driver's too; operator new ends in malloc).
// Linking kelvane_bench_support into a benchmark replaces those functions with counting ones that pass
// on to glibc's own.
std::int64_t AllocationCount();

// While on, and when KELVANE_ALLOCATION_TRACE=N is set, the first N allocations print their call stack
// to stderr (addresses; resolve them with addr2line or gdb), to find who allocates in a warm frame.
void TraceAllocations(bool on);

} // namespace kelvane::bench
