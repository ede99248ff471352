/*
 * Tests how progress is loaded, saved, kept aside when unusable and exchanged with the cloud,
 * using real files in folders made for the test. DataManager loads when its instance is first
 * asked for, so a test prepares or damages files before calling Start. Restart builds a new run on
 * the same folders, which shows what really reached the disk as opposed to what is in memory.
 * Messages are compared word for word through the log, and the fixture's clock stands still unless
 * a test moves it, so saved texts and file names can be predicted.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include <unistd.h>

#include "RecordFixture.h"
#include "GameDataFolder.h"
#include "RecordingGameServiceMessages.h"
#include "foundation/ServiceSlot.h"
#include "foundation/TextTable.h"
#include "foundation/EventHandler.h"
#include "progress/DataManager.h"
#include "progress/Scramble.h"

namespace kelvane::test {
namespace fs = std::filesystem;

namespace {

// Binary mode keeps line endings as they are. A file that cannot be opened gives an empty string,
// so a test that expects empty content must also check that the file exists.
std::string ReadAll(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Replaces the whole content. The temporary stream closes at the end of the statement, so the text
// is on file before the next call reads it.
void WriteAll(const fs::path& path, const std::string& text)
{
    std::ofstream(path, std::ios::binary) << text;
}

// The run's folders, made before the run: the game's scramble key and a catalogue of two worlds of ten
// levels in its own resource folder, and an empty save folder.
struct DataFolder {
    DataFolder() { folders.WriteCatalogue(PlainCatalogueText({10, 10})); }
    GameDataFolder folders;
};

// DataFolder must stay the first base: bases are built in the order listed, and RecordFixture is
// given folders.Options(), which needs the folders, key and catalogue in place.
class DataManagerTest : protected DataFolder, public RecordFixture {
protected:
    DataManagerTest() : RecordFixture(folders.Options()), key(folders.key()) {}

    fs::path Resource(const std::string& name) const { return folders.Resource(name); }
    fs::path SaveFile() const { return folders.SaveFile(); }
    std::vector<fs::path> SaveFolderFiles() const
    {
        std::vector<fs::path> files;
        for (const auto& entry : fs::directory_iterator(SaveFolder())) {
            files.push_back(entry.path().filename());
        }
        // The directory iterator promises no order, so the names are sorted before they are
        // compared with a fixed list.
        std::sort(files.begin(), files.end());
        return files;
    }

    DataManager& Start() { return *DataManager::instance(); }
    // A new run on the same folders, as after quitting and starting the game again.
    DataManager& Restart()
    {
        // The old run is destroyed before the new one is made, so the two never exist together;
        // references taken from the old one must not be used afterwards. The event handlers
        // outlive a run and are cleared by hand. The log is emptied before Start, so what remains
        // in it comes from loading.
        run.reset();
        EventHandler::ClearAll();
        run = std::make_unique<Runtime>(folders.Options());
        InstallLinks();
        log.Clear();
        return Start();
    }

    std::string key;
    std::string SaveFolder() const { return folders.save(); }
};

// Starting alone writes nothing. The first save must leave exactly one file, with no temporary one
// beside it, and its decrypted text must equal the record's JSON.
TEST_F(DataManagerTest, FirstRunStartsFreshQuietlyAndTheFirstSaveMakesTheFile)
{
    DataManager& data = Start();
    EXPECT_TRUE(log.Lines().empty());
    EXPECT_EQ(data.saveData().GetCoins(), 0);
    EXPECT_EQ(data.levelData().GetTotalLevels(), 20);
    EXPECT_EQ(data.SaveFilePath(), SaveFile().string());
    EXPECT_FALSE(fs::exists(SaveFile()));

    EXPECT_TRUE(data.Save());
    const auto plain = Scramble::Decrypt(ReadAll(SaveFile()), key);
    ASSERT_TRUE(plain);
    EXPECT_EQ(*plain, data.saveData().ToJson());
    EXPECT_EQ(SaveFolderFiles(), (std::vector<fs::path>{"data"}));
    EXPECT_TRUE(log.Lines().empty());
}

TEST_F(DataManagerTest, AClearedLevelSurvivesARestartAndOpensTheNext)
{
    SetDifficulty(SettingsManager::Difficulty::Normal);
    const auto first = Start().RecordLevelCleared({1, 1, 3, 1200, 5, true, 40, 30});
    EXPECT_TRUE(first.saved);
    // The first clear of a level is not reported as a highscore, even though its 1200 points
    // become the score that later replays are measured against.
    EXPECT_FALSE(first.isHighscore);

    DataManager& data = Restart();
    EXPECT_TRUE(log.Lines().empty());
    const SaveData& record = data.saveData();
    EXPECT_EQ(record.totalLevelsCleared, 1);
    EXPECT_EQ(record.GetCoins(), 40);
    EXPECT_EQ(record.totalBricksDestroyed, 30);
    DataSlot& normal = data.saveData().GetDataSlot();
    EXPECT_EQ(normal.difficulty, SettingsManager::Difficulty::Normal);
    EXPECT_TRUE(normal.IsLevelCleared(1, 1));
    EXPECT_FALSE(normal.IsLevelLocked(1, 2));
    EXPECT_EQ(normal.GetNewestUnplayedLevel(), (DataSlot::LevelID{1, 2}));
    // Progress is kept per difficulty: clearing level 1 on Normal leaves level 2 locked on Easy.
    EXPECT_TRUE(data.saveData().GetDataSlot(SettingsManager::Difficulty::Easy).IsLevelLocked(1, 2));

    // A worse replay takes nothing away: 800 points leave the highscore at 1200, and a replay that
    // is not perfect leaves the perfect mark in place.
    const auto replay = data.RecordLevelCleared({1, 1, 2, 800, 2, false, 10, 30});
    EXPECT_FALSE(replay.isHighscore);
    EXPECT_EQ(replay.previousHighscore, 1200);
    EXPECT_TRUE(data.saveData().GetDataSlot().GetWorldLevel(1, 1)->isPerfect);
}

TEST_F(DataManagerTest, AFileThatIsNotBase64IsReportedAndKeptAsideBeforeTheFirstSave)
{
    WriteAll(SaveFile(), "coins=99999 (edited by hand)");
    DataManager& data = Start();
    EXPECT_EQ(log.Lines(), (std::vector<LogCapture::Line>{
                               {LogLevel::Warning, "Savefile has been tampered by user. Unable to decrypt."}}));
    EXPECT_EQ(data.saveData().GetCoins(), 0);
    EXPECT_EQ(ReadAll(SaveFile()), "coins=99999 (edited by hand)"); // untouched until a save

    log.Clear();
    data.saveData().AddCoins(3, SaveData::CoinsSource::LevelCleared);
    EXPECT_TRUE(data.Save());
    // The suffix is the time on the fixture's clock, which is why the name can be written out
    // here.
    const fs::path kept = fs::path(SaveFile()).replace_filename("data.unusable-20260314-150926");
    EXPECT_EQ(SaveFolderFiles(), (std::vector<fs::path>{"data", "data.unusable-20260314-150926"}));
    EXPECT_EQ(ReadAll(kept), "coins=99999 (edited by hand)");
    EXPECT_EQ(data.keptAsideSaveFile(), kept.string());
    EXPECT_EQ(log.Lines(), (std::vector<LogCapture::Line>{
                               {LogLevel::Warning, "[Save] The save file could not be used; it is kept as " + kept.string()}}));

    log.Clear();
    // By now the file on disk is the one written by the save above, so it is replaced as usual and
    // the folder still holds two files.
    EXPECT_TRUE(data.Save()); // only the first save moves a file aside
    EXPECT_EQ(SaveFolderFiles().size(), 2u);
    EXPECT_EQ(Restart().saveData().GetCoins(), 3);
    EXPECT_TRUE(log.Lines().empty());
}

TEST_F(DataManagerTest, Base64ThatIsNotARecordStartsFromDefaultsAndIsKeptToo)
{
    // The text is encrypted with the right key but the JSON breaks off. Decrypting succeeds and
    // parsing fails, which gives a different warning from the case above but the same keeping
    // aside.
    WriteAll(SaveFile(), Scramble::Encrypt("{\"coins\":12,", key));
    DataManager& data = Start();
    EXPECT_EQ(log.Lines(), (std::vector<LogCapture::Line>{{LogLevel::Warning, "Unable to load saveData. Using defaults"}}));
    EXPECT_EQ(data.saveData().GetCoins(), 0);
    ASSERT_TRUE(data.Save());
    EXPECT_EQ(SaveFolderFiles(), (std::vector<fs::path>{"data", "data.unusable-20260314-150926"}));
}

TEST_F(DataManagerTest, WhitespaceAroundTheSaveTextIsIgnored)
{
    Start().RecordLevelCleared({1, 1, 3, 1200, 5, true, 40, 30});
    const std::string text = ReadAll(SaveFile());
    for (const std::string& edited : {text + "\n", text + "\r\n", "  " + text + " \n\n", "\t" + text}) {
        WriteAll(SaveFile(), edited);
        DataManager& data = Restart();
        EXPECT_TRUE(log.Lines().empty()) << log.Lines().front().text;
        EXPECT_EQ(data.saveData().GetCoins(), 40);
        EXPECT_TRUE(data.Save());
        // The match holds because the clock has not moved and encrypting the same record with the
        // same key gives the same text. A random part in the encryption or a changed time stamp
        // would break it.
        EXPECT_EQ(ReadAll(SaveFile()), text) << "whitespace is never written";
    }
}

TEST_F(DataManagerTest, AnEmptySaveBesideLeftoversIsKeptAsideNotAFirstRun)
{
    for (const char* leftover : {"data.tmp", "data.unusable-20260101-000000"}) {
        // The folder is emptied for each leftover, because the save below creates a kept-aside
        // file, which would itself count as a leftover in the next round.
        fs::remove_all(SaveFolder());
        fs::create_directories(SaveFolder());
        WriteAll(SaveFile(), "");
        WriteAll(fs::path(SaveFolder()) / leftover, "old");
        DataManager& data = Restart();
        EXPECT_EQ(log.Lines(), (std::vector<LogCapture::Line>{
                                   {LogLevel::Warning, "[LoadSaveData] The save file is empty beside an earlier save's "
                                                       "leftovers; it is kept aside at the next save"}}))
            << leftover;
        ASSERT_TRUE(data.Save());
        const fs::path kept = fs::path(SaveFolder()) / "data.unusable-20260314-150926";
        // Needed beside the next check, since ReadAll also returns an empty string for a missing
        // file.
        EXPECT_TRUE(fs::exists(kept)) << leftover;
        EXPECT_EQ(ReadAll(kept), "") << leftover;
    }
    // Alone, an empty file is a first run.
    fs::remove_all(SaveFolder());
    fs::create_directories(SaveFolder());
    WriteAll(SaveFile(), "");
    Restart();
    EXPECT_TRUE(log.Lines().empty());
}

TEST_F(DataManagerTest, ASaveStoppedBeforeTheRenameLeavesTheOldFileLoadable)
{
    DataManager& data = Start();
    data.saveData().AddCoins(10, SaveData::CoinsSource::LevelCleared);
    ASSERT_TRUE(data.Save());

    // The new content is written apart and then renamed over the save file. Stopping before the
    // rename leaves the old file with 10 coins, while memory already holds 10 + 25 = 35.
    run->storage().SetFailPointForTests(FileStorage::FailPoint::BeforeRename);
    data.saveData().AddCoins(25, SaveData::CoinsSource::LevelCleared);
    EXPECT_FALSE(data.Save());
    EXPECT_EQ(log.Texts(), (std::vector<std::string>{"Error saving file !!!  stopped before the rename (test)"}));
    EXPECT_EQ(data.saveData().GetCoins(), 35); // the record in memory goes on

    EXPECT_EQ(Restart().saveData().GetCoins(), 10);
    EXPECT_TRUE(log.Lines().empty());
}

TEST_F(DataManagerTest, WithoutAKeyNothingIsReadOrOverwritten)
{
    WriteAll(SaveFile(), "kept as it is");
    // The key has to be gone before Start, because it is read while loading. The catalogue is
    // scrambled with it too, hence the zero levels below.
    fs::remove(Resource(Scramble::KEY_RESOURCE));
    DataManager& data = Start();
    EXPECT_EQ(data.levelData().GetTotalLevels(), 0);
    // A save without a key must fail before it touches the file; otherwise a player's progress
    // would be replaced by an empty record that was never compared with it.
    EXPECT_FALSE(data.Save());
    EXPECT_EQ(ReadAll(SaveFile()), "kept as it is");
    EXPECT_EQ(log.Texts(LogLevel::Error),
              (std::vector<std::string>{"[DataManager] The scramble key scramble_key.txt is missing: progress is neither "
                                        "read nor saved",
                                        "Error saving file !!!  no scramble key (scramble_key.txt)"}));
}

TEST_F(DataManagerTest, AnUnusableCatalogueGivesAnEmptyOne)
{
    struct Case {
        std::optional<std::string> resource;
        LogCapture::Line line;
    };
    // The parser's own error text is captured here, so the expected log line follows its wording
    // instead of repeating it.
    std::string notACatalogue;
    LevelData::Parse(R"({"worlds":5})", &notACatalogue);
    const std::vector<Case> cases = {
        {std::nullopt, {LogLevel::Error, "[LoadLevelData] File not found!"}},
        {"", {LogLevel::Error, "[LoadLevelData] File is empty!"}},
        {"%% not base64 %%", {LogLevel::Warning, "Savefile has been tampered by user. Unable to decrypt."}},
        {Scramble::Encrypt(R"({"worlds":5})", key), {LogLevel::Error, "Unable to load levelData!\n" + notACatalogue}},
    };
    for (const Case& c : cases) {
        // Removing the file first makes the case without a resource a truly missing file, not the
        // one left by the previous round.
        fs::remove(Resource(DataManager::LevelFileName));
        if (c.resource) {
            WriteAll(Resource(DataManager::LevelFileName), *c.resource);
        }
        DataManager& data = Restart();
        EXPECT_EQ(log.Lines(), (std::vector<LogCapture::Line>{c.line})) << c.line.text;
        EXPECT_EQ(data.levelData().GetTotalLevels(), 0);
        // With no levels there is no next one to play, and the pair 0, 0 stands for that.
        EXPECT_EQ(data.saveData().GetDataSlot().GetNewestUnplayedLevel(), (DataSlot::LevelID{0, 0}));
        // This also leaves a sound save file for the next round, so the catalogue's message is the
        // single line in the log there.
        EXPECT_TRUE(data.Save()); // progress is still kept
    }
}

class CloudListener {
public:
    void OnPreloaded() { ++preloaded; }
    int preloaded = 0;
};

TEST_F(DataManagerTest, CloudTextThatIsEmptyOrNotARecordIsRefused)
{
    auto messages = std::make_shared<RecordingGameServiceMessages>();
    ServiceSlot<GameServiceMessages>::Set(messages);
    // The messages shown to the player are looked up in the text table, so the real table is
    // copied in before Start for the expected wording to appear.
    WriteAll(Resource(TextTable::RESOURCE), ReadAll(fs::path(KELVANE_SOURCE_DIR) / "data" / TextTable::RESOURCE));
    DataManager& data = Start();
    data.saveData().AddCoins(5, SaveData::CoinsSource::LevelCleared);

    EXPECT_FALSE(data.PreloadSaveDataFromCloud(""));
    EXPECT_FALSE(data.PreloadSaveDataFromCloud("{\"coins\":"));
    EXPECT_FALSE(data.PreloadSaveDataFromCloud("[3]"));
    EXPECT_EQ(messages->errors, (std::vector<std::string>{"Savefile is empty", "Error parsing savefile data",
                                                          "Error parsing savefile data"}));
    const auto errors = log.Texts(LogLevel::Error);
    ASSERT_EQ(errors.size(), 3u);
    EXPECT_EQ(errors[0], "Unable to load saveData from cloud: (data string is null or empty)");
    // Searching backwards from position 0 can match only at the start, so this compares the
    // beginning and leaves the parser's own details open.
    EXPECT_EQ(errors[1].rfind("Unable to load saveData from cloud (JSON parse error): ", 0), 0u) << errors[1];
    // The text [3] is valid JSON but not an object, so it passes the parser and is refused later,
    // under the other message.
    EXPECT_EQ(errors[2].rfind("Unable to load saveData from cloud (Unknown parsing error): ", 0), 0u) << errors[2];
    EXPECT_EQ(data.cloudSaveData(), nullptr);
    EXPECT_EQ(data.saveData().GetCoins(), 5);

    log.Clear();
    EXPECT_FALSE(data.LoadSaveDataFromCloud());
    EXPECT_EQ(log.Texts(), (std::vector<std::string>{"cloudSaveData is null"}));
}

TEST_F(DataManagerTest, ACloudRecordWaitsUntilThePlayerAdoptsIt)
{
    int menuLoads = 0;
    // The scene change is replaced by a counter, which shows that adopting the record returns to
    // the menu once and that preloading does not.
    ProgressLinks::Current().loadDefaultScene = [&] { ++menuLoads; };
    CloudListener listener;
    EventHandler::OnCloudSaveDataPreloaded.Subscribe(&listener, &CloudListener::OnPreloaded);
    DataManager& data = Start();
    data.saveData().AddCoins(5, SaveData::CoinsSource::LevelCleared);

    EXPECT_TRUE(data.PreloadSaveDataFromCloud(
        R"({"coins":500,"totalCoinsGainedPlaying":500,"dataSlots":[{"difficulty":0,"worlds":[{"id":1,"levels":[{"id":1,"stars":3}]}]}]})"));
    EXPECT_EQ(listener.preloaded, 1);
    EXPECT_EQ(log.Texts(), (std::vector<std::string>{"SaveData from cloud successfully pre-loaded"}));
    ASSERT_NE(data.cloudSaveData(), nullptr);
    EXPECT_EQ(data.cloudSaveData()->GetCoins(), 500);
    // The waiting record is already usable for display: with level 1 of world 1 cleared, the next
    // one is level 2.
    EXPECT_EQ(data.cloudSaveData()->dataSlots[0].GetNewestUnplayedLevel(), (DataSlot::LevelID{1, 2})); // woken
    EXPECT_EQ(data.saveData().GetCoins(), 5);
    EXPECT_FALSE(fs::exists(SaveFile()));

    log.Clear();
    EXPECT_TRUE(data.LoadSaveDataFromCloud());
    EXPECT_EQ(log.Texts(), (std::vector<std::string>{"SaveData from cloud successfully loaded (current progress overwritten)"}));
    EXPECT_EQ(data.saveData().GetCoins(), 500);
    EXPECT_EQ(menuLoads, 1);
    EXPECT_NE(data.cloudSaveData(), nullptr);
    // The listener lives on this test's stack while the event is shared, so it has to be removed
    // before the test ends.
    EventHandler::OnCloudSaveDataPreloaded.Unsubscribe(&listener, &CloudListener::OnPreloaded);
    // No save is called in this test, so finding 500 coins after a restart shows that adopting the
    // record also wrote it to disk.
    EXPECT_EQ(Restart().saveData().GetCoins(), 500);
}

TEST_F(DataManagerTest, TheCloudGetsThePlainRecordAsTheNextSaveWritesIt)
{
    DataManager& data = Start();
    // Moving the clock gives both time fields a known value: the save time is the current tick
    // count and the playing time is two hours of ticks.
    AdvanceHours(2);
    const std::string json = data.GetSaveDataForCloud();
    EXPECT_NE(json.find("\"saveTimeTicks\":" + std::to_string(ticks)), std::string::npos);
    EXPECT_NE(json.find("\"totalPlayingTimeTicks\":" + std::to_string(2 * Clock::TICKS_PER_HOUR)), std::string::npos);
    EXPECT_FALSE(fs::exists(SaveFile())); // nothing written until the cloud has it
    ASSERT_TRUE(data.Save());
    // The clock has not moved since the cloud text was made, so the save must hold the same JSON
    // to the last character.
    EXPECT_EQ(Scramble::Decrypt(ReadAll(SaveFile()), key), json);
}

} // namespace
} // namespace kelvane::test
