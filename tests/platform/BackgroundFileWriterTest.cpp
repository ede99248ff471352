/*
 * Checks a writer that takes the contents of one file from the caller and puts them on disk in the
 * background. The tests submit, call Flush so the result can be looked at, then compare the file
 * and collect any failure with TakeError. The second test takes the thread away and expects the
 * same calls to work directly.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/objects/Log.h"
#include "platform/storage/BackgroundFileWriter.h"
#include "platform/storage/FileStorage.h"
#include "support/TempFolder.h"

namespace kelvane {
namespace {

using test::TempFolder;

TEST(BackgroundFileWriter, WritesTheNewestAndTellsAFailureOnce)
{
    TempFolder folder;
    const FileStorage storage(folder.path());
    BackgroundFileWriter writer(storage, "kept", 64);
    ASSERT_TRUE(writer.Submit("first"));
    ASSERT_TRUE(writer.Submit("second"));
    writer.Flush();
    // Only the last of the two submissions has to be on disk; whether the first was ever written
    // is not checked.
    EXPECT_EQ(folder.ReadFile("kept"), "second");
    EXPECT_FALSE(folder.Exists(std::string("kept") + FileStorage::TEMPORARY_SUFFIX));
    EXPECT_FALSE(writer.TakeError());

    // A folder where the file goes: the write fails as FileStorage::Write's does, and says so once.
    std::filesystem::remove(folder / "kept");
    // Writing a file below "kept" turns that name into a folder, which a file cannot replace.
    folder.WriteFile("kept/inside", "x");
    writer.Submit("third");
    writer.Flush();
    const auto error = writer.TakeError();
    ASSERT_TRUE(error);
    EXPECT_EQ(error->rfind("cannot replace " + storage.PathOf("kept") + ": Is a directory", 0), 0u) << *error;
    // The same write done directly must give the same text, so both routes report failures alike.
    EXPECT_EQ(*error, storage.Write("kept", "third").error);
    // Taking the error also clears it; the second call finds nothing.
    EXPECT_FALSE(writer.TakeError());
    EXPECT_FALSE(folder.Exists(std::string("kept") + FileStorage::TEMPORARY_SUFFIX));

    // The folder is not empty, so plain remove would throw here.
    std::filesystem::remove_all(folder / "kept");
    writer.Submit("fourth");
    writer.SubmitRemove();
    writer.Flush();
    EXPECT_FALSE(folder.Exists("kept")) << "a removal asked after a write wins";
    EXPECT_FALSE(writer.TakeError()) << "removing a file that is not there is no failure";
}

TEST(BackgroundFileWriter, WithNoThreadToRunOnItWritesAtOnceOnTheCaller)
{
    LogCapture log;
    TempFolder folder;
    const FileStorage storage(folder.path());
    BackgroundFileWriter::FailThreadStartsForTests(true);
    BackgroundFileWriter writer(storage, "kept", 64); // throws nothing
    // The switch is static and outlives this writer, so it is turned back at once; otherwise later
    // writers would get no thread either.
    BackgroundFileWriter::FailThreadStartsForTests(false);
    EXPECT_FALSE(writer.threaded());
    ASSERT_EQ(log.Texts(LogLevel::Error).size(), 1u);
    EXPECT_EQ(log.Texts(LogLevel::Error)[0].rfind("[FileWriter] No thread to write " + storage.PathOf("kept"), 0), 0u);

    ASSERT_TRUE(writer.Submit("written"));
    EXPECT_EQ(folder.ReadFile("kept"), "written") << "on disk before Submit returns";
    EXPECT_EQ(writer.completed(), 1);
    ASSERT_TRUE(writer.SubmitRemove());
    EXPECT_FALSE(folder.Exists("kept"));
    folder.WriteFile("kept/inside", "x");
    writer.Submit("blocked");
    // A direct write keeps its failure for TakeError too, so callers need only one way to ask.
    EXPECT_TRUE(writer.TakeError());
}

} // namespace
} // namespace kelvane
