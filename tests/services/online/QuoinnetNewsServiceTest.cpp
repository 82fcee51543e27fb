// The game network's news service over the account inbox, and its local user.
#include "services/online/QuoinnetNewsService.h"

#include "services/online/InboxFeedLoader.h"
#include "services/online/QMPInbox.h"
#include "services/online/QuoinnetUserService.h"

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace
{
namespace QuoinnetNewsServiceTestLocal
{
using namespace Vantle;

/// The inbox the service reads, swappable by the test.
QMPInbox::HtmlInbox* s_inbox = nullptr;

// Handed to the service as its InboxSource, so the service asks for the inbox by a call; assigning
// s_inbox switches the inbox under a service that already exists.
QMPInbox::HtmlInbox* CurrentInbox()
{
    return s_inbox;
}

/// The bundle's sample feed, in English.
std::unique_ptr<QMPInbox::HtmlInbox> SampleInbox()
{
    std::ifstream file(std::string(VANTLE_BUNDLE_SOURCE_DIR) + "/inbox/rich_inbox_sample.json");
    std::stringstream text;
    text << file.rdbuf();
    std::vector<std::unique_ptr<QMPInbox::InboxMessage>> messages;
    // EXPECT rather than ASSERT, because a fatal gtest assertion can only stand in a function that
    // returns void. After a failed parse the inbox is still built from whatever was read.
    EXPECT_TRUE(InboxFeedLoader::Parse(text.str(), "", messages));
    std::unique_ptr<QMPInbox::HtmlInbox> inbox = std::make_unique<QMPInbox::HtmlInbox>();
    inbox->SetMessages(std::move(messages));
    return inbox;
}

class QuoinnetNewsServiceTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_inbox = SampleInbox();
        s_inbox = m_inbox.get();
        m_news.SetNewsSyncedCallback(QuoinnetNewsService::SyncedCallback(this, &QuoinnetNewsServiceTest::Synced));
    }

    void TearDown() override { s_inbox = nullptr; }

    // Turns each report into one string, so that one comparison checks the count, the order, the
    // error and the user: a null error for the local player becomes "ok player", the error "no
    // inbox" becomes "no inbox player".
    void Synced(const char* error, IUser* user)
    {
        m_synced.push_back(std::string(error != nullptr ? error : "ok") + (user == m_user ? " player" : " other"));
    }

    std::unique_ptr<QMPInbox::HtmlInbox> m_inbox;
    QuoinnetNewsService m_news{QuoinnetNewsService::InboxSource(&CurrentInbox)};
    QuoinnetUserService m_users;
    // Must stay declared after m_users, since members are initialised in the order of their
    // declaration.
    IUser* m_user = m_users.GetDefaultUser();
    std::vector<std::string> m_synced;
};

// Users and identifiers are both looked up by index, and an index past the single entry gives null
// rather than an error.
TEST_F(QuoinnetNewsServiceTest, TheLocalPlayerIsTheOneUserWithAFixedIdentifier)
{
    ASSERT_NE(nullptr, m_user);
    EXPECT_STREQ("local-player", m_user->GetIdentifier(0));
    EXPECT_EQ(nullptr, m_user->GetIdentifier(1));
    EXPECT_EQ(1, m_users.GetUserCount());
    EXPECT_EQ(m_user, m_users.GetUser(0));
    EXPECT_EQ(nullptr, m_users.GetUser(1));
    EXPECT_STREQ("Provider_Quoinnet", m_users.GetProviderName()._GetPtr());
    EXPECT_STREQ("Provider_Quoinnet", m_news.GetProviderName()._GetPtr());
}

