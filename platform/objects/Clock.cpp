/*
 * Reads the system clock as local-time ticks and turns tick counts back into date text. Both
 * public formatters only choose a printf pattern; the calendar work happens once, in FormatTicks,
 * which does no time zone conversion because the ticks are already local.
 */
#include "platform/objects/Clock.h"

#include <chrono>
#include <cstdio>
#include <ctime>

namespace kelvane {

std::int64_t Clock::LocalNowTicks()
{
    using namespace std::chrono;
    const auto sinceEpoch = duration_cast<microseconds>(system_clock::now().time_since_epoch()).count();
    const std::time_t seconds = static_cast<std::time_t>(sinceEpoch / 1'000'000);
    std::tm local{};
    localtime_r(&seconds, &local);
    const std::int64_t offsetSeconds = local.tm_gmtoff;
    // One microsecond is 10 ticks. The offset is added in seconds east of UTC: at UTC+2 it is
    // 7200, which moves the result by 72'000'000'000 ticks.
    return UNIX_EPOCH_TICKS + sinceEpoch * 10 + offsetSeconds * TICKS_PER_SECOND;
}

namespace {
// The date and time of a tick count in a printf form taking year, month, day, hours, minutes, seconds.
std::string FormatTicks(std::int64_t ticks, const char* form)
{
    using namespace std::chrono;
    if (ticks < 0) {
        ticks = 0;
    }
    // The calendar of std::chrono counts from 1970; the ticks count from year 1.
    const std::int64_t unixSeconds = (ticks - Clock::UNIX_EPOCH_TICKS) / Clock::TICKS_PER_SECOND -
                                     ((ticks - Clock::UNIX_EPOCH_TICKS) % Clock::TICKS_PER_SECOND < 0 ? 1 : 0);
    // Division truncates toward zero, so times before 1970 need the extra -1: one tick before the
    // epoch gives 0 - 1 = -1, which reads 1969-12-31 23:59:59 rather than 1970-01-01 00:00:00.
    const sys_seconds moment{seconds(unixSeconds)};
    const sys_days day = floor<days>(moment);
    const year_month_day date{day};
    const hh_mm_ss<seconds> time{moment - day};
    char text[32];
    std::snprintf(text, sizeof text, form, static_cast<int>(date.year()),
                  static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()),
                  static_cast<long long>(time.hours().count()), static_cast<long long>(time.minutes().count()),
                  static_cast<long long>(time.seconds().count()));
    return text;
}
} // namespace

std::string Clock::FormatTicksCompact(std::int64_t ticks)
{
    return FormatTicks(ticks, "%04d%02u%02u-%02lld%02lld%02lld");
}

std::string Clock::FormatTicksReadable(std::int64_t ticks)
{
    return FormatTicks(ticks, "%04d-%02u-%02u %02lld:%02lld:%02lld");
}

} // namespace kelvane
