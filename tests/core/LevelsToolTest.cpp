/*
 * Checks the kelvane-levels program from the outside, by its exit status and by what it prints on
 * each stream. A test writes a small catalogue with Write and calls Run, which stores both streams
 * and the status as files in the scratch folder and reads them back with Read. The expectations
 * then look at out and err, which hold the latest run only, so text needed later has to be written
 * to a file before the next Run. Status 0 goes with a catalogue without findings, 1 with findings
 * and 2 with input or a command the tool cannot process.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <unistd.h>

namespace kelvane {
namespace {

namespace fs = std::filesystem;

// Runs kelvane-levels through the shell in a scratch folder and keeps what it printed.
class LevelsTool : public ::testing::Test {
protected:
    // One folder per test and process, since CTest runs the tests side by side (and other checkouts may too).
    LevelsTool()
        : dir(fs::temp_directory_path() /
              ("kelvane-levels-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) + "-" +
               std::to_string(::getpid())))
    {
        fs::create_directories(dir);
    }
    ~LevelsTool() override { fs::remove_all(dir); }

    // The temporary stream closes at the end of the statement, so the text is on disk before a
    // following Run starts the tool. The string is written by its length, so a NUL byte inside it
    // gets through.
    void Write(const std::string& name, const std::string& text) { std::ofstream(dir / name) << text; }
    std::string Read(const std::string& name)
    {
        std::ifstream in(dir / name);
        std::ostringstream text;
        // A file that cannot be opened adds nothing here, and the caller gets an empty string.
        text << in.rdbuf();
        return text.str();
    }
    // The exit status; `out` and `err` hold standard output and standard error.
    int Run(const std::string& arguments, const std::string& input = "/dev/null")
    {
        const std::string tool = std::string(KELVANE_BIN_DIR) + "/kelvane-levels";
        // These options follow the arguments of each call, so a test names just the command, its
        // file and its extra flags.
        const std::string data = std::string(" --bricks ") + KELVANE_SOURCE_DIR + "/data/bricks.json --key " +
                                 KELVANE_SOURCE_DIR + "/data/scramble_key.txt";
        // The cd comes first so that catalogue names, the input file and the three result files
        // are all relative to the scratch folder. The arguments are left unquoted for the shell to
        // split into words.
        const std::string command = "cd '" + dir.string() + "' && '" + tool + "' " + arguments + data + " < " + input +
                                    " > out 2> err; echo $? > status";
        // The last shell command is the echo, so this zero says that the status could be written,
        // not that the tool succeeded. The tool's own status is read from the file below.
        EXPECT_EQ(std::system(command.c_str()), 0);
        out = Read("out");
        err = Read("err");
        return std::stoi(Read("status"));
    }

    fs::path dir;
    std::string out;
    std::string err;
};

TEST_F(LevelsTool, CheckPrintsEveryLineInOrderThenTheSummary)
{
    // One level with three kinds of fault: an empty movement, a second brick whose colors list has
    // one entry, and a cell 100 with no teleporters list. The movement accounts for two of the
    // four lines, and cells 2 and 100 for one each. Just cell 1 resolves, hence bricks=1.
    Write("faulty.json", R"({"worlds":[{"id":1,"levels":[{"id":1,"bricks":[{"color":"Red"},{"colors":["Red"]}],
        "layout":[[1,2,100]],"movements":[{}]}]}]})");
    EXPECT_EQ(Run("check faulty.json"), 1);
    EXPECT_EQ(out, "error: [Movement.CheckIntegrity] No rows, columns, bricks or brickTypes specified\n"
                   "info: [LevelData] Error in worlds[0].levels[0].movements[0]\n"
                   "info: [GetBrickConfiguration] 'colors' array needs to have more than one color! colors:[Red] "
                   "LevelID:1 rowIndex:0, columnIndex:1 brick:2\n"
                   "info: [GetBrickConfiguration] Teleporter not found! LevelID:1 rowIndex:0, columnIndex:2 teleporter:100\n"
                   "levels=1 bricks=1 lines=4\n");

    // The 0 is an empty cell, so this two by two layout counts three bricks.
    Write("clean.json", R"({"worlds":[{"id":1,"levels":[{"id":1,"bricks":[{"color":"Red"}],"layout":[[1,1],[0,1]]}]}]})");
    EXPECT_EQ(Run("check clean.json"), 0);
    EXPECT_EQ(out, "levels=1 bricks=3 lines=0\n");
}

TEST_F(LevelsTool, UnreadableOrUnparsableFilesExitWithTwo)
{
    EXPECT_EQ(Run("check missing.json"), 2);
    EXPECT_NE(err.find("missing.json"), std::string::npos);
    Write("broken.json", R"({"worlds":[)");
    EXPECT_EQ(Run("check broken.json"), 2);
    EXPECT_NE(err.find("parse error"), std::string::npos) << err;
    // An unknown command shares status 2 with unreadable files, which keeps 1 free for findings in
    // a catalogue.
    EXPECT_EQ(Run("frobnicate"), 2);
}

TEST_F(LevelsTool, CheckRunsTheLayoutChecksOfALevelStartOnEveryScreenShape)
{
    struct Case {
        const char* name;
        std::string level; // members of world 1's only level
        const char* line;  // what the check must print (a level start would log it)
    };
    // Six columns, "Sides": the design aspect drops two of them (25% of six, rounded to even), so a
    // teleporter at column 3 can reach column 5 on a tablet and not on a phone.
    const std::string grid = R"("bricks":[{"color":"Red"}],"layout":[[1,1,1,100,1,1]])";
    // Destinations are counted from the teleporter's own cell, row 0 and column 3: x is added to
    // the column and y is subtracted from the row. So x = 5 gives column 8, and y = -2147483647
    // gives row 2147483647, the largest 32-bit int. In that case x = 1 leads to column 4, which
    // exists, so the row is what fails.
    const Case cases[] = {
        {"teleporter beyond the kept columns",
         grid + R"(,"dynamicColumns":2,"teleporters":[{"x":2,"y":0}])",
         "error: Invalid teleport destination (column 5 not found)"},
        {"teleporter outside the grid", grid + R"(,"teleporters":[{"x":5,"y":0}])",
         "error: Invalid teleport destination (column 8 not found)"},
        {"teleporter far outside", grid + R"(,"teleporters":[{"x":1,"y":-2147483647}])",
         "error: Invalid teleport destination (row 2147483647 not found)"},
        {"vertical alignment out of range", grid + R"(,"verticalAlign":7)",
         "error: [BrickGridLayout] verticalAlign = 7 is not one of 0 to 2; the grid is centred. LevelID:1"},
        {"dropped columns out of range", grid + R"(,"dynamicColumns":-3)",
         "error: [BrickGridLayout] dynamicColumns = -3 is not one of 0 to 4; no column is dropped. LevelID:1"},
        {"power-up restriction out of range", grid + R"(,"powerUpsRestriction":9)",
         "error: [BrickGridLayout] powerUpsRestriction = 9 is not one of 0 to 2; no restriction applies. LevelID:1"},
    };
    for (const Case& c : cases) {
        Write("level.json", R"({"worlds":[{"id":1,"levels":[{"id":1,)" + c.level + "}]}]}");
        EXPECT_EQ(Run("check level.json"), 1) << c.name;
        // A search, not an exact comparison, because a case can print more than its own line: the
        // last three keep cell 100 without a teleporters list. The added newline makes the
        // expected text run to the end of its line.
        EXPECT_NE(out.find(std::string(c.line) + "\n"), std::string::npos) << c.name << "\n" << out;
    }
    // The destination beyond the kept columns: with x = 2 the destination is column 5, dropped on narrow
    // screens. A template named pending that the game has is only noted.
    Write("level.json", R"({"worlds":[{"id":1,"levels":[{"id":1,)" + grid +
                            R"(,"dynamicColumns":2,"teleporters":[{"x":2,"y":0}]}]}]})");
    EXPECT_EQ(Run("check level.json --pending-template Teleporter"), 1);
    // The five cells holding 1 are the bricks; the teleporter's cell is not counted. The note goes
    // to standard error, so it does not raise lines.
    EXPECT_EQ(out, "error: Invalid teleport destination (column 5 not found)\nlevels=1 bricks=5 lines=1\n");
    EXPECT_EQ(err, "note: the template Teleporter exists now; --pending-template Teleporter is no longer needed\n");
}

TEST_F(LevelsTool, CheckRefusesMoreRowsThanAnyScreenFits)
{
    // Builds a level of the given number of rows, each with ten bricks. The comma goes before
    // every row but the first, so the JSON list stays valid.
    auto level = [](int rows) {
        std::string layout;
        for (int r = 0; r < rows; ++r) {
            layout += std::string(r ? "," : "") + "[1,1,1,1,1,1,1,1,1,1]";
        }
        return R"({"worlds":[{"id":1,"levels":[{"id":1,"bricks":[{"color":"Red"}],"layout":[)" + layout + "]}]}]}";
    };
    Write("tall.json", level(25));
    EXPECT_EQ(Run("check tall.json"), 1);
    // The expected text stops at the bracket, so the supported maximum can change without breaking
    // this test, as long as 25 rows exceed it and 12 fit.
    EXPECT_NE(out.find("info: [LevelData] Level 1-1 has more brick rows (25) than the maximum supported ("),
              std::string::npos)
        << out;
    Write("fits.json", level(12));
    EXPECT_EQ(Run("check fits.json"), 0) << out;
}

TEST_F(LevelsTool, TextAfterANulByteIsNotIgnored)
{
    // The NUL is added as a char because a string literal containing it would end there when
    // converted to std::string. The 13 characters before it form a complete, empty catalogue, so a
    // reader stopping at the NUL would miss the level behind it.
    Write("nul.json", std::string(R"({"worlds":[]})") + '\0' + R"({"worlds":[{"levels":[{"layout":[[1]]}]}]})");
    EXPECT_EQ(Run("check nul.json"), 2);
    EXPECT_NE(err.find("a NUL byte at offset 13"), std::string::npos) << err;
}

TEST_F(LevelsTool, EncodesAndChecksTheScrambledForm)
{
    Write("clean.json", R"({"worlds":[{"id":1,"levels":[{"id":1,"bricks":[{"color":"Red"}],"layout":[[1]]}]}]})");
    // encode and decode take their text from standard input, hence the second argument. The
    // assertion stops the test here because the later steps use this output.
    ASSERT_EQ(Run("encode", "clean.json"), 0);
    Write("levelData", out);
    EXPECT_EQ(Run("check levelData --scrambled"), 0);
    EXPECT_EQ(out, "levels=1 bricks=1 lines=0\n");
    EXPECT_EQ(Run("decode", "levelData"), 0);
    // The round trip has to give back the same text, not just equivalent JSON.
    EXPECT_EQ(out, Read("clean.json"));

    Write("tampered", "not base64 at all");
    EXPECT_EQ(Run("check tampered --scrambled"), 2);
    // The message is on standard output and no summary follows it, unlike a check that got as far
    // as the levels.
    EXPECT_EQ(out, "warning: Savefile has been tampered by user. Unable to decrypt.\n");
}

} // namespace
} // namespace kelvane
