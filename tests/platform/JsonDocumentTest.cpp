/*
 * Checks which texts the JSON parser turns into documents and what it says about those it refuses.
 * Parse reports through an optional and an error string, and ParseOrdered, which keeps the members
 * in the order of the text, has to accept and refuse the same texts.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/storage/JsonDocument.h"

namespace kelvane {
namespace {

// `depth` arrays inside each other, around one value.
std::string Nested(int depth) { return std::string(depth, '[') + "1" + std::string(depth, ']'); }

TEST(JsonDocument, RefusesTextsTooDeepOrWithANulByteAndSaysWhy)
{
    struct Case {
        const char* name;
        std::string text;
        const char* error; // empty when the text is a document
    };
    const Case cases[] = {
        {"at the limit", Nested(JsonDocument::MAX_DEPTH), ""},
        {"one deeper", Nested(JsonDocument::MAX_DEPTH + 1), "nested deeper than 64 levels"},
        {"65,000 deep", std::string(65000, '[') + std::string(65000, ']'), "nested deeper than 64 levels"},
        {"deep objects", [] {
             // Built in a lambda because the opening part repeats several characters; it shows
             // that nested objects count towards the depth just as arrays do.
             std::string text;
             for (int i = 0; i < 70000; ++i) {
                 text += "{\"a\":";
             }
             return text + "1" + std::string(70000, '}');
         }(), "nested deeper than 64 levels"},
        {"text after a NUL", std::string("{}\0{\"x\":1}", 10), "a NUL byte at offset 2 (a JSON text holds none)"},
        {"deep and broken", std::string(100, '[') + "x", "nested deeper than 64 levels"},
    };
    for (const Case& c : cases) {
        std::string error;
        const auto document = JsonDocument::Parse(c.text, &error);
        EXPECT_EQ(document.has_value(), std::string(c.error).empty()) << c.name;
        // The string is new for each case, so for an accepted text this also checks that no error
        // was written.
        EXPECT_EQ(error, c.error) << c.name;
        EXPECT_EQ(JsonDocument::ParseOrdered(c.text).has_value(), document.has_value()) << c.name;
    }
}

TEST(JsonDocument, ASyntaxErrorGivesTheParsersDescription)
{
    std::string error;
    EXPECT_FALSE(JsonDocument::Parse("{\"a\": }", &error));
    EXPECT_NE(error.find("parse error"), std::string::npos) << error;
    const auto ordered = JsonDocument::ParseOrdered(R"({"b": 1, "a": [true, null]})");
    ASSERT_TRUE(ordered);
    // "b" comes first as in the text; the default nlohmann object would sort "a" before it.
    EXPECT_EQ(ordered->begin().key(), "b");
    EXPECT_EQ(ordered->dump(), R"({"b":1,"a":[true,null]})");
}

} // namespace
} // namespace kelvane
