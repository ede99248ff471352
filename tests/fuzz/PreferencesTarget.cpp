#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include <unistd.h>

#include "FuzzTargets.h"
#include "platform/objects/Log.h"
#include "platform/storage/Preferences.h"

namespace kelvane::fuzz {
namespace {

std::string ReadAll(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

} // namespace

// Preferences as the game keeps them: the input is the file found at start; a value set is there when
// they are read again, and a file that could not be read whole is kept aside with its bytes unchanged.
void PreferencesTarget(std::string_view input)
{
    LogCapture log;
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("kelvane-fuzz-preferences-" + std::to_string(::getpid()));
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    std::ofstream(folder / Preferences::FILE_NAME, std::ios::binary).write(input.data(), std::streamsize(input.size()));

    {
        Preferences preferences{FileStorage(folder.string())};
        const int language = preferences.GetInt("language", -7);
        preferences.SetInt("fuzzTouched", 41);
        Preferences again{FileStorage(folder.string())};
        FUZZ_EXPECT(again.GetInt("fuzzTouched") == 41);
        FUZZ_EXPECT(again.GetInt("language", -7) == language);
        if (std::filesystem::exists(folder / Preferences::BROKEN_FILE_NAME)) {
            FUZZ_EXPECT(ReadAll(folder / Preferences::BROKEN_FILE_NAME) == input);
        }
        again.DeleteKey("fuzzTouched");
        FUZZ_EXPECT(!Preferences{FileStorage(folder.string())}.HasKey("fuzzTouched"));
    }
    std::filesystem::remove_all(folder);
}

} // namespace kelvane::fuzz
