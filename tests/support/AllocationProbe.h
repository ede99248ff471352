#pragma once
// Counts operator new calls made on the calling thread while AllocationsOf runs its work: for tests that
// a warm path allocates nothing (what the containers of the engine allocate goes through operator new).
// It replaces the program's global operator new and delete, so include it in exactly one file of a test
// program.
#include <cstdlib>
#include <new>

namespace kelvane::test::allocation_probe {
inline thread_local bool counting = false;
inline thread_local int allocations = 0;
} // namespace kelvane::test::allocation_probe

[[gnu::noinline]] void* operator new(std::size_t size)
{
    if (kelvane::test::allocation_probe::counting) {
        ++kelvane::test::allocation_probe::allocations;
    }
    if (void* p = std::malloc(size == 0 ? 1 : size)) {
        return p;
    }
    throw std::bad_alloc();
}
[[gnu::noinline]] void operator delete(void* p) noexcept { std::free(p); }
[[gnu::noinline]] void operator delete(void* p, std::size_t) noexcept { std::free(p); }

namespace kelvane::test {

// Allocations made by `work` on this thread.
template <class F>
int AllocationsOf(F&& work)
{
    allocation_probe::allocations = 0;
    allocation_probe::counting = true;
    work();
    allocation_probe::counting = false;
    return allocation_probe::allocations;
}

} // namespace kelvane::test
