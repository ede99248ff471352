#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace kelvane {

// The stable command line of kelvane (see --help). Parsing never exits: errors come back as text.
struct CommandLine {
    bool headless = false;
    int width = 540;  // window size, or the size of the offscreen render
    int height = 960;
    std::uint64_t seed = 1;
    std::optional<std::pair<int, int>> level; // world, level
    std::string difficulty;                   // "easy", "normal" or "hard"; empty keeps the setting
    std::string language;                     // "en" or "es"; empty keeps the setting
    std::string dataDir;
    std::string cloudDir;                     // the desktop game services' cloud store; empty: in the data folder
    std::string bot;                          // "follow" or "idle"; empty for none
    std::optional<double> maxSeconds;         // simulated seconds
    bool exitOnGameOver = false;
    std::string screenshot;
    std::string audioLog;
    std::string inputScript; // timed input actions (app/InputScript.h)
    std::string uiLog;       // "-" for standard output
    bool help = false;

    // Null on success, else what was wrong.
    static std::optional<std::string> Parse(const std::vector<std::string>& args, CommandLine& out);
    static std::string HelpText();
};

} // namespace kelvane
