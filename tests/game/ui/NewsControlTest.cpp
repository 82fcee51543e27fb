/*
 * Checks how a news post gets from the service to the news page: splitting its text, choosing
 * which post is next, syncing, and telling the UI to refresh. The fixture registers its fake user
 * and news services with the global ServiceManager when a test asks for them, so the controller
 * can also be run without either. The fake news service does not finish a sync by itself; a test
 * calls the stored callback.
 */
#include "game/ui/NewsControl.h"

#include "core/runtime/Event.h"
#include "core/runtime/EventManager.h"
#include "services/FakeServices.h"
#include "services/ServiceManager.h"
#include "services/aggregates/UserServiceAggregate.h"
#include "services/interfaces/INews.h"
#include "services/interfaces/INewsService.h"
#include "services/interfaces/ServiceAggregate.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace NewsControlTestLocal
{

class FakePost : public Vantle::INews
{
public:
    FakePost(char const* text, int kind, bool read, bool hidden = false) : m_text(text), m_kind(kind), m_read(read), m_hidden(hidden) {}
    const char* GetText() const override { return m_text.c_str(); }
    int GetKind() const override { return m_kind; }
    bool IsHidden() const override { return m_hidden; }
    void MarkRead() override { m_read = true; }
    bool IsRead() const override { return m_read; }

private:
    std::string m_text;
    int m_kind;
    bool m_read;
    bool m_hidden;
};

// Holds its posts oldest first and gives the same ones to every user. SyncNews just logs the
// user's identifier.
class FakeNewsService : public Vantle::INewsService
{
public:
    Vantle::AsciiString GetProviderName() const override { return Vantle::AsciiString("Provider_TestNews"); }
    void SetNewsSyncedCallback(const Vantle::Delegate2<void, const char*, Vantle::IUser*>& callback) override { m_synced = callback; }
    void SyncNews(Vantle::IUser* user) override { m_syncs.push_back(user->GetIdentifier(0)); }
    i32 GetNewsCount(Vantle::IUser*) override { return static_cast<i32>(m_posts.size()); }
    Vantle::INews* GetNews(Vantle::IUser*, i32 index) override { return m_posts[static_cast<size_t>(index)].get(); }

    std::vector<std::unique_ptr<FakePost>> m_posts;
    std::vector<std::string> m_syncs;
    Vantle::Delegate2<void, const char*, Vantle::IUser*> m_synced;
};

class NewsAggregate : public Vantle::ServiceAggregate<Vantle::INewsServiceAggregate>
{
};

/// A controller over a registered news service and a signed-in user of the account provider;
/// the notification events it sends are counted.
class NewsControlTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The manager is shared by the whole process, so services left by another test would
        // otherwise be found here.
        Vantle::ServiceManager::Destroy();
        Vantle::EventManager::GetInstance()->AddListener("UpdateUINotifications", Counter());
    }

    void TearDown() override
    {
        // Both steps must come before the fixture's members die: the listener points at this
        // object, and the manager was given the addresses of m_users and m_news.
        Vantle::EventManager::GetInstance()->RemoveListener("UpdateUINotifications", Counter());
        Vantle::ServiceManager::Destroy();
    }

    // Builds an equal delegate on each call, so RemoveListener can be given a match for the one
    // SetUp added.
    Vantle::EventManager::ListenerDelegate Counter() { return Vantle::EventManager::ListenerDelegate(this, &NewsControlTest::Count); }
    void Count(Vantle::Event const&) { ++m_notifications; }

    void SignIn() { Vantle::ServiceManager::GetInstance()->AddService<Vantle::UserServiceAggregate>(&m_users); }
    void AddNewsService() { Vantle::ServiceManager::GetInstance()->AddService<NewsAggregate>(&m_news); }

    ServicesTestSupport::FakeUser m_user{"player-1"};
    ServicesTestSupport::FakeUserService m_users{"Provider_Quoinnet", "", &m_user};
    FakeNewsService m_news;
    NewsControl m_control;
    int m_notifications = 0;
};

