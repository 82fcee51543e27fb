/*
 * Checks JsonParser::Parse at the edges of what it accepts. Broken, empty or too deeply nested
 * text has to fail with a message and leave the caller's value alone, while text right at the
 * depth limit succeeds. Nested supplies bracket strings that put a case just inside or beyond the
 * limit.
 */
#include "core/json/JsonParser.h"

#include <gtest/gtest.h>

#include <string>

namespace
{

using Vantle::JsonParser;

// Gives depth opening brackets and as many closing ones, so Nested(2) is "[[]]", well-formed text
// whose only fault can be its depth.
std::string Nested(int depth)
{
    return std::string(depth, '[') + std::string(depth, ']');
}

TEST(JsonParserTest, DamagedOrTooDeepTextFailsAndLeavesTheValueAsItWas)
{
    struct Case
    {
        const char* name;
        std::string text;
    };
    // 5000 levels is past the JSON library's own stack limit, where it throws rather than fails.
    const Case cases[] = {
        {"empty", ""},
        {"cut short", "{\"a\": [1, 2"},
        {"not JSON", "\xff\xfe"},
        {"one level past the limit", Nested(JsonParser::kDefaultMaxDepth + 1)},
        {"past the library's stack limit", Nested(5000)},
        {"opened and never closed", std::string(5000, '{')},
        {"deep inside an object", "{\"a\": " + Nested(5000) + "}"},
    };
    for (const Case& entry : cases)
    {
        SCOPED_TRACE(entry.name);
        // Starting from a known value shows up a failed parse that clears or half fills it.
        Json::Value value("kept");
        std::string errors;
        EXPECT_FALSE(JsonParser::Parse(entry.text, value, &errors));
        EXPECT_FALSE(errors.empty());
        EXPECT_EQ(value, Json::Value("kept"));
    }
}

TEST(JsonParserTest, TextWithinTheLimitParsesWithCommentsDropped)
{
    Json::Value value;
    // Old text must be gone after a success, so callers can reuse one string.
    std::string errors("stale");
    ASSERT_TRUE(JsonParser::Parse(Nested(JsonParser::kDefaultMaxDepth), value, &errors));
    EXPECT_TRUE(errors.empty());
    ASSERT_TRUE(JsonParser::Parse("// a note\n{\"a\": 1 /* one */}", value));
    EXPECT_EQ(value["a"], Json::Value(1));
    EXPECT_FALSE(value.hasComment(Json::commentBefore));
}

TEST(JsonParserTest, ACallerMayAskForAShallowerLimit)
{
    Json::Value value;
    EXPECT_TRUE(JsonParser::Parse(Nested(4), value, nullptr, 4));
    EXPECT_FALSE(JsonParser::Parse(Nested(5), value, nullptr, 4));
}

TEST(JsonParserTest, NoTextIsUnreadable)
{
    Json::Value value;
    EXPECT_FALSE(JsonParser::Parse(nullptr, nullptr, value));
}

} // namespace
