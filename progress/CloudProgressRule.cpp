/*
 * Ranks two progress records by a chain of counters, where a later one counts only if the earlier
 * ones are equal. CanLoad follows that ranking directly; CanSave is more lenient once earnings are
 * equal.
 */
#include "progress/CloudProgressRule.h"

#include "platform/objects/Log.h"
#include "progress/SaveData.h"

namespace kelvane {
namespace {
template <class T>
CloudProgressRule::Ahead Further(T device, T cloud)
{
    if (device == cloud) {
        return CloudProgressRule::Ahead::Neither;
    }
    return device > cloud ? CloudProgressRule::Ahead::Device : CloudProgressRule::Ahead::Cloud;
}
} // namespace

CloudProgressRule::Ahead CloudProgressRule::Compare(const SaveData& device, const SaveData& cloud)
{
    if (Ahead earned = Further(device.totalCoinsGainedPlaying, cloud.totalCoinsGainedPlaying); earned != Ahead::Neither) {
        return earned;
    }
    // Fewer coins left: more spent.
    if (Ahead spent = Further(cloud.coins, device.coins); spent != Ahead::Neither) {
        // The arguments are swapped because less is further here: 40 coins on the device against
        // 90 in the cloud compares 90 > 40 and gives Device.
        return spent;
    }
    if (Ahead cleared = Further(device.totalLevelsCleared, cloud.totalLevelsCleared); cleared != Ahead::Neither) {
        return cleared;
    }
    return Further(device.totalBricksDestroyed, cloud.totalBricksDestroyed);
}

bool CloudProgressRule::CanLoad(const SaveData& device, const SaveData& cloud)
{
    return Compare(device, cloud) != Ahead::Device;
}

bool CloudProgressRule::CanSave(const SaveData& device, const SaveData& cloud)
{
    if (device.totalCoinsGainedPlaying != cloud.totalCoinsGainedPlaying) {
        return device.totalCoinsGainedPlaying > cloud.totalCoinsGainedPlaying;
    }
    // With equal earnings, 90 coins on the device against 40 in the cloud allows both a load and a
    // save.
    if (device.coins != cloud.coins) {
        return true; // equal earnings: saving is allowed whichever spent more
    }
    // Both coin numbers are equal here, so cleared levels and then destroyed bricks decide.
    return Compare(device, cloud) != Ahead::Cloud;
}

bool CloudProgressRule::CanLoad(const SaveData& device, const SaveData* cloud)
{
    if (!cloud) {
        Log::Error("Cloud save is null!");
        return false;
    }
    return CanLoad(device, *cloud);
}

bool CloudProgressRule::CanSave(const SaveData& device, const SaveData* cloud)
{
    // Must come before the dereference that selects the reference overload.
    if (!cloud) {
        Log::Error("Cloud save is null!");
        return false;
    }
    return CanSave(device, *cloud);
}

} // namespace kelvane
