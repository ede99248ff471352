#pragma once
#include <cstdint>
#include <string>

namespace kelvane {

// The device's calendar clock, for records that store a date-time: ticks of 100 ns since
// 0001-01-01 00:00 on the device's local clock (what the save record keeps). Game code never reads the
// system clock itself; the progress record takes this as its default and tests put their own clock in.
class Clock {
public:
    static constexpr std::int64_t TICKS_PER_SECOND = 10'000'000;
    static constexpr std::int64_t TICKS_PER_HOUR = 3600 * TICKS_PER_SECOND;
    // 1970-01-01 00:00 in ticks since 0001-01-01 00:00.
    static constexpr std::int64_t UNIX_EPOCH_TICKS = 621'355'968'000'000'000;

    // Now, on the local clock (UTC shifted by the device's current offset).
    static std::int64_t LocalNowTicks();
    // "YYYYMMDD-HHMMSS" of a tick count, for file names; ticks below 0 count as 0.
    static std::string FormatTicksCompact(std::int64_t ticks);
    // "YYYY-MM-DD HH:MM:SS" of a tick count, for texts a player reads; ticks below 0 count as 0.
    static std::string FormatTicksReadable(std::int64_t ticks);
};

} // namespace kelvane
