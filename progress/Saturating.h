#pragma once
#include <cstdint>
#include <limits>

namespace kelvane {

// The record's counters and totals stop at the ends of their type instead of wrapping round: a saved
// value near the maximum (a long life, or a file edited by hand) must never turn a total negative.
class Saturating {
public:
    static std::int64_t Add(std::int64_t a, std::int64_t b)
    {
        std::int64_t sum = 0;
        if (__builtin_add_overflow(a, b, &sum)) {
            return b > 0 ? std::numeric_limits<std::int64_t>::max() : std::numeric_limits<std::int64_t>::min();
        }
        return sum;
    }
    static std::int64_t Subtract(std::int64_t a, std::int64_t b)
    {
        std::int64_t difference = 0;
        if (__builtin_sub_overflow(a, b, &difference)) {
            return b < 0 ? std::numeric_limits<std::int64_t>::max() : std::numeric_limits<std::int64_t>::min();
        }
        return difference;
    }
    static int Add(int a, int b) { return Narrow(std::int64_t(a) + b); }
    static int Narrow(std::int64_t value)
    {
        if (value > std::numeric_limits<int>::max()) {
            return std::numeric_limits<int>::max();
        }
        if (value < std::numeric_limits<int>::min()) {
            return std::numeric_limits<int>::min();
        }
        return static_cast<int>(value);
    }
};

} // namespace kelvane