// Tags match in upper or lower case, and text after the closing tag is dropped. In "odds [1] and
// ends" the body stops just before the "]" and the rest lands in the address, with an empty label.
TEST(ParseNewsTest, TextSplitsIntoBodyAddressAndLabel)
{
    struct Case
    {
        char const* text;
        char const* body;
        char const* address;
        char const* label;
    };
    Case const cases[] = {
        {"Big update! [url=https://news.example/1]Read more[/url] not shown", "Big update! ", "https://news.example/1", "Read more"},
        {"Caps [URL=https://a.example]Go[/URL]tail", "Caps ", "https://a.example", "Go"},
        {"Just a plain post.", "Just a plain post.", "", ""},
        // A "[" that starts no tag is text; the "]" after it ends the body all the same.
        {"odds [1] and ends", "odds [1", " and ends", ""},
        {"", "", "", ""},
    };
    for (Case const& c : cases)
    {
        Vantle::AsciiString body;
        Vantle::AsciiString label;
        Vantle::AsciiString address;
        // The label comes before the address here, the other way round from Case.
        ParseNews(c.text, body, label, address);
        EXPECT_STREQ(c.body, body._GetPtr()) << c.text;
        EXPECT_STREQ(c.address, address._GetPtr()) << c.text;
        EXPECT_STREQ(c.label, label._GetPtr()) << c.text;
    }
}

// Post 2 wins as the unread one of kind 1. Post 1 is unread too but of kind 2, so the unread count
// is 1. Once post 2 is read, the choice falls back to post 0, although that is already read.
TEST_F(NewsControlTest, TheNewestUnreadPostOfKindOneComesFirstThenTheOldestVisiblePost)
{
    AddNewsService();
    m_news.m_posts.emplace_back(new FakePost("zero", 1, true));
    m_news.m_posts.emplace_back(new FakePost("one", 2, false));
    m_news.m_posts.emplace_back(new FakePost("two", 1, false));
    EXPECT_EQ(m_news.m_posts[2].get(), m_control.FindNextPost(&m_user));
    EXPECT_EQ(1u, m_control.GetNumberUnread(&m_user));
    m_news.m_posts[2]->MarkRead();
    EXPECT_EQ(m_news.m_posts[0].get(), m_control.FindNextPost(&m_user));
    EXPECT_EQ(0u, m_control.GetNumberUnread(&m_user));
    m_news.m_posts.clear();
    EXPECT_EQ(nullptr, m_control.FindNextPost(&m_user));
}

// The first Update has no service and leaves the identifier empty, so the second still syncs. The
// third finds the same user and starts nothing.
TEST_F(NewsControlTest, ASyncStartsOncePerUserAndWaitsForTheNewsService)
{
    SignIn();
    m_control.Update();
    EXPECT_EQ("", m_control.GetLastUserIdentifier()) << "without a news service nothing is remembered";
    AddNewsService();
    m_control.Update();
    m_control.Update();
    EXPECT_EQ((std::vector<std::string>{"player-1"}), m_news.m_syncs);
    EXPECT_EQ("player-1", m_control.GetLastUserIdentifier());
}

TEST_F(NewsControlTest, OnlyASuccessfulSyncRefreshesTheIcons)
{
    AddNewsService();
    // Initialise hands the callback to the registered service, so the service has to be added
    // first.
    m_control.Initialise(nullptr);
    ASSERT_FALSE(m_news.m_synced.IsEmpty());
    // The first argument is an error text; null means success.
    m_news.m_synced("timed out", &m_user);
    EXPECT_EQ(0, m_notifications);
    m_news.m_synced(nullptr, &m_user);
    EXPECT_EQ(1, m_notifications);
}

TEST_F(NewsControlTest, ShowingAPageMarksItReadKeepsItsLinkAndAlwaysNotifies)
{
    m_control.UpdateNewsPage(nullptr, {});
    EXPECT_EQ(1, m_notifications) << "no user, no post, still told";
    SignIn();
    AddNewsService();
    // Being unread and of kind 1, this is the post the page picks; its address becomes the link.
    m_news.m_posts.emplace_back(new FakePost("Patch notes [url=https://news.example/p]Open[/url]", 1, false));
    m_control.UpdateNewsPage(nullptr, {});
    EXPECT_TRUE(m_news.m_posts[0]->IsRead());
    EXPECT_STREQ("https://news.example/p", m_control.GetLink()._GetPtr());
    EXPECT_EQ(2, m_notifications);
    m_news.m_posts.clear();
    m_control.UpdateNewsPage(nullptr, {});
    EXPECT_STREQ("", m_control.GetLink()._GetPtr()) << "with no post to show the link is forgotten";
}

} // namespace NewsControlTestLocal
