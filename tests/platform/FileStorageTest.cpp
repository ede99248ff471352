/*
 * Checks storage that keeps named files under one base folder, and a resource loader that reads
 * texts by name. Each test makes its own temporary folder, points the object at it, and compares
 * what the object reports with what the folder holds. A write fills a temporary file and then
 * renames it over the target, so the tests look both at the bytes under the final name and at
 * whether the temporary file is gone. Failed changes come back as a result with an error text,
 * failed reads as an empty optional.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/storage/FileStorage.h"
#include "platform/objects/Log.h"
#include "support/TempFolder.h"

namespace kelvane {
namespace {

using test::TempFolder;

TEST(FileStorage, WriteThenReadGivesTheSameBytesAndLeavesNoTemporaryFile)
{
    TempFolder folder;
    FileStorage storage(folder.path());
    // The explicit length keeps what follows the NUL: 5 + 1 + 4 + 1 + 6 = 17 bytes. Built from the
    // bare literal, the string would end after "first" and could not show a read or write that
    // stops at a NUL.
    const std::string bytes("first\0line\nsecond", 17);

    ASSERT_TRUE(storage.Write("data", bytes).ok);
    EXPECT_TRUE(storage.Exists("data"));
    EXPECT_EQ(storage.Read("data"), bytes);

    // Eight bytes go over seventeen, so a write that did not cut the old content off would leave a
    // tail and fail the comparison.
    ASSERT_TRUE(storage.Write("data", "replaced").ok);
    EXPECT_EQ(storage.Read("data"), "replaced");
    ASSERT_TRUE(storage.Write("data", "").ok);
    // Read gives an optional, so this also tells an empty file from a missing one: nullopt does
    // not equal "".
    EXPECT_EQ(storage.Read("data"), "");
    EXPECT_FALSE(folder.Exists(std::string("data") + FileStorage::TEMPORARY_SUFFIX));
}

TEST(FileStorage, WriteMakesTheSubfoldersOfTheName)
{
    TempFolder folder;
    FileStorage storage(folder.path());
    ASSERT_TRUE(storage.Write("services/saves/one.save", "1").ok);
    EXPECT_EQ(folder.ReadFile("services/saves/one.save"), "1");
}

TEST(FileStorage, AWriteStoppedBeforeTheRenameLeavesTheOldFile)
{
    TempFolder folder;
    FileStorage storage(folder.path());
    ASSERT_TRUE(storage.Write("data", "old record").ok);

    // Stops the write at the point where the new bytes have not yet taken the final name. The
    // setting stays on the storage until it is set back to None, which the second write below
    // needs.
    storage.SetFailPointForTests(FileStorage::FailPoint::BeforeRename);
    const FileStorage::Result stopped = storage.Write("data", "new record");
    EXPECT_FALSE(stopped.ok);
    EXPECT_FALSE(stopped.error.empty());
    EXPECT_EQ(storage.Read("data"), "old record");

    // The next write goes over the leftover temporary file.
    storage.SetFailPointForTests(FileStorage::FailPoint::None);
    ASSERT_TRUE(storage.Write("data", "new record").ok);
    EXPECT_EQ(storage.Read("data"), "new record");
    EXPECT_FALSE(folder.Exists(std::string("data") + FileStorage::TEMPORARY_SUFFIX));
}

TEST(FileStorage, AFailedRenameKeepsTheOldFileAndSaysWhy)
{
    TempFolder folder;
    FileStorage storage(folder.path());
    ASSERT_TRUE(storage.Write("data", "the record").ok);
    folder.WriteFile("occupied/inside", "x"); // a non-empty folder cannot be renamed over

    const FileStorage::Result moved = storage.Rename("data", "occupied");
    EXPECT_FALSE(moved.ok);
    EXPECT_NE(moved.error.find("cannot rename " + storage.PathOf("data")), std::string::npos) << moved.error;
    EXPECT_EQ(storage.Read("data"), "the record");

    // The same when the rename that ends a write fails: the temporary file goes, the old one stays.
    const FileStorage::Result written = storage.Write("occupied", "bytes");
    EXPECT_FALSE(written.ok);
    // Searching backwards from position 0 can match only at the start, so this is a prefix test.
    // The reason after the colon is left out of the comparison; it is printed if the test fails.
    EXPECT_EQ(written.error.rfind("cannot replace " + storage.PathOf("occupied") + ": ", 0), 0u) << written.error;
    EXPECT_EQ(folder.ReadFile("occupied/inside"), "x");
    EXPECT_FALSE(folder.Exists(std::string("occupied") + FileStorage::TEMPORARY_SUFFIX));
}

TEST(FileStorage, ReadTellsAMissingFileFromAFolder)
{
    TempFolder folder;
    FileStorage storage(folder.path());
    folder.WriteFile("folder/file", "x");
    std::string error;

    EXPECT_EQ(storage.Read("missing", &error), std::nullopt);
    EXPECT_EQ(error, "no such file " + storage.PathOf("missing"));
    // The same error string is used again, so the exact comparison also proves that a new failure
    // replaces the old text and does not add to it.
    EXPECT_EQ(storage.Read("folder", &error), std::nullopt);
    EXPECT_EQ(error, "not a file: " + storage.PathOf("folder"));
    EXPECT_FALSE(storage.Exists("folder"));
}

TEST(FileStorage, WithoutAFolderNothingTouchesTheCurrentFolder)
{
    TempFolder folder;
    const auto previous = std::filesystem::current_path();
    // The current folder belongs to the whole process. It is moved to where a file named "data"
    // lies, so an empty base folder wrongly taken as a relative path would find, change or remove
    // that file.
    std::filesystem::current_path(folder.path());
    folder.WriteFile("data", "someone else's file");
    FileStorage storage("");
    std::string error;

    EXPECT_FALSE(storage.Exists("data"));
    EXPECT_EQ(storage.Read("data", &error), std::nullopt);
    EXPECT_EQ(error, "no data folder");
    EXPECT_EQ(storage.Write("data", "x").error, "no data folder");
    EXPECT_FALSE(storage.Remove("data").ok);
    EXPECT_FALSE(storage.Rename("data", "moved").ok);
    EXPECT_EQ(folder.ReadFile("data"), "someone else's file");

    // Put back before the temporary folder object ends its life. The checks above are EXPECT, not
    // ASSERT, so a failed one still reaches this line.
    std::filesystem::current_path(previous);
}

TEST(Resources, MissingAndEmptyAreDifferentAnswers)
{
    TempFolder folder;
    folder.WriteFile("empty.txt", "");
    folder.WriteFile("levelData.txt", "{\"levels\":[]}");
    folder.WriteFile("exact", "exact");
    folder.WriteFile("exact.txt", "with extension");
    const Resources resources(folder.path());

    EXPECT_EQ(resources.LoadText("missing"), std::nullopt);
    EXPECT_EQ(resources.LoadText("empty"), "");
    EXPECT_EQ(resources.LoadText("levelData"), "{\"levels\":[]}");
    EXPECT_EQ(resources.LoadText("levelData.txt"), "{\"levels\":[]}");
    // Both "exact" and "exact.txt" exist here, and the name as given wins. The .txt extension is
    // tried for a name such as "levelData", which has no file of its own.
    EXPECT_EQ(resources.LoadText("exact"), "exact");
    EXPECT_EQ(Resources("").LoadText("exact"), std::nullopt);
}

TEST(Resources, AResourceThatCannotBeReadIsLogged)
{
    LogCapture log;
    TempFolder folder;
    folder.WriteFile("sounds/click.wav", "RIFF");
    const Resources resources(folder.path());

    // "sounds" exists but is a folder, so the answer is the same nullopt as for a missing text,
    // and the log line is what tells the two apart.
    EXPECT_EQ(resources.LoadText("sounds"), std::nullopt);
    EXPECT_EQ(log.Texts(LogLevel::Error),
              std::vector<std::string>{"[Resources] Cannot load sounds: not a file: " + folder / "sounds"});
}

} // namespace
} // namespace kelvane
