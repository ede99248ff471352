// The folder order of the game: calls go down platform < foundation < progress < core < play < ui < app,
// and only platform/ itself reaches its back-ends. Every quoted #include of the game folders is checked.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <regex>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "platform/storage/FileStorage.h"

namespace kelvane {
namespace {

constexpr std::array<std::string_view, 7> FOLDER_ORDER = {"platform", "foundation", "progress", "core",
                                                          "play",     "ui",         "app"};
// Folders under platform/ that hold one implementation of an interface (a library or a device).
constexpr std::array<std::string_view, 6> BACK_END_FOLDERS = {"sdl",      "gles",    "openal",
                                                              "headless", "desktop", "recording"};

int Rank(std::string_view folder)
{
    const auto found = std::find(FOLDER_ORDER.begin(), FOLDER_ORDER.end(), folder);
    return found == FOLDER_ORDER.end() ? -1 : static_cast<int>(found - FOLDER_ORDER.begin());
}

std::vector<std::string> Parts(const std::string& path)
{
    std::vector<std::string> parts;
    std::stringstream stream(path);
    for (std::string part; std::getline(stream, part, '/');) {
        parts.push_back(part);
    }
    return parts;
}

bool InBackEnd(const std::vector<std::string>& parts)
{
    if (parts.empty() || parts[0] != "platform") {
        return false;
    }
    // The last part is the file's own name.
    return std::any_of(parts.begin(), parts.end() - 1, [](const std::string& part) {
        return std::find(BACK_END_FOLDERS.begin(), BACK_END_FOLDERS.end(), part) != BACK_END_FOLDERS.end();
    });
}

// Why `file` (a path from the top of the tree) may not include `included`, or "" when it may.
// Platform sources that choose a back-end (a .cpp file) and back-ends among themselves may include one;
// no platform header outside a back-end and nothing outside platform/ may.
std::string Fault(const std::string& file, const std::string& included)
{
    const std::vector<std::string> from = Parts(file);
    const std::vector<std::string> to = Parts(included);
    if (from.empty() || to.size() < 2) {
        return "";
    }
    const int fromRank = Rank(from[0]);
    const int toRank = Rank(to[0]);
    if (fromRank < 0 || toRank < 0) {
        return "";
    }
    if (toRank > fromRank) {
        return "runs up the folder order (" + from[0] + " is below " + to[0] + ")";
    }
    if (InBackEnd(to) && !InBackEnd(from)) {
        if (from[0] != "platform") {
            return "reaches a platform back-end from game code";
        }
        if (file.ends_with(".h")) {
            return "reaches a platform back-end from a platform interface";
        }
    }
    return "";
}

TEST(Layering, RuleTellsDownFromUp)
{
    struct Case {
        const char* file;
        const char* included;
        bool allowed;
    };
    const Case cases[] = {
        {"core/GameManager.cpp", "progress/LevelData.h", true},
        {"core/GameManager.cpp", "core/Brick.h", true},
        {"app/Game.cpp", "ui/StarsBar.h", true},
        {"progress/DataManager.h", "core/LevelData.h", false},
        {"foundation/ScreenController.cpp", "ui/StarsBar.h", false},
        {"platform/objects/Runtime.h", "foundation/EventHandler.h", false},
        {"play/Ball.cpp", "platform/physics/PhysicsWorld.h", true},
        {"app/Game.cpp", "platform/render/sdl/SdlWindow.h", false},
        {"core/Brick.cpp", "platform/audio/headless/HeadlessAudioSystem.h", false},
        {"platform/audio/AudioSystem.cpp", "platform/audio/openal/OpenAlAudioSystem.h", true},
        {"platform/audio/AudioSystem.h", "platform/audio/openal/OpenAlAudioSystem.h", false},
        {"platform/services/desktop/DesktopServices.cpp", "platform/services/sdl/SdlVibrator.h", true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Fault(c.file, c.included).empty(), c.allowed) << c.file << " includes " << c.included;
    }
}

TEST(Layering, GameFoldersIncludeOnlyDownward)
{
    namespace fs = std::filesystem;
    const fs::path top = KELVANE_SOURCE_DIR;
    const std::regex include(R"re(^\s*#\s*include\s*"([^"]+)")re");
    int files = 0;
    std::vector<std::string> faults;
    for (std::string_view folder : FOLDER_ORDER) {
        for (const auto& entry : fs::recursive_directory_iterator(top / folder)) {
            const std::string extension = entry.path().extension().string();
            if (!entry.is_regular_file() || (extension != ".h" && extension != ".cpp")) {
                continue;
            }
            ++files;
            const std::string file = fs::relative(entry.path(), top).generic_string();
            std::istringstream text(FileStorage::ReadPath(entry.path().string()).value_or(""));
            int line = 0;
            for (std::string row; std::getline(text, row);) {
                ++line;
                std::smatch match;
                if (std::regex_search(row, match, include)) {
                    if (const std::string fault = Fault(file, match[1]); !fault.empty()) {
                        faults.push_back(file + ":" + std::to_string(line) + ": \"" + match[1].str() + "\" " + fault);
                    }
                }
            }
        }
    }
    EXPECT_GT(files, 100);
    std::string all;
    for (const std::string& fault : faults) {
        all += fault + "\n";
    }
    EXPECT_TRUE(faults.empty()) << all;
}

} // namespace
} // namespace kelvane
