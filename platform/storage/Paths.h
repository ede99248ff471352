#pragma once
#include <string>

namespace kelvane {

// Where the game's files are, as the platform reports them.
class Paths {
public:
    // The installed data folder: <executable folder>/../data, else the build's data folder.
    static std::string ResourceDir();
    // The per-user folder for the save file and preferences (SDL's pref path), created if missing;
    // `overrideDir` (from --data-dir) wins when not empty and is created too.
    static std::string PersistentDataDir(const std::string& overrideDir);
};

// Seconds from a monotonic clock, for pacing the windowed loop and measuring benchmarks.
double MonotonicSeconds();
void SleepSeconds(double seconds);

} // namespace kelvane
