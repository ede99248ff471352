/*
 * Checks that integer preferences are kept as JSON in a folder and that damaged, odd or unwritable
 * files do no harm beyond a log entry. Most tests change values through one Preferences object and
 * read them back through another on the same temporary folder, so the answer has to come from
 * disk. Where something goes wrong, the captured log is compared as well, since a problem is
 * reported there and the calls carry on.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "platform/objects/Log.h"
#include "platform/storage/Preferences.h"
#include "platform/objects/Runtime.h"
#include "support/TempFolder.h"

namespace kelvane {
namespace {

using test::TempFolder;

TEST(Preferences, ValuesSurviveARestart)
{
    TempFolder folder;
    {
        // The block ends this object's life before the next one opens the folder, as a restart
        // would.
        Preferences preferences{FileStorage(folder.path())};
        EXPECT_FALSE(preferences.HasKey("language"));
        EXPECT_EQ(preferences.GetInt("language", 7), 7);
        preferences.SetInt("language", 1);
        preferences.SetInt("timesRun", 3);
        preferences.SetInt("negative", -42);
        preferences.SetInt("gone", 5);
        preferences.DeleteKey("gone");
    }
    Preferences again{FileStorage(folder.path())};
    EXPECT_TRUE(again.HasKey("language"));
    EXPECT_EQ(again.GetInt("language"), 1);
    EXPECT_EQ(again.GetInt("timesRun"), 3);
    EXPECT_EQ(again.GetInt("negative"), -42);
    EXPECT_FALSE(again.HasKey("gone"));

    again.DeleteAll();
    // The object that deleted the values is still alive here, so the deletion must have reached
    // the disk during the call and not at destruction.
    EXPECT_FALSE(Preferences{FileStorage(folder.path())}.HasKey("language"));
}

TEST(Preferences, ARunKeepsThemInItsDataFolder)
{
    TempFolder folder;
    Runtime::Options options;
    options.persistentDataDir = folder.path();
    {
        Runtime run(options);
        run.preferences().SetInt("enableMusic", 0);
    }
    Runtime run(options);
    EXPECT_TRUE(run.preferences().HasKey("enableMusic"));
    // The default of 1 differs from the stored 0, so a value that was lost would show.
    EXPECT_EQ(run.preferences().GetInt("enableMusic", 1), 0);
}

TEST(Preferences, ABrokenFileIsLoggedKeptAsideAndReplacedOnTheNextChange)
{
    LogCapture log;
    TempFolder folder;
    // The text stops after a key, so it cannot be parsed as a whole. Even the complete "language"
    // entry before the break is not used.
    folder.WriteFile(Preferences::FILE_NAME, "{\"language\": 1, \"timesRun\"");

    Preferences preferences{FileStorage(folder.path())};
    EXPECT_FALSE(preferences.HasKey("language"));
    // Comparing the whole list also proves that there was just one warning. The / binds tighter
    // than the +, so the path is joined first and then placed in the message.
    EXPECT_EQ(log.Texts(LogLevel::Warning),
              std::vector<std::string>{"[Preferences] " + folder / Preferences::FILE_NAME +
                                       " is not valid; starting without stored preferences"});

    // Loading only warns; it is this first change that sets the old bytes aside and writes a new
    // file holding nothing but the new value.
    preferences.SetInt("difficultyLevel", 2);
    EXPECT_EQ(folder.ReadFile(Preferences::BROKEN_FILE_NAME), "{\"language\": 1, \"timesRun\"");
    EXPECT_EQ(nlohmann::json::parse(folder.ReadFile(Preferences::FILE_NAME)), nlohmann::json({{"difficultyLevel", 2}}));
    EXPECT_TRUE(log.Contains("[Preferences] Kept the unreadable preferences as preferences.json.broken"));
    EXPECT_EQ(Preferences{FileStorage(folder.path())}.GetInt("difficultyLevel"), 2);
}

TEST(Preferences, AFileNestedAMillionDeepIsAnUnusableFileNotACrash)
{
    LogCapture log;
    TempFolder folder;
    // The brackets balance and the text is well-formed JSON, so its depth alone makes it unusable.
    // A parser that calls itself for each level could run out of stack here.
    const std::string stored = "{\"language\": 1, \"deep\": " + std::string(1000000, '[') + std::string(1000000, ']') + "}";
    folder.WriteFile(Preferences::FILE_NAME, stored);

    Preferences preferences{FileStorage(folder.path())};
    EXPECT_FALSE(preferences.HasKey("language"));
    EXPECT_EQ(log.Texts(LogLevel::Warning),
              std::vector<std::string>{"[Preferences] " + folder / Preferences::FILE_NAME +
                                       " is not valid; starting without stored preferences"});
    preferences.SetInt("language", 0);
    EXPECT_EQ(folder.ReadFile(Preferences::BROKEN_FILE_NAME), stored);
    EXPECT_EQ(Preferences{FileStorage(folder.path())}.GetInt("language", 5), 0);
}

TEST(Preferences, ValuesThatAreNotIntegersAreSkippedAndKept)
{
    LogCapture log;
    TempFolder folder;
    // 0.5 has a fraction, and 3000000000 is above 2147483647, the largest 32-bit signed integer.
    // Neither spoils the entry beside them: "language" still loads.
    const std::string stored = R"({"language": 1, "volume": 0.5, "big": 3000000000})";
    folder.WriteFile(Preferences::FILE_NAME, stored);

    Preferences preferences{FileStorage(folder.path())};
    EXPECT_EQ(preferences.GetInt("language"), 1);
    EXPECT_FALSE(preferences.HasKey("volume"));
    EXPECT_FALSE(preferences.HasKey("big"));
    // The warnings come in key order, "big" before "volume", and not in the order of the file,
    // because nlohmann::json keeps object keys sorted by default.
    EXPECT_EQ(log.Texts(LogLevel::Warning),
              (std::vector<std::string>{"[Preferences] Ignoring \"big\": 3000000000 is not an integer preference",
                                        "[Preferences] Ignoring \"volume\": 0.5 is not an integer preference"}));

    // This change rewrites the file without the two skipped entries, so the original text is first
    // kept under the broken name, just as for a file that cannot be parsed.
    preferences.SetInt("language", 0);
    EXPECT_EQ(folder.ReadFile(Preferences::BROKEN_FILE_NAME), stored);
}

TEST(Preferences, AFailedWriteIsLoggedAndTheValueStaysForThisRun)
{
    LogCapture log;
    TempFolder folder;
    folder.WriteFile(std::string(Preferences::FILE_NAME) + "/blocker", "x"); // a folder where the file goes

    Preferences preferences{FileStorage(folder.path())};
    preferences.SetInt("language", 1);
    EXPECT_EQ(preferences.GetInt("language"), 1);
    // An assertion that ends the test on failure, since the next line indexes the first entry.
    ASSERT_EQ(log.Texts(LogLevel::Error).size(), 1u);
    // rfind with position 0 matches only at the start of the text, which leaves the rest of the
    // message free to vary.
    EXPECT_EQ(log.Texts(LogLevel::Error)[0].rfind("[Preferences] Cannot store preferences: cannot replace ", 0), 0u);
}

TEST(Preferences, WithoutADataFolderTheyLiveInMemory)
{
    LogCapture log;
    Runtime run;
    run.preferences().SetInt("timesRun", 1);
    EXPECT_EQ(run.preferences().GetInt("timesRun"), 1);
    // Running without a folder is a normal state, so nothing is logged at any level.
    EXPECT_TRUE(log.Lines().empty());
}

} // namespace
} // namespace kelvane
