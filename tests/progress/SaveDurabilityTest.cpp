#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <sstream>
#include <string>

#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include "GameDataFolder.h"
#include "platform/objects/Log.h"
#include "platform/objects/Runtime.h"
#include "progress/DataManager.h"
#include "progress/SaveData.h"
#include "progress/Scramble.h"

namespace kelvane::test {
namespace {

namespace fs = std::filesystem;

std::string ReadAll(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

void WriteAll(const fs::path& path, const std::string& bytes) { std::ofstream(path, std::ios::binary) << bytes; }

void Say(int fd, const std::string& line)
{
    const std::string text = line + "\n";
    (void)!::write(fd, text.data(), text.size());
}

// The child: the game's data manager on the folders, as at start-up, then one cleared level after another,
// each saved as the game saves it. It says what it loaded and every save that returned, and never ends
// by itself: the parent kills it.
[[noreturn]] void RunChild(const Runtime::Options& options, int out)
{
    ::prctl(PR_SET_PDEATHSIG, SIGKILL);
    LogCapture quiet;
    Runtime run(options);
    DataManager& data = *DataManager::instance();
    Say(out, "loaded " + std::to_string(data.saveData().totalLevelsCleared));
    for (int i = 0; i < 1'000'000; ++i) {
        const LevelClear clear{1 + (i / 10) % 2, 1 + i % 10, 1 + i % 3, 1000 + i, 5, i % 2 == 0, 7, 30};
        if (data.RecordLevelCleared(clear).saved) {
            Say(out, "saved " + std::to_string(data.saveData().totalLevelsCleared));
        }
    }
    ::_exit(0);
}

// The save on disk, decoded as the game reads it; -1 when there is none.
int ClearedOnDisk(const fs::path& file, const std::string& key)
{
    if (!fs::exists(file)) {
        return -1;
    }
    const auto plain = Scramble::Decrypt(ReadAll(file), key);
    EXPECT_TRUE(plain) << "the save file is not Base64";
    if (!plain) {
        return -2;
    }
    const SaveData::ParseResult parsed = SaveData::FromJson(*plain);
    EXPECT_TRUE(parsed.record) << "the save file holds no record: " << parsed.message;
    return parsed.record ? parsed.record->totalLevelsCleared : -2;
}

// The game is killed at random moments around its saves, over and over on one data folder: the save it
// left always decodes, the clears it holds never go down, every save the game saw return is on disk, and
// a leftover temporary file is never what the next start reads.
TEST(SaveDurability, KilledAtRandomAroundItsSavesTheGameNeverLosesOrBreaksTheSave)
{
    GameDataFolder folders;
    folders.WriteCatalogue(PlainCatalogueText({10, 10}));
    const std::string& key = folders.key();
    const Runtime::Options options = folders.Options();
    const fs::path saveFile = folders.SaveFile();
    const fs::path temporary = saveFile.string() + FileStorage::TEMPORARY_SUFFIX;
    // What a crash in an older version might have left: a whole record with far more clears than the
    // save. If a start ever read the temporary file, the clears would jump to it.
    const std::string planted = Scramble::Encrypt(R"({"totalLevelsCleared":999999})", key);

    // Half the kills wait for the game to report some saves (none to four) and then strike within the
    // next moments, during the save that follows; the others strike at a random moment of start-up and
    // the first saves. Waiting for what the game says keeps the trials alike on a busy machine.
    std::mt19937 random(20261224);
    std::uniform_int_distribution<int> delayMicros(0, 1500);
    std::uniform_int_distribution<int> savesToWaitFor(-1, 4); // -1: do not wait, kill from the start
    constexpr int TRIALS = 220;
    int onDisk = 0;
    int trialsWithSaves = 0;
    int trialsMeantToSave = 0;
    for (int trial = 0; trial < TRIALS; ++trial) {
        if (trial % 10 == 5) {
            WriteAll(temporary, planted);
        }
        const bool plantedNow = fs::exists(temporary) && ReadAll(temporary) == planted;
        int pipeEnds[2];
        ASSERT_EQ(::pipe(pipeEnds), 0);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::close(pipeEnds[0]);
            RunChild(options, pipeEnds[1]);
        }
        ::close(pipeEnds[1]);

        std::string said;
        char buffer[4096];
        auto readSome = [&] {
            const ssize_t n = ::read(pipeEnds[0], buffer, sizeof buffer);
            if (n > 0) {
                said.append(buffer, static_cast<std::size_t>(n));
            }
            return n > 0;
        };
        const int wait = savesToWaitFor(random);
        if (wait >= 0) {
            trialsMeantToSave += wait > 0 ? 1 : 0;
            auto count = [&](const char* word) {
                std::size_t found = 0;
                for (std::size_t at = said.find(word); at != std::string::npos; at = said.find(word, at + 1)) {
                    ++found;
                }
                return found;
            };
            while ((count("loaded") == 0 || count("saved") < static_cast<std::size_t>(wait)) && readSome()) {
            }
        }
        ::usleep(static_cast<useconds_t>(delayMicros(random) * (wait < 0 ? 4 : 1)));
        ::kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status)) << "trial " << trial << ": the child ended by itself";
        while (readSome()) {
        }
        ::close(pipeEnds[0]);

        std::istringstream lines(said);
        int loaded = -1;
        int lastSaved = -1;
        for (std::string word, value; lines >> word >> value;) {
            if (value.find_first_not_of("0123456789") != std::string::npos) {
                break; // a line cut by the kill
            }
            (word == "loaded" ? loaded : lastSaved) = std::stoi(value);
        }

        const int now = ClearedOnDisk(saveFile, key);
        const int before = onDisk;
        SCOPED_TRACE("trial " + std::to_string(trial) + ": " + said);
        if (loaded >= 0) {
            EXPECT_EQ(loaded, before) << "the start read something other than the save";
        }
        EXPECT_GE(std::max(now, 0), before) << "the clears on disk went down";
        if (lastSaved >= 0) {
            ++trialsWithSaves;
            EXPECT_GE(now, lastSaved) << "a save that returned is not on disk";
            EXPECT_LE(now, lastSaved + 1);
            if (plantedNow && fs::exists(temporary)) {
                EXPECT_NE(ReadAll(temporary), planted) << "the leftover temporary file outlived a save";
            }
        }
        onDisk = std::max(now, 0);
    }
    EXPECT_GE(trialsWithSaves, trialsMeantToSave);
    EXPECT_GE(onDisk, trialsMeantToSave);
}

} // namespace
} // namespace kelvane::test
