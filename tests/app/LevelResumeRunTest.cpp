#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <fcntl.h>
#include <regex>
#include <signal.h>
#include <string>
#include <thread>
#include <vector>
#include <unistd.h>

#include <sys/resource.h>
#include <sys/wait.h>

#include "ScriptedLevel.h"
#include "TempFolder.h"
#include "app/Game.h"
#include "core/Brick.h"
#include "core/GameManager.h"
#include "core/LevelResumeKeeper.h"
#include "foundation/EventHandler.h"
#include "platform/objects/Transform.h"
#include "progress/LevelResume.h"

// The game binary killed in the middle of a level and started again on the same data folder, as the
// system does to a game in the background.
namespace kelvane::test {
namespace {

std::string GameBinary() { return std::string(KELVANE_BIN_DIR) + "/kelvane"; }

// Standard output and standard error of a command that must end by itself (cut after 60 s).
std::string Shell(const std::string& command)
{
    std::string out;
    FILE* pipe = ::popen(("timeout 60 " + command + " 2>&1").c_str(), "r");
    if (!pipe) {
        return out;
    }
    char buffer[4096];
    for (std::size_t n = 0; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) {
        out.append(buffer, n);
    }
    ::pclose(pipe);
    return out;
}

std::string RunGame(const std::string& arguments) { return Shell(GameBinary() + " " + arguments); }

int Count(const std::string& text, const std::string& what)
{
    int n = 0;
    for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) {
        ++n;
    }
    return n;
}

std::optional<LevelResumeState> Kept(const TempFolder& data)
{
    if (!data.Exists(LevelResume::FILE_NAME)) {
        return std::nullopt;
    }
    return LevelResumeState::Decode(data.ReadFile(LevelResume::FILE_NAME)).state;
}

// Plays with the follow bot (`arguments` say what: "--level 1-3", or a script that resumes) until the
// file keeps at least `seconds` of play, then kills the game with SIGKILL (stopped first, so the file
// read is the one it leaves). Returns what it kept.
std::optional<LevelResumeState> PlayThenKill(const TempFolder& data, std::vector<std::string> arguments, double seconds)
{
    const std::string game = GameBinary();
    arguments.insert(arguments.begin(), {game, "--headless", "--bot", "follow", "--seed", "1", "--data-dir", data.path()});
    std::vector<char*> argv;
    for (std::string& argument : arguments) {
        argv.push_back(argument.data());
    }
    argv.push_back(nullptr);
    const pid_t child = ::fork();
    if (child == 0) {
        // A headless game runs as fast as it can and drops the file once its level ends, so on a loaded
        // machine it is the game that waits for the CPU, never this watcher that must catch its keeps.
        ::setpriority(PRIO_PROCESS, 0, 19);
        const int null = ::open("/dev/null", O_WRONLY);
        ::dup2(null, 1);
        ::dup2(null, 2);
        ::execv(game.c_str(), argv.data());
        ::_exit(127);
    }
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    bool reached = false;
    while (!reached && std::chrono::steady_clock::now() < deadline) {
        int status = 0;
        if (::waitpid(child, &status, WNOHANG) == child) {
            ADD_FAILURE() << "the game ended before " << seconds << " s of play were kept";
            return std::nullopt;
        }
        const auto kept = Kept(data);
        reached = kept && kept->seconds >= seconds;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    ::kill(child, SIGSTOP);
    auto kept = Kept(data);
    ::kill(child, SIGKILL);
    int status = 0;
    ::waitpid(child, &status, 0);
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
    EXPECT_TRUE(reached) << "no kept level with " << seconds << " s of play";
    return kept;
}

TEST(LevelResumeRun, AKilledLevelResumesWithItsBricksScoreAndLivesAndItsClearHoldsTheFullScore)
{
    TempFolder data;
    const auto kept = PlayThenKill(data, {"--level", "1-3"}, 20.0);
    ASSERT_TRUE(kept);
    EXPECT_EQ(kept->worldId, 1);
    EXPECT_EQ(kept->levelId, 3);
    EXPECT_GT(kept->score, 0) << "20 s of the bot break bricks";
    int health = 0;
    for (const auto& brick : kept->bricks) {
        health += brick.health;
    }

    // Started again on the same folder: the question comes before the main menu is used, and the bot
    // plays the resumed level to its end.
    data.WriteFile("script.txt", "5 tap-button ResumeLevel\n");
    const std::string out = RunGame("--headless --bot follow --exit-on-gameover --seed 2 --data-dir " + data.path() +
                                " --input-script " + (data / "script.txt") + " --ui-log " + (data / "ui.log") +
                                " --max-seconds 600");
    const std::string ui = data.ReadFile("ui.log");
    EXPECT_EQ(Count(ui, "screen LevelResumeMessage open"), 1) << ui;
    EXPECT_LT(ui.find("screen LevelResumeMessage open"), ui.find("screen Main closed")) << ui;

    std::smatch resumed;
    ASSERT_TRUE(std::regex_search(out, resumed,
                                  std::regex(R"(\[LevelResume\] Resumed level 1-3: bricks=(\d+) health=(\d+) score=(\d+) lives=(\d+))")))
        << out;
    EXPECT_EQ(std::stoi(resumed[1]), static_cast<int>(kept->bricks.size()));
    EXPECT_EQ(std::stoi(resumed[2]), health);
    EXPECT_EQ(std::stoi(resumed[3]), kept->score);
    EXPECT_EQ(std::stoi(resumed[4]), kept->lives);

    std::smatch result;
    ASSERT_TRUE(std::regex_search(out, result, std::regex(R"(result level=1-3 difficulty=easy state=LevelCleared score=(\d+))")))
        << out;
    const int score = std::stoi(result[1]);
    EXPECT_GT(score, kept->score);
    EXPECT_FALSE(data.Exists(LevelResume::FILE_NAME)) << "a cleared level leaves nothing to resume";

    // The clear is recorded as any clear, with the points made before the kill.
    const std::string record = Shell(std::string(KELVANE_BIN_DIR) + "/kelvane-save decode " + (data / "data"));
    EXPECT_NE(record.find("{\"id\":3,\"stars\":"), std::string::npos) << record;
    EXPECT_NE(record.find("\"highscore\":" + std::to_string(score) + ","), std::string::npos) << record;
}

// A player who has cleared 1-1, then was in 1-2 for 10 s of play when the game was killed.
class KeptLevel : public ::testing::Test {
protected:
    void SetUp() override
    {
        const std::string cleared =
            RunGame("--headless --level 1-1 --bot follow --exit-on-gameover --seed 1 --max-seconds 600 --data-dir " +
                    data.path());
        ASSERT_NE(cleared.find("result level=1-1 difficulty=easy state=LevelCleared"), std::string::npos) << cleared;
        ASSERT_TRUE(PlayThenKill(data, {"--level", "1-2"}, 10.0));
        ASSERT_TRUE(data.Exists("data"));
        progress = data.ReadFile("data");
    }

    // A run of the main menu with `script`; its ui log.
    std::string MainMenu(const std::string& script, double seconds)
    {
        data.WriteFile("script.txt", script);
        out = RunGame("--headless --data-dir " + data.path() + " --input-script " + (data / "script.txt") +
                      " --ui-log " + (data / "ui.log") + " --max-seconds " + std::to_string(seconds));
        return data.ReadFile("ui.log");
    }

    TempFolder data;
    std::string progress; // the save file as the kill left it
    std::string out;      // what the last MainMenu run printed
};

TEST_F(KeptLevel, DiscardRemovesItAndTheNextStartAsksNothing)
{
    const std::string ui = MainMenu("5 tap-button DiscardLevel\n", 7);
    EXPECT_EQ(Count(ui, "screen LevelResumeMessage closed"), 1) << ui;
    EXPECT_EQ(Count(out, "[LevelResume] The kept level 1-2 is discarded"), 1) << out;
    EXPECT_EQ(Count(out, "Resuming"), 0) << out;
    EXPECT_FALSE(data.Exists(LevelResume::FILE_NAME));
    EXPECT_EQ(Count(MainMenu("", 6), "LevelResumeMessage"), 0);
    EXPECT_EQ(data.ReadFile("data"), progress) << "the saved progress is the player's, whatever is kept or discarded";
}

TEST_F(KeptLevel, APadAloneAnswersIt)
{
    // The highlight starts on resume; right and A discard.
    const std::string ui = MainMenu("1 pad-connect \"Test Pad\"\n5 pad right\n5.5 pad a\n", 7);
    EXPECT_EQ(Count(ui, "screen LevelResumeMessage closed"), 1) << ui;
    EXPECT_EQ(Count(out, "[LevelResume] The kept level 1-2 is discarded"), 1) << out;
    EXPECT_FALSE(data.Exists(LevelResume::FILE_NAME));
}

// What a resumed level would come back with.
std::string Summary(const LevelResumeState& state)
{
    int health = 0;
    for (const auto& brick : state.bricks) {
        health += brick.health;
    }
    return "level " + std::to_string(state.worldId) + "-" + std::to_string(state.levelId) +
           " bricks=" + std::to_string(state.bricks.size()) + " health=" + std::to_string(health) +
           " score=" + std::to_string(state.score) + " lives=" + std::to_string(state.lives) +
           " seconds=" + std::to_string(state.seconds);
}

// A resumed level keeps its file through its fly-in and writes it back once under way, so a kill at any
// moment loses nothing; only the level's end takes the file away.
TEST_F(KeptLevel, AResumedLevelStaysKeptUntilItEnds)
{
    const auto before = Kept(data);
    ASSERT_TRUE(before);

    // Killed at once (the run is cut as a kill cuts it, a few seconds after the answer): offered again,
    // in the same state.
    for (const double seconds : {5.5, 9.0}) { // during the fly-in, and once under way
        MainMenu("5 tap-button ResumeLevel\n", seconds);
        const auto kept = Kept(data);
        ASSERT_TRUE(kept) << "killed " << seconds - 5 << " s after the resume:\n" << out;
        EXPECT_EQ(Summary(*kept), Summary(*before)) << seconds;
    }
    EXPECT_EQ(Count(MainMenu("", 6), "screen LevelResumeMessage open"), 1);

    // Played on, then killed: offered with the newer state.
    data.WriteFile("resume.txt", "5 tap-button ResumeLevel\n");
    const auto newer = PlayThenKill(data, {"--input-script", data / "resume.txt"}, before->seconds + 5.0);
    ASSERT_TRUE(newer);
    EXPECT_GE(newer->seconds, before->seconds + LevelResumeKeeper::WRITE_INTERVAL - 0.5);
    EXPECT_EQ(Count(MainMenu("", 6), "screen LevelResumeMessage open"), 1);
    EXPECT_EQ(Summary(*Kept(data)), Summary(*newer));

    // Resumed, then quit from the pause menu: nothing is left to ask about.
    const std::string quit = MainMenu("5 tap-button ResumeLevel\n12 key escape\n13 tap-button Quit\n", 15);
    EXPECT_EQ(Count(out, "[LevelResume] Resumed level 1-2"), 1) << out;
    EXPECT_NE(quit.find("screen Pause open"), std::string::npos) << quit;
    EXPECT_FALSE(data.Exists(LevelResume::FILE_NAME));
    EXPECT_EQ(Count(MainMenu("", 6), "LevelResumeMessage"), 0);
    EXPECT_EQ(data.ReadFile("data"), progress);
}

// Closing the window in the middle of a level keeps it at once; a run cut by --max-seconds ends as a
// kill does, with what the last periodic keep wrote (here: nothing, before 10 s of play).
TEST(LevelResumeRun, AWindowClosedInTheLevelKeepsItThere)
{
    TempFolder closed;
    closed.WriteFile("script.txt", "7 quit\n");
    RunGame("--headless --level 1-3 --bot follow --seed 1 --data-dir " + closed.path() + " --input-script " +
            (closed / "script.txt"));
    const auto kept = Kept(closed);
    ASSERT_TRUE(kept);
    EXPECT_GT(kept->seconds, 0.0);
    EXPECT_LT(kept->seconds, LevelResumeKeeper::WRITE_INTERVAL) << "kept by the quit, not by the periodic keep";

    TempFolder cut;
    RunGame("--headless --level 1-3 --bot follow --seed 1 --max-seconds 7 --data-dir " + cut.path());
    EXPECT_FALSE(Kept(cut));

    // A last write that fails (a folder stands where the file goes) is told, not lost in the teardown.
    TempFolder blocked;
    blocked.WriteFile(std::string(LevelResume::FILE_NAME) + "/inside", "");
    blocked.WriteFile("script.txt", "7 quit\n");
    const std::string out = RunGame("--headless --level 1-3 --bot follow --seed 1 --data-dir " + blocked.path() +
                                    " --input-script " + (blocked / "script.txt"));
    EXPECT_EQ(Count(out, "[LevelResume] The level could not be kept: cannot replace"), 1) << out;
}

// In the game's own process: moving rows come back where they stood, not where the grid puts them.
TEST(LevelResumeMovingRows, ComeBackWhereTheyStood)
{
    for (const auto& level : {std::make_pair(2, 7), std::make_pair(2, 8)}) {
        const std::string name = std::to_string(level.first) + "-" + std::to_string(level.second);
        TempFolder data;
        CommandLine options = ScriptedLevel(data, "follow", "");
        options.level = level;
        {
            Game game(options, [](const std::string&) {});
            ASSERT_TRUE(game.Start());
            PlayFor(game.runtime(), 16.0); // kept after 10 s of play; the run then ends as a kill would
        }
        EventHandler::ClearAll();
        const auto kept = Kept(data);
        ASSERT_TRUE(kept) << name;

        CommandLine again = ScriptedLevel(data, "follow", "5 tap-button ResumeLevel\n");
        again.level.reset();
        Game game(again, [](const std::string&) {});
        ASSERT_TRUE(game.Start());
        Runtime& run = game.runtime();
        for (int frame = 0; frame < 60 * 20; ++frame) {
            run.Frame(run.time().fixedDeltaTime());
            if (GameManager::IsInstanced() && GameManager::instance()->isGameStarted()) {
                break;
            }
        }
        ASSERT_TRUE(GameManager::IsInstanced() && GameManager::instance()->isGameStarted()) << name;
        int moving = 0;
        for (const Ref<Brick>& ref : GameManager::instance()->GetSpawnedBricksList()) {
            const Brick* brick = ref.get();
            if (!brick || !brick->IsDynamic()) {
                continue;
            }
            for (const auto& saved : kept->bricks) {
                if (saved.row == brick->gridRow() && saved.column == brick->gridColumn()) {
                    const glm::vec3 at = brick->transform().localPosition();
                    EXPECT_NEAR(at.x, saved.x, 0.1f) << name << " row " << saved.row << " column " << saved.column;
                    EXPECT_NEAR(at.y, saved.y, 0.1f) << name << " row " << saved.row << " column " << saved.column;
                    ++moving;
                }
            }
        }
        EXPECT_GT(moving, 0) << name;
        EventHandler::ClearAll();
    }
}

} // namespace
} // namespace kelvane::test
