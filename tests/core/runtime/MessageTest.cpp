/*
 * Checks how a message stores typed parameters and how the process-wide messaging queue hands
 * messages over. The message tests build their own objects, add parameters under text keys and
 * read them back through the type tag and getters. The queue tests go through the singleton from
 * GetInstance, whose contents outlast a single test, so their fixture empties it before and after
 * each case. Messages then go in by move and come out first in, first out.
 */
#include "core/runtime/Message.h"
#include "core/runtime/MessagingSystem.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace MessageTestLocal
{

TEST(MessageTest, FirstValueOfAKeyStays)
{
    // Each pair gives the two values different content and, in the last two rows, different types,
    // so an overwrite would show up in the tag as well as in the value.
    const struct
    {
        Vantle::MessageParameter m_first;
        Vantle::MessageParameter m_second;
    } cases[] = {
        {Vantle::MessageParameter("first"), Vantle::MessageParameter("second")},
        {Vantle::MessageParameter(static_cast<i64>(-5)), Vantle::MessageParameter("text")},
        {Vantle::MessageParameter(2.5), Vantle::MessageParameter(static_cast<i64>(9))},
    };
    for (const auto& c : cases)
    {
        Vantle::Message message("uri", "shell", "game");
        EXPECT_TRUE(message.AddParameter("key", c.m_first));
        EXPECT_FALSE(message.AddParameter("key", c.m_second));
        const Vantle::MessageParameter* kept = message.FindParameter("key");
        ASSERT_NE(kept, nullptr);
        // All the getters are compared, not just the one matching the type, so a partial overwrite
        // that kept the tag would still fail.
        EXPECT_EQ(kept->GetType(), c.m_first.GetType());
        EXPECT_STREQ(kept->GetText(), c.m_first.GetText());
        EXPECT_EQ(kept->GetInteger(), c.m_first.GetInteger());
        EXPECT_EQ(kept->GetDouble(), c.m_first.GetDouble());
        EXPECT_EQ(message.GetParameters().size(), 1u);
    }
}

TEST(MessageTest, ParametersCarryTheirTagAndValue)
{
    Vantle::Message message("remote_notification", "apns", "game");
    message.AddParameter("text", Vantle::MessageParameter("hello"));
    // The value lies outside the 32-bit range, so a narrowing anywhere on the way would change it.
    message.AddParameter("count", Vantle::MessageParameter(static_cast<i64>(-9000000000ll)));
    // 0.125 is a power of two and exact in binary, which lets the test compare with plain
    // equality.
    message.AddParameter("ratio", Vantle::MessageParameter(0.125));
    // The cast selects the text constructor; a null text must read back as an empty string, not as
    // a null pointer.
    message.AddParameter("none", Vantle::MessageParameter(static_cast<const char*>(nullptr)));

    EXPECT_EQ(message.FindParameter("text")->GetType(), 1);
    EXPECT_STREQ(message.FindParameter("text")->GetText(), "hello");
    EXPECT_EQ(message.FindParameter("count")->GetType(), 2);
    EXPECT_EQ(message.FindParameter("count")->GetInteger(), -9000000000ll);
    EXPECT_EQ(message.FindParameter("ratio")->GetType(), 3);
    EXPECT_EQ(message.FindParameter("ratio")->GetDouble(), 0.125);
    EXPECT_STREQ(message.FindParameter("none")->GetText(), "");
    EXPECT_EQ(message.FindParameter("missing"), nullptr);
}

TEST(MessageTest, TextParameterOwnsItsCopy)
{
    char buffer[] = "original";
    Vantle::MessageParameter parameter(buffer);
    // Changing the source after construction exposes a parameter that merely kept the pointer.
    buffer[0] = 'X';
    EXPECT_STREQ(parameter.GetText(), "original");
}

TEST(MessageTest, KeysAreOrderedByBytes)
{
    Vantle::Message message("uri", "", "");
    for (const char* key : {"b", "ab", "B", "a", "_"})
    {
        message.AddParameter(key, Vantle::MessageParameter(static_cast<i64>(1)));
    }
    std::vector<std::string> keys;
    for (const auto& entry : message.GetParameters())
    {
        keys.push_back(entry.first);
    }
    // Byte values decide: 'B' is 0x42, '_' is 0x5F and 'a' is 0x61, and a prefix such as "a" sorts
    // before "ab".
    EXPECT_EQ(keys, (std::vector<std::string>{"B", "_", "a", "ab", "b"}));
}

class MessagingSystemTest : public ::testing::Test
{
protected:
    void SetUp() override { Drain(); }
    void TearDown() override { Drain(); }

    // Takes messages until the queue reports that it is empty; the false result is what ends the
    // loop.
    static void Drain()
    {
        Vantle::Message message;
        while (Vantle::MessagingSystem::GetInstance()->TakeNextMessage(message))
        {
        }
    }
};

TEST_F(MessagingSystemTest, QueuedMessagesKeepTheirOrderAndContents)
{
    Vantle::MessagingSystem* messaging = Vantle::MessagingSystem::GetInstance();
    const char* names[] = {"uri", "remote_notification", "local_notification"};
    for (const char* name : names)
    {
        Vantle::Message message(name, "shell", "game");
        message.AddParameter("url", Vantle::MessageParameter(name));
        messaging->QueueMessage(std::move(message));
    }
    EXPECT_EQ(messaging->GetMessageCount(), 3u);

    for (const char* name : names)
    {
        Vantle::Message taken;
        ASSERT_TRUE(messaging->TakeNextMessage(taken));
        EXPECT_EQ(taken.GetName(), name);
        EXPECT_EQ(taken.GetFrom(), "shell");
        EXPECT_EQ(taken.GetTo(), "game");
        EXPECT_STREQ(taken.FindParameter("url")->GetText(), name);
    }
    // Taking from the emptied queue must fail and leave the count at zero rather than wrap below
    // it.
    Vantle::Message none;
    EXPECT_FALSE(messaging->TakeNextMessage(none));
    EXPECT_EQ(messaging->GetMessageCount(), 0u);
}

} // namespace MessageTestLocal
