/*
 * Checks how UI message types, payloads, responses and the listener list behave. Type names become
 * numbers and numbers become group bits, both checked against tables of cases, while the remaining
 * tests build one object and inspect it directly. The list test uses listeners only by address, so
 * the empty listener class defined here is enough to link.
 */
#include "uimath/UIMessage.h"

#include "uimath/UIMessageData.h"
#include "uimath/UIMessageDataDraw.h"
#include "uimath/UIMessageDataUpdate.h"
#include "uimath/UIMessageListenerList.h"
#include "uimath/UIMessageResponse.h"
#include "uimath/UIMessageType.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>

namespace Vantle
{
// The listener record is the UI manager's; the list only links them.
class UIMessageListener
{
};
} // namespace Vantle

namespace UIMessageTestLocal
{
using namespace Vantle;

// Three names share the value 1, so a number cannot be turned back into one name. Wrong case, a
// trailing space, an empty string and null all give -1, the same value as "Invalid".
TEST(UIMessageTest, TypeNamesAreCaseSensitiveAndShareValues)
{
    struct Case
    {
        char const* m_name;
        int m_value;
    };
    Case const cases[] = {
        {"Draw", 1},         {"RealtimeMin", 1},  {"FirstValid", 1}, {"draw", -1},    {"None", 0},
        {"AnimationMax", 8}, {"Command", 9},      {"Invalid", -1},   {"TouchUp", 6},  {"UpdateComponent", 4},
        {"", -1},            {nullptr, -1},       {"Draw ", -1},
    };
    for (Case const& entry : cases)
    {
        // A null name must not be streamed as a C string, so the failure text substitutes a word
        // for it.
        EXPECT_EQ(UIMessageType::Deserialize(entry.m_name), entry.m_value)
            << (entry.m_name ? entry.m_name : "(null)");
    }
}

// Both ends of the range are covered: 12 and -1 belong to no named group and must land in OTHER.
TEST(UIMessageTest, TypesFallIntoTheirGroups)
{
    using namespace UIMessageType;
    struct Case
    {
        int m_type;
        u32 m_group;
    };
    Case const cases[] = {
        {0, UIMESSAGEGROUP_NONE},       {1, UIMESSAGEGROUP_REALTIME},  {4, UIMESSAGEGROUP_REALTIME},
        {5, UIMESSAGEGROUP_INPUT},      {7, UIMESSAGEGROUP_INPUT},     {8, UIMESSAGEGROUP_ANIMATION},
        {9, UIMESSAGEGROUP_COMMAND},    {12, UIMESSAGEGROUP_OTHER},    {-1, UIMESSAGEGROUP_OTHER},
    };
    u32 const groupBits = UIMESSAGEGROUP_REALTIME | UIMESSAGEGROUP_INPUT | UIMESSAGEGROUP_ANIMATION |
                          UIMESSAGEGROUP_COMMAND;
    for (Case const& entry : cases)
    {
        EXPECT_EQ(static_cast<u32>(GetGroup(entry.m_type)), entry.m_group) << entry.m_type;
    }
    // A type of 12 passes only a mask holding the bit for unknown types.
    EXPECT_EQ(GetGroup(12) & groupBits, 0u);
    EXPECT_NE(GetGroup(12) & UIMESSAGEGROUP_OTHER, 0u);
}

TEST(UIMessageTest, PayloadTexts)
{
    // The float prints with six decimals, so 0.5f must appear as 0.500000.
    EXPECT_STREQ(UIMessageDataUpdate(0.5f).ToString()._GetPtr(), "UIMessageDataUpdate {dt = 0.500000; }");
    EXPECT_STREQ(UIMessageDataDraw(3).ToString()._GetPtr(), "UIMessageDataDraw {layer = 3; }");
    EXPECT_STREQ(UIMessageDataDraw(-12).ToString()._GetPtr(), "UIMessageDataDraw {layer = -12; }");
}

TEST(UIMessageTest, PayloadWithoutFormatterPrintsItsAddress)
{
    UIMessageData const payload;
    char expected[64];
    // The address changes from run to run and the look of %p depends on the platform, so the
    // expected text is built here.
    std::snprintf(expected, sizeof(expected), "UIMessageData(%p)", static_cast<void const*>(&payload));
    EXPECT_STREQ(payload.ToString()._GetPtr(), expected);
}

TEST(UIMessageTest, MessageDefaultsAndResponses)
{
    UIMessage const message;
    EXPECT_EQ(message.m_type, UIMessageType::UIMESSAGETYPE_NONE);
    EXPECT_EQ(message.m_sender, nullptr);
    EXPECT_EQ(message.m_data, nullptr);
    EXPECT_EQ(UIMessageResponse::Continue, 0);
    EXPECT_EQ(UIMessageResponse::Skip, 1);
    EXPECT_EQ(UIMessageResponse::Abort, 2);
}

TEST(UIMessageTest, ListenerListKeepsOrderAndGrows)
{
    UIMessageListenerList list;
    EXPECT_EQ(list.GetCapacity(), 16u);
    EXPECT_EQ(list.GetCount(), 0u);
    // Twenty listeners exceed the starting capacity of 16, so the list has to grow while it is
    // being filled.
    UIMessageListener listeners[20];
    for (UIMessageListener& listener : listeners)
    {
        list.Add(&listener);
    }
    // Adding null must leave the count at 20.
    list.Add(nullptr);
    EXPECT_EQ(list.GetCount(), 20u);
    EXPECT_GE(list.GetCapacity(), 20u);
    EXPECT_TRUE(list.Remove(&listeners[3]));
    EXPECT_FALSE(list.Remove(&listeners[3]));
    EXPECT_EQ(list.GetCount(), 19u);
    EXPECT_EQ(list.GetAt(2), &listeners[2]);
    // Removing index 3 closes the gap: listener 4 moves to index 3 and listener 19 to index 18, so
    // index 19 is past the end and reads null.
    EXPECT_EQ(list.GetAt(3), &listeners[4]);
    EXPECT_EQ(list.GetAt(18), &listeners[19]);
    EXPECT_EQ(list.GetAt(19), nullptr);
}

} // namespace UIMessageTestLocal
