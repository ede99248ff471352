/*
 * Finds the game's folders and provides time and sleeping through SDL. Both folder lookups fall
 * back to a path relative to the current folder when SDL cannot name one.
 */
#include <SDL.h>

#include <filesystem>
#include <system_error>

#include "platform/objects/Log.h"
#include "platform/storage/Paths.h"

namespace kelvane {

std::string Paths::ResourceDir()
{
    std::string base;
    if (char* path = SDL_GetBasePath()) {
        base = path;
        SDL_free(path);
    }
    std::error_code error;
    const std::filesystem::path installed = std::filesystem::path(base) / ".." / "data";
    // Without a base, "../data" would be looked up from the current folder.
    if (!base.empty() && std::filesystem::is_directory(installed, error)) {
        // Resolves the dots: "/opt/game/bin/../data" becomes "/opt/game/data".
        return std::filesystem::weakly_canonical(installed, error).string();
    }
    return (std::filesystem::path(base) / "data").string();
}

std::string Paths::PersistentDataDir(const std::string& overrideDir)
{
    std::error_code error;
    if (!overrideDir.empty()) {
        std::filesystem::create_directories(overrideDir, error);
        if (error) {
            Log::Error("[Paths] Cannot create the data folder " + overrideDir + ": " + error.message());
        }
        // Returned even when creation failed; the failure is logged, not signalled.
        return overrideDir;
    }
    std::string dir;
    if (char* path = SDL_GetPrefPath("Kelvane", "Kelvane")) {
        dir = path;
        SDL_free(path);
    } else {
        Log::Warning(std::string("[Paths] No per-user folder (") + SDL_GetError() + "); using the current folder");
        dir = ".";
    }
    return dir;
}

double MonotonicSeconds()
{
    // The frequency is fixed while the system runs, so one query suffices.
    static const double frequency = static_cast<double>(SDL_GetPerformanceFrequency());
    return static_cast<double>(SDL_GetPerformanceCounter()) / frequency;
}

void SleepSeconds(double seconds)
{
    if (seconds > 0.0) {
        // Fractions of a millisecond are cut: 0.0167 seconds waits 16.
        SDL_Delay(static_cast<Uint32>(seconds * 1000.0));
    }
}

} // namespace kelvane
