#include <gtest/gtest.h>

#include <string>

#include "progress/BrickTables.h"
#include "progress/LevelData.h"
#include "foundation/TextTable.h"
#include "platform/objects/Log.h"
#include "platform/objects/MainThreadQueue.h"
#include "platform/objects/TagsAndLayers.h"
#include "platform/services/desktop/LocalGameServices.h"
#include "progress/SaveData.h"
#include "support/TempFolder.h"

namespace kelvane {
namespace {

// An object whose member "deep" holds arrays nested a million deep: parsed whole, it takes any recursive
// walk of the library (printing, copying) past the end of the stack.
std::string DeepObject()
{
    return "{\"deep\":" + std::string(1000000, '[') + std::string(1000000, ']') + "}";
}

// Every reader of a JSON file takes a file nested too deep as one it cannot use, with its own message.
TEST(JsonReaders, EveryReaderRefusesAFileNestedTooDeep)
{
    const std::string deep = DeepObject();
    std::string error;
    EXPECT_FALSE(LevelData::Parse(deep, &error));
    EXPECT_EQ(error, "nested deeper than 64 levels");
    EXPECT_FALSE(BrickTables::ParseDefinitions(deep, &error));
    EXPECT_EQ(error, "nested deeper than 64 levels");

    const SaveData::ParseResult record = SaveData::FromJson(deep);
    EXPECT_FALSE(record.record);
    EXPECT_EQ(record.error, SaveData::ParseError::JsonFormat);
    EXPECT_EQ(record.message, "nested deeper than 64 levels");

    LogCapture log;
    TextTable texts;
    EXPECT_FALSE(texts.Load(deep, "texts.json"));
    EXPECT_TRUE(log.Contains("[TextTable] texts.json is not JSON: nested deeper than 64 levels"));
    TagsAndLayers project;
    EXPECT_FALSE(project.LoadFromJson(deep));

    test::TempFolder folder;
    folder.WriteFile(LocalGameServices::ACHIEVEMENTS_FILE, deep);
    MainThreadQueue queue;
    LocalGameServices services{FileStorage(folder.path()), queue};
    EXPECT_EQ(folder.ReadFile(std::string(LocalGameServices::ACHIEVEMENTS_FILE) + ".broken"), deep);
}

} // namespace
} // namespace kelvane
