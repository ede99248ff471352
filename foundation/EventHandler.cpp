/*
 * Counts and clears the hub's ten listener lists. Both methods name each list by hand, so a new
 * event must be added to both: left out of the count, its leftover listeners go unseen, and left
 * out of ClearAll, they stay subscribed.
 */
#include "foundation/EventHandler.h"

namespace kelvane {

std::size_t EventHandler::ListenerCount()
{
    return OnPaddleMovePosition.Count() + OnGamepadConnectionChange.Count() + OnGamepadProfileChange.Count() +
           OnLocalizationChange.Count() + OnDifficultyChange.Count() + OnSpeedChange.Count() +
           OnHUDAnimatedRefreshFinishes.Count() + OnCloudSaveDataPreloaded.Count() +
           OnCloudSaveDataNotFound.Count() + OnGooglePlayGamesAuthenticationChange.Count();
}

void EventHandler::ClearAll()
{
    OnPaddleMovePosition.Clear();
    OnGamepadConnectionChange.Clear();
    OnGamepadProfileChange.Clear();
    OnLocalizationChange.Clear();
    OnDifficultyChange.Clear();
    OnSpeedChange.Clear();
    OnHUDAnimatedRefreshFinishes.Clear();
    OnCloudSaveDataPreloaded.Clear();
    OnCloudSaveDataNotFound.Clear();
    OnGooglePlayGamesAuthenticationChange.Clear();
}

} // namespace kelvane
