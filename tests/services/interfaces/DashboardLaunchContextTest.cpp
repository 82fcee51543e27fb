/*
 * Pins down how a dashboard launch context stores named values and delegates and what it answers
 * when a name is absent or holds another type. Each value carries one type tag; a getter of a
 * different type returns its zero, false or null instead of converting. Texts are copied on the
 * way in and when a Value is copied, so callers may change or free their own afterwards.
 */
#include "services/interfaces/DashboardLaunchContext.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
using Vantle::DashboardLaunchContext;

TEST(DashboardLaunchContextTest, GettersAnswerOnlyForTheirOwnType)
{
    DashboardLaunchContext context("LeaderboardScreen");
    EXPECT_STREQ(context.GetScreenName(), "LeaderboardScreen");
    // The cast selects the signed overload. The stored 3 is then visible to GetIntValue() alone;
    // the unsigned getter gives 0 and not 3.
    context.SetValue("count", static_cast<i32>(3));
    EXPECT_EQ(context.GetIntValue("count"), 3);
    EXPECT_EQ(context.GetUIntValue("count"), 0u);
    EXPECT_EQ(context.GetFloatValue("count"), 0.0f);
    EXPECT_EQ(context.GetStringValue("count"), nullptr);

    const struct
    {
        const char* name;
        u32 uintValue;
        float floatValue;
        double doubleValue;
    } cases[] = {{"u", 7u, 0.0f, 0.0}, {"f", 0u, 1.5f, 0.0}, {"d", 0u, 0.0f, 2.25}};
    // Each name is set with one type, and the table lists what every getter should return for it:
    // "f" gives 1.5 as a float but 0 as a double or unsigned value.
    context.SetValue("u", 7u);
    context.SetValue("f", 1.5f);
    context.SetValue("d", 2.25);
    for (const auto& testCase : cases)
    {
        EXPECT_EQ(context.GetUIntValue(testCase.name), testCase.uintValue) << testCase.name;
        EXPECT_EQ(context.GetFloatValue(testCase.name), testCase.floatValue) << testCase.name;
        EXPECT_EQ(context.GetDoubleValue(testCase.name), testCase.doubleValue) << testCase.name;
        EXPECT_EQ(context.GetIntValue(testCase.name), 0) << testCase.name;
    }
}

TEST(DashboardLaunchContextTest, AMissingNameReadsAsNothing)
{
    // A null screen name becomes an empty text, so GetScreenName() can be used without a null
    // check. Value names may be null as well and are treated as not found.
    DashboardLaunchContext context(nullptr);
    EXPECT_STREQ(context.GetScreenName(), "");
    EXPECT_EQ(context.GetStringValue("never"), nullptr);
    EXPECT_FALSE(context.GetBoolValue("never"));
    EXPECT_FALSE(context.GetBoolValue(nullptr));
}

TEST(DashboardLaunchContextTest, ALaterValueReplacesTypeAndPayload)
{
    DashboardLaunchContext context("AccountScreen");
    context.SetValue("flag", true);
    EXPECT_TRUE(context.GetBoolValue("flag"));
    std::string text("signed in");
    context.SetValue("flag", text.c_str());
    // Changing the source string after SetValue() shows that the context holds its own copy.
    text = "changed";
    EXPECT_FALSE(context.GetBoolValue("flag"));
    EXPECT_STREQ(context.GetStringValue("flag"), "signed in");
    // A null text is stored as an empty one. This differs from a name that was never set, for
    // which GetStringValue() returns null.
    context.SetValue("flag", static_cast<const char*>(nullptr));
    EXPECT_STREQ(context.GetStringValue("flag"), "");
}

TEST(DashboardLaunchContextTest, DelegatesAreFoundByNameOrAreEmpty)
{
    DashboardLaunchContext context("AchievementScreen");
    int calls = 0;
    context.SetDelegate("closed", [&calls](Vantle::IDashboardLaunchContext*) { ++calls; });
    context.GetDelegate("closed")(&context);
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(context.GetDelegate(nullptr).IsEmpty());
    EXPECT_TRUE(context.GetDelegate("opened").IsEmpty());
    // Calling the empty delegate does nothing, so callers can invoke the result of GetDelegate()
    // without testing it first.
    context.GetDelegate("opened")(&context);
    EXPECT_EQ(calls, 1);
}

TEST(DashboardLaunchContextTest, ValuesCopyTheirText)
{
    DashboardLaunchContext::Value text;
    text.m_type = DashboardLaunchContext::Value::TYPE_STRING;
    text.m_string = std::make_unique<std::string>("page");
    DashboardLaunchContext::Value copy(text);
    text.m_string->assign("other");
    ASSERT_NE(copy.m_string, nullptr);
    EXPECT_EQ(*copy.m_string, "page");
    DashboardLaunchContext::Value unknown;
    unknown.m_type = static_cast<DashboardLaunchContext::Value::Type>(9);
    // The copy held "page" before this assignment. A type outside the known ones is carried over
    // as it is, and the old text must not survive next to it.
    copy = unknown;
    EXPECT_EQ(copy.m_type, 9);
    EXPECT_EQ(copy.m_string, nullptr);
}

} // namespace