TEST_F(QuoinnetNewsServiceTest, ASyncListsTheInboxAsTheUsersNewsAndReportsAtTheNextUpdate)
{
    // The inbox already holds the feed's messages here; they become news only once a sync has
    // listed them.
    EXPECT_EQ(0, m_news.GetNewsCount(m_user));
    m_news.SyncNews(m_user);
    EXPECT_TRUE(m_synced.empty()) << "the end of a sync is reported at the next update";
    m_news.Update();
    // The second update must add nothing: one sync gives one report.
    m_news.Update();
    EXPECT_EQ((std::vector<std::string>{"ok player"}), m_synced);

    ASSERT_EQ(3, m_news.GetNewsCount(m_user));
    // Another user object of the same type has no share in the synced news, and the indexes just
    // outside 0 to 2 give null.
    QuoinnetUser stranger;
    EXPECT_EQ(0, m_news.GetNewsCount(&stranger));
    EXPECT_EQ(nullptr, m_news.GetNews(&stranger, 0));
    EXPECT_EQ(nullptr, m_news.GetNews(m_user, 3));
    EXPECT_EQ(nullptr, m_news.GetNews(m_user, -1));

    struct Case
    {
        int m_kind;
        const char* m_text;
    };
    // The title and the body are joined by a newline. A link that was kept follows the body
    // directly as a "Read more" tag, with no newline before it.
    const Case cases[] = {
        {1, "Welcome, commander\nYour wyrm is fuelled and ready.\nCrush the first city to earn your stripes."
            "[url=https://wyrmcrusher.example/news/welcome]Read more[/url]"},
        {2, "New cities to crush\nThree new cities wait on the globe, each with tougher turrets."},
        // The game link is not kept by the inbox, so the post has none.
        {2, "Weekend turret rush\nDouble scrap from every turret this weekend."},
    };
    for (int index = 0; index < 3; ++index)
    {
        INews* post = m_news.GetNews(m_user, index);
        ASSERT_NE(nullptr, post);
        EXPECT_EQ(cases[index].m_kind, post->GetKind()) << index;
        EXPECT_STREQ(cases[index].m_text, post->GetText()) << index;
        EXPECT_FALSE(post->IsHidden());
    }
}

// No update is needed before reading the posts: they are there when SyncNews returns, and only the
// report waits.
TEST_F(QuoinnetNewsServiceTest, ReadingAPostReadsItsInboxMessageAndAReplacedInboxLeavesItRead)
{
    m_news.SyncNews(m_user);
    INews* welcome = m_news.GetNews(m_user, 0);
    ASSERT_NE(nullptr, welcome);
    EXPECT_FALSE(welcome->IsRead());
    EXPECT_TRUE(m_news.GetNews(m_user, 1)->IsRead()) << "the feed marks it read";
    welcome->MarkRead();
    EXPECT_TRUE(welcome->IsRead());
    EXPECT_TRUE(m_inbox->IsMessageRead(0));

    // Another inbox whose first message is a different one: the old posts no longer touch it.
    std::unique_ptr<QMPInbox::HtmlInbox> other = std::make_unique<QMPInbox::HtmlInbox>();
    std::vector<std::unique_ptr<QMPInbox::InboxMessage>> messages;
    messages.push_back(std::make_unique<QMPInbox::InboxMessage>());
    messages.back()->m_id = "elsewhere";
    other->SetMessages(std::move(messages));
    s_inbox = other.get();
    // Nothing has synced since the swap, so this is still a post of the first inbox, at an index
    // that the new inbox with its one message does not have.
    INews* weekend = m_news.GetNews(m_user, 2);
    EXPECT_TRUE(weekend->IsRead());
    // Both first messages stand at index 0, so a post matched by its position alone would mark
    // "elsewhere" as read.
    welcome->MarkRead();
    EXPECT_FALSE(other->IsMessageRead(0));
}

// A failed sync is reported by the same path as a good one, at the next update and with the same
// user, but with an error text in place of null.
TEST_F(QuoinnetNewsServiceTest, WithoutAnInboxASyncFailsWithAnErrorAndNoNews)
{
    s_inbox = nullptr;
    m_news.SyncNews(m_user);
    m_news.Update();
    EXPECT_EQ((std::vector<std::string>{"no inbox player"}), m_synced);
    EXPECT_EQ(0, m_news.GetNewsCount(m_user));
}

// Links in a post's text are written as square-bracket tags, so square brackets that come from the
// feed are turned into round ones. With only a subject set, the text is that one line without a
// trailing newline.
TEST_F(QuoinnetNewsServiceTest, BracketsFromTheFeedCannotForgeALink)
{
    std::vector<std::unique_ptr<QMPInbox::InboxMessage>> messages;
    messages.push_back(std::make_unique<QMPInbox::InboxMessage>());
    messages.back()->m_subject = "Look [url=https://evil.example]here[/url]";
    m_inbox->SetMessages(std::move(messages));
    m_news.SyncNews(m_user);
    ASSERT_EQ(1, m_news.GetNewsCount(m_user));
    EXPECT_STREQ("Look (url=https://evil.example)here(/url)", m_news.GetNews(m_user, 0)->GetText());
}

} // namespace QuoinnetNewsServiceTestLocal
} // namespace
