#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace kelvane {
namespace {

namespace fs = std::filesystem;

// Runs kelvane-levels through the shell in a scratch folder and keeps what it printed.
class LevelsTool : public ::testing::Test {
protected:
    // One folder per test, since CTest runs the tests side by side.
    LevelsTool()
        : dir(fs::temp_directory_path() /
              ("kelvane-levels-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name())))
    {
        fs::create_directories(dir);
    }
    ~LevelsTool() override { fs::remove_all(dir); }

    void Write(const std::string& name, const std::string& text) { std::ofstream(dir / name) << text; }
    std::string Read(const std::string& name)
    {
        std::ifstream in(dir / name);
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    }
    // The exit status; `out` and `err` hold standard output and standard error.
    int Run(const std::string& arguments, const std::string& input = "/dev/null")
    {
        const std::string tool = std::string(KELVANE_BIN_DIR) + "/kelvane-levels";
        const std::string data = std::string(" --bricks ") + KELVANE_SOURCE_DIR + "/data/bricks.json --key " +
                                 KELVANE_SOURCE_DIR + "/data/scramble_key.txt";
        const std::string command = "cd '" + dir.string() + "' && '" + tool + "' " + arguments + data + " < " + input +
                                    " > out 2> err; echo $? > status";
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
    Write("faulty.json", R"({"worlds":[{"id":1,"levels":[{"id":1,"bricks":[{"color":"Red"},{"colors":["Red"]}],
        "layout":[[1,2,100]],"movements":[{}]}]}]})");
    EXPECT_EQ(Run("check faulty.json"), 1);
    EXPECT_EQ(out, "error: [Movement.CheckIntegrity] No rows, columns, bricks or brickTypes specified\n"
                   "info: [LevelData] Error in worlds[0].levels[0].movements[0]\n"
                   "info: [GetBrickConfiguration] 'colors' array needs to have more than one color! colors:[Red] "
                   "LevelID:1 rowIndex:0, columnIndex:1 brick:2\n"
                   "info: [GetBrickConfiguration] Teleporter not found! LevelID:1 rowIndex:0, columnIndex:2 teleporter:100\n"
                   "levels=1 bricks=1 lines=4\n");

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
    EXPECT_EQ(Run("frobnicate"), 2);
}

TEST_F(LevelsTool, EncodesAndChecksTheScrambledForm)
{
    Write("clean.json", R"({"worlds":[{"id":1,"levels":[{"id":1,"bricks":[{"color":"Red"}],"layout":[[1]]}]}]})");
    ASSERT_EQ(Run("encode", "clean.json"), 0);
    Write("levelData", out);
    EXPECT_EQ(Run("check levelData --scrambled"), 0);
    EXPECT_EQ(out, "levels=1 bricks=1 lines=0\n");
    EXPECT_EQ(Run("decode", "levelData"), 0);
    EXPECT_EQ(out, Read("clean.json"));

    Write("tampered", "not base64 at all");
    EXPECT_EQ(Run("check tampered --scrambled"), 2);
    EXPECT_EQ(out, "warning: Savefile has been tampered by user. Unable to decrypt.\n");
}

} // namespace
} // namespace kelvane
