/*
 * Checks how single members are read from a JSON object into variables that already hold defaults:
 * Read returns whether it stored a value, and a member of the wrong kind throws instead of passing
 * for an absent one.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "platform/storage/JsonMembers.h"

namespace kelvane {

TEST(JsonMembers, AbsentAndNullMembersKeepTheDefaultAndAWrongKindThrows)
{
    const auto record = nlohmann::json::parse(R"({"count": 7, "name": null, "scale": "big"})");
    int count = 1;
    EXPECT_TRUE(JsonMembers::Read(record, "count", count));
    EXPECT_EQ(count, 7);
    std::string name = "default";
    // The member exists but is null, which counts as absent.
    EXPECT_FALSE(JsonMembers::Read(record, "name", name));
    EXPECT_EQ(name, "default");
    std::optional<int> missing;
    EXPECT_FALSE(JsonMembers::Read(record, "missing", missing));
    EXPECT_FALSE(missing.has_value());
    EXPECT_EQ(JsonMembers::Value(record, "missing", 4), 4);
    float scale = 1.0f;
    EXPECT_THROW(JsonMembers::Read(record, "scale", scale), nlohmann::json::exception);
    // A document that is no object has no members.
    EXPECT_EQ(JsonMembers::Find(nlohmann::json::array({1, 2}), "count"), nullptr);
}

} // namespace kelvane
