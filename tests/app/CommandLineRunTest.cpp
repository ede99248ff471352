#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <regex>
#include <string>
#include <string_view>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include "TempFolder.h"
#include "app/CommandLine.h"

// The game binary as a player starts it: exit statuses, the one line on stderr, and what it leaves in
// the data folder.
namespace kelvane::test {
namespace {

struct Output {
    int status = -1;
    std::string out; // standard output, or standard error with `errToOut`
};

Output Shell(const std::string& command)
{
    Output output;
    FILE* pipe = ::popen(command.c_str(), "r");
    if (!pipe) {
        return output;
    }
    char buffer[4096];
    std::size_t n = 0;
    while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) {
        output.out.append(buffer, n);
    }
    const int status = ::pclose(pipe);
    output.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return output;
}

std::string Game() { return std::string(KELVANE_BIN_DIR) + "/kelvane"; }

// Standard error only (standard output dropped); a run that would never end is cut after 30 s.
Output Errors(const std::string& arguments, const std::string& environment = "")
{
    return Shell(environment + " timeout 30 " + Game() + " " + arguments + " 2>&1 >/dev/null");
}

TEST(CommandLine, RefusesSecondsThatAreNotAFiniteNumber)
{
    for (const char* seconds : {"nan", "inf", "-inf", "-1", "1e999", "2s"}) {
        CommandLine options;
        EXPECT_TRUE(CommandLine::Parse({"--max-seconds", seconds}, options).has_value()) << seconds;
        EXPECT_EQ(Errors(std::string("--headless --max-seconds ") + seconds).status, 2) << seconds;
    }
    CommandLine options;
    EXPECT_FALSE(CommandLine::Parse({"--max-seconds", "0.5"}, options).has_value());
    EXPECT_EQ(options.maxSeconds, 0.5);
}

TEST(CommandLine, RefusesALevelThatIsNotInTheCatalogue)
{
    for (const char* level : {"9-9", "1-11", "6-1"}) {
        TempFolder data;
        const Output run = Errors(std::string("--headless --bot idle --exit-on-gameover --level ") + level +
                                  " --data-dir " + data.path());
        EXPECT_EQ(run.status, 2) << level;
        EXPECT_EQ(run.out, std::string("kelvane: level ") + level + " is not in the catalogue\n");
        // Nothing was played: no level event, no stored choice.
        EXPECT_FALSE(std::filesystem::exists(data.path() + "/analytics.jsonl")) << level;
    }
}

TEST(CommandLine, AWindowedRunWithoutADisplaySaysSoAndEnds)
{
    TempFolder data;
    const Output run = Errors("--max-seconds 600 --data-dir " + data.path(), "SDL_VIDEODRIVER=kelvane-no-such-driver");
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(std::count(run.out.begin(), run.out.end(), '\n'), 1) << run.out;
    EXPECT_EQ(run.out.rfind("kelvane: no window (", 0), 0u) << run.out;
    // Asked for headless, the screenshot is given up and the level still plays to its end.
    const Output headless = Errors("--headless --screenshot " + data.path() + "/shot.png --max-seconds 1 --data-dir " +
                                       data.path(),
                                   "SDL_VIDEODRIVER=kelvane-no-such-driver");
    EXPECT_NE(headless.status, 2) << headless.out;
}

// Starts the game with `arguments` and the signals' default dispositions (a shell's background job
// would have Ctrl-C ignored), waits until its level plays (the audio log names the level's music), sends
// `signal`, and tells whether the process ended within 20 s (it is killed otherwise).
bool EndsOnSignal(std::vector<std::string> arguments, const std::string& audioLog, int signal,
                  const char* videoDriver = nullptr)
{
    arguments.insert(arguments.begin(), Game());
    arguments.insert(arguments.end(), {"--audio-log", audioLog});
    std::vector<char*> argv;
    for (std::string& argument : arguments) {
        argv.push_back(argument.data());
    }
    argv.push_back(nullptr);
    std::string driver = std::string("SDL_VIDEODRIVER=") + (videoDriver ? videoDriver : "");
    std::vector<char*> environment;
    for (char** variable = environ; *variable; ++variable) {
        if (std::string_view(*variable).rfind("SDL_VIDEODRIVER=", 0) != 0) {
            environment.push_back(*variable);
        }
    }
    if (videoDriver) {
        environment.push_back(driver.data());
    }
    environment.push_back(nullptr);
    const pid_t child = ::fork();
    if (child == 0) {
        std::signal(SIGINT, SIG_DFL);
        std::signal(SIGTERM, SIG_DFL);
        const int null = ::open("/dev/null", O_WRONLY);
        ::dup2(null, STDOUT_FILENO);
        ::dup2(null, STDERR_FILENO);
        ::execve(argv[0], argv.data(), environment.data());
        ::_exit(127);
    }
    auto ended = [child](std::chrono::seconds limit) {
        const auto until = std::chrono::steady_clock::now() + limit;
        while (std::chrono::steady_clock::now() < until) {
            int status = 0;
            if (::waitpid(child, &status, WNOHANG) == child) {
                return true;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        return false;
    };
    auto playing = [&audioLog] {
        std::FILE* file = std::fopen(audioLog.c_str(), "r");
        if (!file) {
            return false;
        }
        char buffer[4096];
        const std::size_t n = std::fread(buffer, 1, sizeof buffer, file);
        std::fclose(file);
        return std::string(buffer, n).find("music LevelStart") != std::string::npos;
    };
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (!playing() && std::chrono::steady_clock::now() < until) {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    ::kill(child, signal);
    if (ended(std::chrono::seconds(20))) {
        return true;
    }
    ::kill(child, SIGKILL);
    ::waitpid(child, nullptr, 0);
    return false;
}

TEST(CommandLine, EveryRunEndsOnCtrlCAndSigterm)
{
    for (const int signal : {SIGINT, SIGTERM}) {
        TempFolder data;
        const std::vector<std::string> level{"--level", "1-1", "--data-dir", data.path()};
        std::vector<std::string> headless = level;
        headless.push_back("--headless");
        // No window events are read, so the signal itself ends the run; drawing offscreen changes nothing.
        EXPECT_TRUE(EndsOnSignal(headless, data / "plain.log", signal)) << "headless, signal " << signal;
        headless.insert(headless.end(), {"--screenshot", data / "shot.png"});
        EXPECT_TRUE(EndsOnSignal(headless, data / "drawn.log", signal)) << "headless drawing, signal " << signal;
        // A window turns the signal into a quit, which its loop reads.
        EXPECT_TRUE(EndsOnSignal(level, data / "window.log", signal, "offscreen")) << "window, signal " << signal;
    }
}

TEST(CommandLine, WithoutItsDataFolderTheGameStopsWithOneLine)
{
    TempFolder copy;
    const std::string binary = copy.path() + "/bin/kelvane";
    std::filesystem::create_directories(copy.path() + "/bin");
    std::filesystem::copy_file(Game(), binary);
    const Output run = Shell("timeout 30 " + binary + " --headless --max-seconds 5 --data-dir " + copy.path() +
                             "/save 2>&1 >/dev/null");
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.out, "kelvane: the game's data folder is missing (looked in " + copy.path() + "/bin/data)\n");
}

TEST(CommandLine, AClearByAnExplosionKeepsTheShownScoreInTheRecord)
{
    for (const char* seed : {"3", "5"}) {
        TempFolder data;
        const Output run = Shell(Game() + " --headless --level 2-10 --bot follow --exit-on-gameover --seed " + seed +
                                 " --data-dir " + data.path() + " 2>/dev/null");
        std::smatch shown;
        ASSERT_TRUE(std::regex_search(run.out, shown, std::regex("state=LevelCleared score=([0-9]+)"))) << run.out;
        const Output record = Shell(std::string(KELVANE_BIN_DIR) + "/kelvane-save decode " + data.path() + "/data");
        EXPECT_NE(record.out.find("\"highscore\":" + shown[1].str()), std::string::npos)
            << "seed " << seed << ": " << shown[0] << " against " << record.out;
    }
}

TEST(CommandLine, TheRaysToARestingBallSoundBeforeItsLaunch)
{
    TempFolder data;
    const Output run = Shell(Game() + " --headless --level 1-1 --bot follow --audio-log - --max-seconds 5 --data-dir " +
                             data.path() + " 2>/dev/null");
    const auto electricity = run.out.find("effect Electricity");
    ASSERT_NE(electricity, std::string::npos) << run.out;
    EXPECT_LT(electricity, run.out.find("effect OnShootBall"));
}

// The bot's 1-1 ends combos of 3 and more at the paddle: each is praised with the message sound and,
// right after it, the spoken line of the praise the combo earned.
TEST(CommandLine, AComboOfThreeOrMoreIsPraisedWithItsSoundThenAVoice)
{
    TempFolder data;
    const Output run = Shell(Game() + " --headless --level 1-1 --bot follow --exit-on-gameover --seed 1 --audio-log - "
                                      "--data-dir " + data.path() + " 2>/dev/null");
    std::smatch result;
    ASSERT_TRUE(std::regex_search(run.out, result, std::regex("maxcombo=([0-9]+)"))) << run.out;
    ASSERT_GE(std::stoi(result[1].str()), 3) << run.out;
    const std::regex praise(R"([0-9.]+ effect OnComboMessage\n[0-9.]+ voice audio/voices/combo_[0-9][0-9]\.wav\n)");
    EXPECT_TRUE(std::regex_search(run.out, praise)) << run.out;
    const auto first = run.out.find("effect OnComboMessage");
    ASSERT_NE(first, std::string::npos);
    EXPECT_LT(first, run.out.find(" voice ")) << "no voice before the first praise";
}

} // namespace
} // namespace kelvane::test
