/*
 * Checks the inbox that answers questions about messages by index, and the loader that turns a
 * JSON feed into those messages. The inbox tests build messages by hand and move them into
 * HtmlInbox. The loader tests try links, image paths and language codes on their own, then parse
 * the bundle's sample and read the result through the same inbox. The list may hold null messages,
 * and the button and image getters leave the caller's string as it was when a message has no such
 * part.
 */
#include "services/online/InboxFeedLoader.h"
#include "services/online/QMPInbox.h"

#include "core/json/JsonParser.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

namespace
{
namespace QMPInboxTestLocal
{
using QMPInbox::HtmlInbox;
using QMPInbox::InboxMessage;

/// Counts the read notifications.
class CountingInbox : public HtmlInbox
{
public:
    // Keeps the indexes, so a test sees which message was told as well as how often.
    void OnMessageRead(int index) override { m_reads.push_back(index); }
    std::vector<int> m_reads;
};

std::unique_ptr<InboxMessage> Message(const char* items, bool read = false, bool popUp = false)
{
    std::unique_ptr<InboxMessage> message = std::make_unique<InboxMessage>();
    Vantle::JsonParser::Parse(std::string(items), message->m_content);
    message->m_read = read;
    message->m_mustPopUp = popUp;
    return message;
}

// The messages are moved into the inbox, so the caller's vector must be refilled before it is used
// again.
void Fill(HtmlInbox& inbox, std::vector<std::unique_ptr<InboxMessage>> messages)
{
    inbox.SetMessages(std::move(messages));
}

TEST(QMPInboxTest, TextItemsJoinWithOneLineBreakAndALoneBreakGetsNone)
{
    HtmlInbox inbox;
    std::vector<std::unique_ptr<InboxMessage>> messages;
    // The empty item adds neither text nor a break, so A and B are joined by one break.
    messages.push_back(Message(R"({"msg_items":[{"type":"text","text":"A"},{"type":"text","text":""},{"type":"text","text":"B"}]})"));
    // The lone break adds only itself, so two breaks stand between A and B and not three.
    messages.push_back(Message(R"({"msg_items":[{"type":"text","text":"A"},{"type":"text","text":"\n"},{"type":"text","text":"B"}]})"));
    messages.push_back(Message(R"({"msg_items":[{"type":"image","texture":"x.png"}]})"));
    Fill(inbox, std::move(messages));
    // Starts with old text to show that GetMessageContent() replaces the string. A message with
    // only an image must leave it empty, unlike the button and image getters.
    std::string text = "old";
    inbox.GetMessageContent(text, 0);
    EXPECT_EQ(text, "A\nB");
    inbox.GetMessageContent(text, 1);
    EXPECT_EQ(text, "A\n\nB");
    inbox.GetMessageContent(text, 2);
    EXPECT_EQ(text, "");
}

TEST(QMPInboxTest, ImageAndLinkComeFromTheFirstItemsAndOutputsStayWithoutThem)
{
    HtmlInbox inbox;
    std::vector<std::unique_ptr<InboxMessage>> messages;
    // Two links and two images, to show that the first of each kind is used even when items of
    // another kind stand before it.
    messages.push_back(Message(R"({"msg_items":[{"type":"hyperlink","caption":"One","href":"https://a.example/1"},
                                                 {"type":"hyperlink","caption":"Two","href":"https://a.example/2"},
                                                 {"type":"image","texture":"first.png"},{"type":"image","texture":"second.png"}]})"));
    messages.push_back(Message(R"({"other":[]})"));
    messages.push_back(nullptr);
    Fill(inbox, std::move(messages));
    std::string label;
    std::string url;
    std::string image;
    inbox.GetBtnLabel(label, 0);
    inbox.GetBtnUrl(url, 0);
    inbox.GetMessageImage(image, 0);
    EXPECT_EQ(label, "One");
    EXPECT_EQ(url, "https://a.example/1");
    EXPECT_EQ(image, "first.png");
    // Message 1 has no msg_items and message 2 is null. The strings still hold the values of
    // message 0, so equality proves that nothing was written; a caller that reuses its strings
    // must clear them first.
    for (int index : {1, 2})
    {
        inbox.GetBtnLabel(label, index);
        inbox.GetBtnUrl(url, index);
        inbox.GetMessageImage(image, index);
        EXPECT_EQ(label, "One") << index;
        EXPECT_EQ(url, "https://a.example/1") << index;
        EXPECT_EQ(image, "first.png") << index;
    }
    // A null message counts as unread.
    EXPECT_FALSE(inbox.IsMessageRead(2));
}

TEST(QMPInboxTest, ReadingIsToldOnceAndEndsThePopUp)
{
    CountingInbox inbox;
    std::vector<std::unique_ptr<InboxMessage>> messages;
    messages.push_back(nullptr);
    messages.push_back(Message("{}", false, false));
    messages.push_back(Message("{}", false, true));
    Fill(inbox, std::move(messages));
    // Index 0 is null and index 1 is not marked to pop up, which leaves 2 as the first match.
    EXPECT_EQ(inbox.GetMessageMustPopupInbox(), 2);
    inbox.SetMessageRead(2);
    // Neither the repeated call nor the one for the null message may notify, so m_reads ends with
    // the single entry 2.
    inbox.SetMessageRead(2);
    inbox.SetMessageRead(0);
    EXPECT_EQ(inbox.m_reads, std::vector<int>{2});
    EXPECT_TRUE(inbox.IsMessageRead(2));
    // -1 means that no message has to pop up: once read, message 2 no longer qualifies.
    EXPECT_EQ(inbox.GetMessageMustPopupInbox(), -1);
}

TEST(InboxFeedLoaderTest, OnlyWebLinksAndRelativeImagePathsPass)
{
    struct Case
    {
        const char* text;
        bool link;
        bool image;
    };
    // Each text goes through both checks. A link needs http or https at its very start, in either
    // letter case, with something after the slashes and no space. An image path must be relative,
    // with forward slashes, no empty segment and no step upwards, not even in the middle.
    const Case cases[] = {
        {"https://wyrmcrusher.example/news", true, false},
        {"HTTP://example.com", true, false},
        {"javascript:alert(1)", false, false},
        {"file:///etc/passwd", false, false},
        {"wyrmcrusher://event", false, false},
        {"https://a.example/x y", false, false},
        {"-https://a.example", false, false},
        {"https://", false, false},
        {"inbox/welcome.png", false, true},
        {"../outside.png", false, false},
        {"inbox/../../outside.png", false, false},
        {"/etc/passwd", false, false},
        {"inbox//x.png", false, false},
        {"inbox\\x.png", false, false},
        {"", false, false},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(Vantle::InboxFeedLoader::IsSafeLink(c.text), c.link) << c.text;
        EXPECT_EQ(Vantle::InboxFeedLoader::IsSafeImagePath(c.text), c.image) << c.text;
    }
}

TEST(InboxFeedLoaderTest, LanguagesFallBackToTheirBaseCode)
{
    // This code is kept whole, with the underscore and the capitals made uniform, while fr-CA
    // falls back to fr. A language that is not known gives an empty string.
    EXPECT_EQ(Vantle::InboxFeedLoader::LanguageOf("pt_BR"), "pt-br");
    EXPECT_EQ(Vantle::InboxFeedLoader::LanguageOf("fr-CA"), "fr");
    EXPECT_EQ(Vantle::InboxFeedLoader::LanguageOf("xx-YY"), "");
    EXPECT_EQ(Vantle::InboxFeedLoader::LanguageOf(""), "");
}

TEST(InboxFeedLoaderTest, TheBundleSampleSelectsLocalisesAndDropsUnsafeParts)
{
    // The sample is read from the bundle's source folder, so the texts, order and count expected
    // below must change together with that file.
    std::ifstream file(std::string(VANTLE_BUNDLE_SOURCE_DIR) + "/inbox/rich_inbox_sample.json");
    std::stringstream text;
    text << file.rdbuf();
    std::vector<std::unique_ptr<InboxMessage>> messages;
    ASSERT_TRUE(Vantle::InboxFeedLoader::Parse(text.str(), "fr", messages));
    HtmlInbox inbox;
    inbox.SetMessages(std::move(messages));
    // The phone-only message is left out.
    ASSERT_EQ(inbox.GetNumMessages(), 3);
    std::string value;
    inbox.GetMessageSubject(value, 0);
    EXPECT_EQ(value, "Bienvenue, commandant");
    inbox.GetBtnLabel(value, 0);
    EXPECT_EQ(value, "En savoir plus");
    inbox.GetBtnUrl(value, 0);
    EXPECT_EQ(value, "https://wyrmcrusher.example/news/welcome");
    inbox.GetMessageImage(value, 0);
    EXPECT_EQ(value, "inbox/welcome.png");
    EXPECT_EQ(inbox.GetMessageMustPopupInbox(), 0);
    EXPECT_TRUE(inbox.IsMessageRead(1));
    // The last one's game link and "../" image are not kept.
    std::string url = "none";
    // Both strings start with a marker, because the getters write nothing when a part was dropped.
    std::string image = "none";
    inbox.GetBtnUrl(url, 2);
    inbox.GetMessageImage(image, 2);
    EXPECT_EQ(url, "none");
    EXPECT_EQ(image, "none");
    // A number in place of the message list is refused just like text that is not JSON at all.
    EXPECT_FALSE(Vantle::InboxFeedLoader::Parse("{\"messages\": 3}", "", messages));
    EXPECT_FALSE(Vantle::InboxFeedLoader::Parse("not json", "", messages));
}
} // namespace QMPInboxTestLocal
} // namespace
