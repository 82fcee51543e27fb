/*
 * Checks the keyed values an event carries and how a single value converts between text, int and
 * float. Event tests set values under keys and read them back, either as text through AsString or
 * as a typed value through GetValue. EventValue tests build values directly and run the readers
 * over tables of cases. The manager isn't involved, since nothing here is triggered.
 */
#include "core/runtime/Event.h"
#include "core/runtime/EventManager.h"
#include "core/runtime/EventValue.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>

TEST(EventTest, AsStringGivesEachValueAsTextAndEmptyForUnsetKeys)
{
    Vantle::Event event("levelComplete");
    // SetValue can be chained, so several keys can be filled in one statement.
    event.SetValue("count", 5).SetValue("title", "abc");

    struct Case
    {
        const char* m_key;
        const char* m_expected;
    };
    const Case cases[] = {
        {"count", "5"},
        {"title", "abc"},
        {"never", ""},
    };
    for (Case const& testCase : cases)
        EXPECT_STREQ(testCase.m_expected, event.AsString(testCase.m_key)._GetPtr()) << testCase.m_key;
    EXPECT_STREQ("levelComplete", event.GetName());
}

TEST(EventTest, SetValueReplacesTypeAndTextOfTheSameKey)
{
    Vantle::Event event("e");
    event.SetValue("key", "words");
    // The second set replaces the type as well as the text: the key now holds an INT whose text is
    // "3".
    event.SetValue("key", 3);

    Vantle::EventValue const* value = nullptr;
    ASSERT_TRUE(event.GetValue("key", &value));
    ASSERT_NE(nullptr, value);
    EXPECT_EQ(Vantle::EventValue::EVENTVALUE_TYPE_INT, value->GetType());
    EXPECT_STREQ("3", value->GetString()._GetPtr());

    event.SetValue("key", Vantle::AsciiString("back"));
    // The value is looked up again after the replacement, so the check doesn't rely on the earlier
    // pointer still being valid.
    ASSERT_TRUE(event.GetValue("key", &value));
    EXPECT_EQ(Vantle::EventValue::EVENTVALUE_TYPE_STRING, value->GetType());
    EXPECT_STREQ("back", event.AsString("key")._GetPtr());
}

TEST(EventTest, MissingKeyReadsAsAbsentAndNullTextsCountAsEmpty)
{
    Vantle::Event event(nullptr);
    EXPECT_STREQ("", event.GetName());

    // Starts as a non-null address that is never read through, so the null seen afterwards must
    // have been written by the failed lookup.
    Vantle::EventValue const* value = reinterpret_cast<Vantle::EventValue const*>(&event);
    EXPECT_FALSE(event.GetValue("missing", &value));
    EXPECT_EQ(nullptr, value);

    // The cast selects the text overload. A null text still creates the key, as an empty STRING,
    // unlike a missing key, for which GetValue answers false.
    event.SetValue("nothing", static_cast<char const*>(nullptr));
    ASSERT_TRUE(event.GetValue("nothing", &value));
    EXPECT_EQ(Vantle::EventValue::EVENTVALUE_TYPE_STRING, value->GetType());
    EXPECT_STREQ("", event.AsString("nothing")._GetPtr());
}

TEST(EventValueTest, ReadersConvertBetweenTypes)
{
    struct Case
    {
        const char* m_name;
        Vantle::EventValue m_value;
        bool m_hasValue;
        int m_int;
        float m_float;
    };
    // Conversion follows the stored type, not the look of the text: the string "12" reads as 0.
    // Floats are cut toward zero, so 2.9 gives 2 and -2.9 gives -2, and 1e20 is held at INT_MAX.
    // Unreadable text gives 0 but still counts as having a value; only the default-constructed one
    // doesn't.
    const Case cases[] = {
        {"none", Vantle::EventValue(), false, 0, 0.0f},
        {"integer 7", Vantle::EventValue(7), true, 7, 7.0f},
        {"negative integer", Vantle::EventValue(-42), true, -42, -42.0f},
        {"string", Vantle::EventValue("abc"), true, 0, 0.0f},
        {"numeric string", Vantle::EventValue("12"), true, 0, 0.0f},
        {"float 2.9", Vantle::EventValue(Vantle::EventValue::EVENTVALUE_TYPE_FLOAT, "2.9"), true, 2, 2.9f},
        {"float -2.9", Vantle::EventValue(Vantle::EventValue::EVENTVALUE_TYPE_FLOAT, "-2.9"), true, -2, -2.9f},
        {"float too large", Vantle::EventValue(Vantle::EventValue::EVENTVALUE_TYPE_FLOAT, "1e20"), true, INT_MAX, 1e20f},
        {"unreadable float", Vantle::EventValue(Vantle::EventValue::EVENTVALUE_TYPE_FLOAT, "x"), true, 0, 0.0f},
        {"unreadable integer", Vantle::EventValue(Vantle::EventValue::EVENTVALUE_TYPE_INT, "x"), true, 0, 0.0f},
    };
    for (Case const& testCase : cases)
    {
        SCOPED_TRACE(testCase.m_name);
        EXPECT_EQ(testCase.m_hasValue, testCase.m_value.HasValue());
        EXPECT_EQ(testCase.m_int, testCase.m_value.GetInt());
        EXPECT_FLOAT_EQ(testCase.m_float, testCase.m_value.GetFloat());
    }
}

TEST(EventValueTest, IntegerTextIsItsDecimalForm)
{
    // INT_MIN is included because its magnitude doesn't fit in an int, so formatting by negating
    // first would overflow.
    const int values[] = {0, 5, -17, INT_MAX, INT_MIN};
    for (int value : values)
        EXPECT_EQ(std::to_string(value), Vantle::EventValue(value).GetString()._GetPtr());
}
