#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "progress/Saturating.h"

namespace kelvane {

class DataSlot;

// The state of the rate-the-game prompt: when it was last shown, how often it was turned away and the
// last answer. Part of the save record.
class RateData {
public:
    enum class RateStatus : int { None = 0, Rated = 1, AskLater = 2, ClosedWindow = 3 };

    // The level that must be cleared (at any difficulty) before the prompt may appear.
    static constexpr int MINIMUM_WORLD_ID_CLEARED = 1;
    static constexpr int MINIMUM_LEVEL_ID_CLEARED = 10;
    static constexpr double ASK_LATER_MINIMUM_WAIT_HOURS_TO_RETRY = 24.0;
    static constexpr double CLOSED_WINDOW_MINIMUM_WAIT_HOURS_TO_RETRY = 24.0;
    // Each earlier decline lengthens the wait by this share of the minimum wait.
    static constexpr double ASK_LATER_MULTIPLIER_PER_PREVIOUS_TIME_DECLINED = 0.5;
    static constexpr double CLOSED_WINDOW_MULTIPLIER_PER_PREVIOUS_TIME_DECLINED = 1.0;
    static constexpr int TIMES_CLOSED_TO_NEVER_ASK_AGAIN = 4;
    static constexpr int TIMES_POSTPOSED_TO_NEVER_ASK_AGAIN = 5;

    std::int64_t lastShownTimeTicks = 0; // local date-time, 100 ns ticks since 0001-01-01; 0 = never
    int timesClosed = 0;                 // closed without an answer
    int timesAskLater = 0;               // "ask me later"
    RateStatus status = RateStatus::None; // the last answer

    // The player's answer to the prompt; counts declines and sends the answer's analytics event.
    void UpdateStatus(RateStatus newStatus);
    // The menus' own rate buttons opened the store page: rated, without an event.
    void SetRatedByExternalEvent();
    // The prompt is on screen now (the rate message calls this each time it shows).
    void UpdateRateMessageLastShownTime();
    std::int64_t GetRateMessageLastShownTime() const { return lastShownTimeTicks; }
    // World 1 level 10 has a result in any of `slots`.
    static bool IsRequiredLevelCleared(const std::vector<DataSlot>& slots);
    // The prompt may be shown now, given the progress of `slots`.
    bool CanAskUserToRateUs(const std::vector<DataSlot>& slots) const;
    int GetTimesPostponed() const { return Saturating::Add(timesClosed, timesAskLater); }
    // Hours to wait after the last showing before asking again.
    double GetMinimumWaitHours() const;
    // A custom analytics event with the counters as they are now.
    void SendAnalytics(const std::string& eventName, bool isDecliningMessage) const;
};

} // namespace kelvane
