/*
 * Records the player's answers to the rate message and decides whether to show it again.
 * UpdateStatus counts a declining answer and reports it, UpdateRateMessageLastShownTime stamps the
 * showing, and CanAskUserToRateUs weighs the status, the counts, the cleared level and the time
 * since that stamp. The wait before another showing can grow with repeated declines.
 */
#include "progress/RateData.h"

#include "platform/objects/Clock.h"
#include "progress/DataSlot.h"
#include "progress/ProgressLinks.h"
#include "progress/Saturating.h"

namespace kelvane {

void RateData::UpdateStatus(RateStatus newStatus)
{
    status = newStatus;
    switch (newStatus) {
    case RateStatus::Rated:
        SendAnalytics("RateUsMessageAccept", false);
        break;
    case RateStatus::ClosedWindow:
        // Counted before the event goes out, so the figures sent include this answer; the next
        // case keeps the same order for that reason.
        timesClosed = Saturating::Add(timesClosed, 1);
        SendAnalytics("RateUsMessageClose", true);
        break;
    case RateStatus::AskLater:
        timesAskLater = Saturating::Add(timesAskLater, 1);
        SendAnalytics("RateUsMessageAskLater", true);
        break;
    case RateStatus::None:
        break;
    }
}

// Sends no event, unlike UpdateStatus with the same answer.
void RateData::SetRatedByExternalEvent() { status = RateStatus::Rated; }

void RateData::UpdateRateMessageLastShownTime()
{
    lastShownTimeTicks = ProgressLinks::Now();
    SendAnalytics("RateUsMessageDisplay", false);
}

bool RateData::IsRequiredLevelCleared(const std::vector<DataSlot>& slots)
{
    for (const DataSlot& slot : slots) {
        if (slot.IsLevelCleared(MINIMUM_WORLD_ID_CLEARED, MINIMUM_LEVEL_ID_CLEARED)) {
            return true;
        }
    }
    return false;
}

double RateData::GetMinimumWaitHours() const
{
    const bool closed = status == RateStatus::ClosedWindow;
    const double minimum = closed ? CLOSED_WINDOW_MINIMUM_WAIT_HOURS_TO_RETRY : ASK_LATER_MINIMUM_WAIT_HOURS_TO_RETRY;
    // The latest decline costs only the minimum wait; earlier ones lengthen it. With a count of 3,
    // two are earlier and the wait is minimum * (1 + 2 * multiplier).
    const int earlierDeclines = Saturating::Add(GetTimesPostponed(), -1);
    if (earlierDeclines <= 0) {
        return minimum;
    }
    const double multiplier =
        closed ? CLOSED_WINDOW_MULTIPLIER_PER_PREVIOUS_TIME_DECLINED : ASK_LATER_MULTIPLIER_PER_PREVIOUS_TIME_DECLINED;
    return minimum * (1.0 + earlierDeclines * multiplier);
}

bool RateData::CanAskUserToRateUs(const std::vector<DataSlot>& slots) const
{
    if (status == RateStatus::Rated || !IsRequiredLevelCleared(slots)) {
        return false;
    }
    // In doubles: a stored time far in the past or future gives a huge span, never a wrapped one.
    const double hoursSinceShown = (static_cast<double>(ProgressLinks::Now()) - static_cast<double>(lastShownTimeTicks)) /
                                   static_cast<double>(Clock::TICKS_PER_HOUR);
    switch (status) {
    case RateStatus::None:
        // A player with no answer on record is asked without any wait.
        return true;
    case RateStatus::AskLater:
        return GetTimesPostponed() < TIMES_POSTPOSED_TO_NEVER_ASK_AGAIN && hoursSinceShown >= GetMinimumWaitHours();
    case RateStatus::ClosedWindow:
        return timesClosed < TIMES_CLOSED_TO_NEVER_ASK_AGAIN && GetTimesPostponed() < TIMES_POSTPOSED_TO_NEVER_ASK_AGAIN &&
               hoursSinceShown >= GetMinimumWaitHours();
    case RateStatus::Rated:
        break;
    }
    return false; // an answer this version does not know: do not ask
}

void RateData::SendAnalytics(const std::string& eventName, bool isDecliningMessage) const
{
    const int declined = GetTimesPostponed();
    // UpdateStatus has already raised a counter for a decline, while a display or an accept adds
    // one for the message on screen: with a declined count of 2, a new display reports 3.
    ProgressLinks::SendAnalytics(eventName, {{"timesDisplayed", Saturating::Add(declined, isDecliningMessage ? 0 : 1)},
                                             {"timesDeclined", declined},
                                             {"timesClosed", timesClosed},
                                             {"timesAskLater", timesAskLater}});
}

} // namespace kelvane
