/*
 * Runs the kelvane-save program through the shell, as a user would, and judges it by its exit
 * status and output. The statuses the tests rely on are 0 for success, 1 for input that was read
 * but refused, and 2 for a missing argument or input file. Encode and decode share one key file
 * from the source tree, and work files go to the temporary folder under names with the process id,
 * so test runs side by side do not clash.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include <sys/wait.h>
#include <unistd.h>

namespace kelvane::test {
namespace {

struct Output {
    // Stays -1 when the pipe to the tool could not be opened, and is -1 too when the command did
    // not exit normally.
    int status = -1;
    std::string text;
};

Output RunTool(const std::string& arguments)
{
    Output output;
    // The arguments go to the shell as they are, so they may hold redirections and here-documents.
    // The error output is dropped before them because the shell applies redirections from left to
    // right: a later 2>&1 can still bring it back.
    const std::string command = std::string(KELVANE_BIN_DIR) + "/kelvane-save 2>/dev/null " + arguments;
    FILE* pipe = ::popen(command.c_str(), "r");
    if (!pipe) {
        return output;
    }
    char buffer[4096];
    std::size_t n = 0;
    while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) {
        output.text.append(buffer, n);
    }
    const int status = ::pclose(pipe);
    output.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return output;
}

TEST(SaveTool, EncodesPlainJsonAndDecodesItBack)
{
    const std::filesystem::path file =
        std::filesystem::temp_directory_path() / ("kelvane-save-tool-" + std::to_string(::getpid()));
    const std::string key = std::string(KELVANE_SOURCE_DIR) + "/data/scramble_key.txt";
    const Output encoded =
        RunTool("encode --key " + key + " > " + file.string() + " <<'EOF'\n{\"coins\":7,\"note\":\"Ñandú\"}\nEOF");
    EXPECT_EQ(encoded.status, 0);
    const Output decoded = RunTool("decode " + file.string() + " --key " + key);
    EXPECT_EQ(decoded.status, 0);
    // The note is no field of the record yet comes back, so encode keeps the text it was given
    // instead of writing the record anew.
    EXPECT_EQ(decoded.text, "{\"coins\":7,\"note\":\"Ñandú\"}\n");

    EXPECT_EQ(RunTool("encode --key " + key + " <<'EOF'\nnot json\nEOF").status, 1);
    EXPECT_EQ(RunTool("decode " + key + " --key " + key).status, 1); // the key file is no save file
    EXPECT_EQ(RunTool("decode").status, 2);
    std::filesystem::remove(file);
}

TEST(SaveTool, EncodesAFileIntoASaveOnlyWhenItIsARecord)
{
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("kelvane-save-tool-files-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    const std::string key = std::string(KELVANE_SOURCE_DIR) + "/data/scramble_key.txt";
    const std::string in = (folder / "progress.json").string();
    const std::string out = (folder / "data").string();
    std::FILE* file = std::fopen(in.c_str(), "w");
    std::fputs("{\"coins\":7}\n", file);
    std::fclose(file);
    EXPECT_EQ(RunTool("encode " + in + " " + out + " --key " + key).status, 0);
    EXPECT_EQ(RunTool("decode " + out + " --key " + key).text, "{\"coins\":7}\n");

    // A typo leaves the save as it was (the shell's `> data` would have emptied it first).
    file = std::fopen(in.c_str(), "w");
    std::fputs("{\"coins\":7,}", file);
    std::fclose(file);
    // The trailing comma makes the input invalid, so encode must refuse it before it touches the
    // save; the decode below still finds the first text.
    EXPECT_EQ(RunTool("encode " + in + " " + out + " --key " + key).status, 1);
    EXPECT_EQ(RunTool("decode " + out + " --key " + key).text, "{\"coins\":7}\n");
    EXPECT_EQ(RunTool("encode " + (folder / "missing.json").string() + " " + out + " --key " + key).status, 2);
    // The two entries are progress.json and data.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder), std::filesystem::directory_iterator()), 2)
        << "no temporary file is left";
    std::filesystem::remove_all(folder);
}

TEST(SaveTool, RefusesWhatTheGamesReaderRefusesWithItsReason)
{
    const std::string key = std::string(KELVANE_SOURCE_DIR) + "/data/scramble_key.txt";
    const std::string folder =
        (std::filesystem::temp_directory_path() / ("kelvane-save-refusals-" + std::to_string(::getpid()))).string();
    std::filesystem::create_directories(folder);
    auto encode = [&](const std::string& json, const std::string& out = "/dev/null") {
        return RunTool("encode --key " + key + " > " + out + " <<'EOF'\n" + json + "\nEOF");
    };
    for (const char* record : {R"({"coins":"lots"})", R"({"coins":1.5})", R"({"coins":1e300})",
                               R"({"coins":99999999999})", R"({"dataSlots":5})", "[1]", ""}) {
        EXPECT_EQ(encode(record).status, 1) << record;
    }
    EXPECT_EQ(encode(R"({"coins":3,"dataSlots":[]})").status, 0);
    // The order matters: 2>&1 sends the errors into the pipe first, then the normal output is
    // dropped. The other way round both would be lost.
    EXPECT_EQ(RunTool("encode --key " + key + " 2>&1 >/dev/null <<'EOF'\n{\"dataSlots\":5}\nEOF").text,
              "kelvane-save: the input is not a save record: 'dataSlots' must be an array\n");

    // decode: an empty file, Base64 garbage and a truncated record are no save files.
    const std::string whole = folder + "/whole";
    ASSERT_EQ(encode(R"({"coins":3,"totalLevelsCleared":2})", whole).status, 0);
    const std::string text = [&] {
        std::ifstream in(whole);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }();
    auto write = [&](const std::string& name, const std::string& bytes) {
        // The stream is a temporary, closed at the end of this statement, so the bytes are in the
        // file before the tool opens the path.
        std::ofstream(folder + "/" + name) << bytes;
        return folder + "/" + name;
    };
    EXPECT_EQ(RunTool("decode " + whole + " --key " + key).status, 0);
    EXPECT_EQ(RunTool("decode " + write("empty", "") + " --key " + key).status, 1);
    EXPECT_EQ(RunTool("decode " + write("garbage", "%%%not*base64%%%") + " --key " + key).status, 1);
    // Cut at a multiple of four characters, so the rest is still valid Base64.
    const Output cut = RunTool("decode " + write("cut", text.substr(0, text.size() / 8 * 4)) + " --key " + key);
    // Half the text, rounded down to whole groups: 60 characters would give 60 / 8 * 4 = 28. It
    // unscrambles, but the JSON ends too early to be a record, hence the status of 1.
    EXPECT_EQ(cut.status, 1);
    EXPECT_FALSE(cut.text.empty()); // what could be unscrambled is still shown, for mending by hand
    std::filesystem::remove_all(folder);
}

} // namespace
} // namespace kelvane::test
