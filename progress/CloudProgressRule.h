#pragma once

namespace kelvane {

class SaveData;

// Which of two progress records is further on: the device's or the cloud's. The settings menu asks it
// before a cloud save or load, and the data manager asks it again when the player confirms a load, so a
// cloud copy never replaces newer progress on the device.
//
// Progress is measured by the coins earned in levels; with equal earnings the copy with fewer coins left
// (it has spent more) is further on; when both coin numbers are equal, the copy with more cleared levels,
// then with more destroyed bricks (a clear in which no coin was caught changes neither coin number).
class CloudProgressRule {
public:
    enum class Ahead : int { Neither = 0, Device = 1, Cloud = 2 };

    static Ahead Compare(const SaveData& device, const SaveData& cloud);

    // The cloud copy may replace the device's record: the cloud is ahead, or neither is.
    static bool CanLoad(const SaveData& device, const SaveData& cloud);
    // The device's record may replace the cloud copy: the device has earned at least as many coins in
    // levels, and the cloud is not ahead on an equal coin record.
    static bool CanSave(const SaveData& device, const SaveData& cloud);
    // As above with a candidate that may be missing: no candidate logs "Cloud save is null!" and refuses.
    static bool CanLoad(const SaveData& device, const SaveData* cloud);
    static bool CanSave(const SaveData& device, const SaveData* cloud);
};

} // namespace kelvane
