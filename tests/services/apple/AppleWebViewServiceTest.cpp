/*
 * Runs the Apple web view service against a simulated view host and checks what the player would
 * see and what the listeners hear. A test starts the provider, gets sessions from the service,
 * drives them through their interface and then reads the simulated view behind each session. A
 * finished load arrives with the next frame, so checks before and after the frame differ. The URL
 * opener is one shared instance that records pages while no display is set, so it is emptied
 * before each test.
 */
#include "services/apple/AppleWebViewService.h"

#include "platform/linux/web/UrlOpener.h"
#include "services/apple/AppleTestSupport.h"
#include "services/apple/AppleWebViewSession.h"
#include "services/interfaces/IWebViewSession.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace
{
using Vantle::IWebViewSession;
using View = Vantle::SimulatedWebViewHost::View;

class AppleWebViewServiceTest : public AppleTestSupport::AppleTest
{
protected:
    void SetUp() override
    {
        // The base class goes first, because it sets up the simulated system that the provider is
        // later started on.
        AppleTest::SetUp();
        // Headless: the opener records links instead of opening them.
        unsetenv("DISPLAY");
        unsetenv("WAYLAND_DISPLAY");
        // The opener outlives a single test, and links left from an earlier one would break the
        // exact comparisons below.
        Vantle::UrlOpener::GetInstance().ClearRecordedUrls();
    }

    // Starts the provider on each call, so a test calls it once, after any change to the simulated
    // system. The result is null when no provider came up.
    Vantle::AppleWebViewService* Service()
    {
        Vantle::Provider_Apple* provider = Start();
        return provider != nullptr ? provider->GetWebViewService() : nullptr;
    }

    /// The view made for the session.
    static View* ViewOf(IWebViewSession* session)
    {
        // Both casts are unchecked: they hold only for sessions made by this service on the
        // simulated host. Without a root view the result is null.
        return static_cast<View*>(static_cast<Vantle::AppleWebViewSession*>(session)->GetView());
    }

    // The delegate keeps a reference to the list, so the list must live as long as loads can still
    // be told to the session's listeners.
    IWebViewSession::UrlDelegate Recorder(std::vector<std::string>& urls)
    {
        return [&urls](IWebViewSession*, const char* url) { urls.push_back(url); };
    }
};

TEST_F(AppleWebViewServiceTest, SessionsAreUniqueByNameAndStackedByLayer)
{
    Vantle::AppleWebViewService* service = Service();
    ASSERT_NE(nullptr, service);
    // The layer counts before the order: bottom (0, 5) lies under middle (1, 1), and top (2, 0)
    // lies above both, although it was created first.
    IWebViewSession* top = service->CreateSession("top", 2, 0);
    IWebViewSession* bottom = service->CreateSession("bottom", 0, 5);
    IWebViewSession* middle = service->CreateSession("middle", 1, 1);
    ASSERT_NE(nullptr, top);
    // A name already in use and a null name both give no session, which is why the count below
    // stays at 3.
    EXPECT_EQ(nullptr, service->CreateSession("top", 0, 0));
    EXPECT_EQ(nullptr, service->CreateSession(nullptr, 0, 0));
    EXPECT_EQ(3, service->GetSessionCount());
    EXPECT_EQ(nullptr, service->GetSessionAt(3));
    EXPECT_EQ(nullptr, service->GetSessionAt(-1));
    // Indices follow creation, not stacking: bottom is second here but lowest in the stack.
    EXPECT_EQ(bottom, service->GetSessionAt(1));
    EXPECT_EQ(middle, service->FindSession("middle"));
    EXPECT_EQ(std::vector<View*>({ViewOf(bottom), ViewOf(middle), ViewOf(top)}), m_webViews.GetStack());

    // The same layer and order as an earlier session: only the earlier one is raised.
    IWebViewSession* twin = service->CreateSession("twin", 2, 0);
    EXPECT_EQ(ViewOf(top), m_webViews.GetStack().back());
    EXPECT_TRUE(std::find(m_webViews.GetStack().begin(), m_webViews.GetStack().end(), ViewOf(twin)) ==
                m_webViews.GetStack().end());

    // Removal takes the session out of the service without destroying it. The test owns it from
    // here, so it can still be asked whether it is enabled.
    service->RemoveSession(middle);
    std::unique_ptr<IWebViewSession> removed(middle);
    EXPECT_EQ(nullptr, service->FindSession("middle"));
    // Top, bottom and twin remain. Twin counts as a session even though its view is not in the
    // stack.
    EXPECT_EQ(3, service->GetSessionCount());
    EXPECT_FALSE(middle->IsEnabled());
}

TEST_F(AppleWebViewServiceTest, CancelEntriesRefuseExactUrlsAndWholeHosts)
{
    Vantle::AppleWebViewService* service = Service();
    ASSERT_NE(nullptr, service);
    IWebViewSession* session = service->CreateSession("page", 0, 0);
    std::vector<std::string> told;
    const IWebViewSession::UrlDelegate recorder = Recorder(told);
    session->AddURLLoadListener(recorder);
    // The same delegate is added twice on purpose: the load further down must still be told once.
    session->AddURLLoadListener(recorder);
    session->AddURLToCancelLoad("https://exact.example/page");
    // What follows the star is ignored. With only a host before the star, the host has to end
    // there, so a port or a path matches but a longer host name does not.
    session->AddURLToCancelLoad("https://ads.example*anything");
    // With a path before the star the entry is a plain prefix: "/tracking.js" begins with
    // "/track", "/other" does not.
    session->AddURLToCancelLoad("https://cdn.example/track*");
    const struct
    {
        const char* url;
        bool refused;
    } cases[] = {
        {"https://exact.example/page", true},
        {"https://exact.example/page2", false},
        {"https://ads.example", true},
        {"https://ads.example/banner", true},
        {"https://ads.example:8080/x", true},
        {"https://ads.example.evil.net/", false},
        {"https://ads.examples.org/", false},
        {"https://cdn.example/tracking.js", true},
        {"https://cdn.example/other", false},
    };
    Vantle::AppleWebViewSession* apple = static_cast<Vantle::AppleWebViewSession*>(session);
    for (const auto& testCase : cases)
        EXPECT_EQ(testCase.refused, apple->IsRefused(testCase.url)) << testCase.url;
    // The listener hears of the load before or despite the refusal, and the view notes the address
    // as refused.
    session->LoadURL("https://exact.example/page");
    EXPECT_EQ(std::vector<std::string>({"https://exact.example/page"}), told) << "told once, even when refused";
    EXPECT_EQ(std::vector<std::string>({"https://exact.example/page"}), ViewOf(session)->m_refusedUrls);
    session->RemoveURLToCancelLoad("https://ads.example*");
    session->RemoveURLToCancelLoad("https://exact.example/page");
    EXPECT_FALSE(apple->IsRefused("https://ads.example/banner"));
    EXPECT_FALSE(apple->IsRefused("https://exact.example/page"));
}

TEST_F(AppleWebViewServiceTest, LoadedPageShowsOnlyOnceItHasFinished)
{
    Vantle::AppleWebViewService* service = Service();
    ASSERT_NE(nullptr, service);
    IWebViewSession* session = service->CreateSession("page", 0, 0);
    View* view = ViewOf(session);
    ASSERT_NE(nullptr, view);
    std::vector<std::string> finished;
    session->AddLoadFinishedListener(Recorder(finished));
    // Enabling puts the view on screen, but the web content inside stays hidden until a load has
    // finished.
    session->Enable();
    EXPECT_TRUE(view->m_onScreen);
    session->LoadURL("https://news.example/today");
    EXPECT_EQ("https://news.example/today", std::string(session->GetURL()));
    EXPECT_FALSE(view->m_webViewVisible);
    // The finished load is delivered in this frame, which shows the content and calls the
    // listener.
    Frame();
    EXPECT_TRUE(view->m_webViewVisible);
    EXPECT_EQ(std::vector<std::string>({"https://news.example/today"}), finished);
    EXPECT_EQ(std::vector<std::string>({"https://news.example/today"}), Vantle::UrlOpener::GetInstance().GetRecordedUrls());
    session->Disable();
    EXPECT_FALSE(view->m_onScreen);
    // A null address clears the session's URL to an empty string, not to null, so callers can read
    // it without a check.
    session->LoadURL(nullptr);
    EXPECT_EQ("", std::string(session->GetURL()));
}

TEST_F(AppleWebViewServiceTest, ScriptsAndHtmlAreHandedOverButNeverRun)
{
    Vantle::AppleWebViewService* service = Service();
    ASSERT_NE(nullptr, service);
    IWebViewSession* session = service->CreateSession("page", 0, 0);
    session->LoadHTML("<script>alert(1)</script>");
    session->RunJavascript("document.body.innerHTML = ''");
    // A null script is dropped: the view holds one script afterwards, not two.
    session->RunJavascript(nullptr);
    View* view = ViewOf(session);
    EXPECT_EQ(1u, view->m_htmlTexts.size());
    EXPECT_EQ(std::vector<std::string>({"document.body.innerHTML = ''"}), view->m_scripts);
    EXPECT_TRUE(Vantle::UrlOpener::GetInstance().GetRecordedUrls().empty());
}

TEST_F(AppleWebViewServiceTest, CloseButtonCallsItsCallbackEachTime)
{
    Vantle::AppleWebViewService* service = Service();
    ASSERT_NE(nullptr, service);
    IWebViewSession* session = service->CreateSession("page", 0, 0);
    int presses = 0;
    // A null image name reaches the view as an empty string. The callback stays set after a press,
    // so two presses count 2.
    session->ShowCloseButton(nullptr, [&presses]() { ++presses; }, 0, 0, 20, 20);
    View* view = ViewOf(session);
    EXPECT_EQ("", view->m_closeButtonImage);
    EXPECT_TRUE(view->PressCloseButton());
    EXPECT_TRUE(view->PressCloseButton());
    EXPECT_EQ(2, presses);
    session->HideCloseButton();
    EXPECT_FALSE(view->PressCloseButton());
}

TEST_F(AppleWebViewServiceTest, WithoutARootViewSessionsHaveNoView)
{
    // Done before the session is created, so the session finds no root view to put its own view
    // in.
    m_system.SetRootView(false, 0, 0);
    Vantle::AppleWebViewService* service = Service();
    ASSERT_NE(nullptr, service);
    IWebViewSession* session = service->CreateSession("page", 0, 0);
    ASSERT_NE(nullptr, session);
    // Loading and enabling must work with no view behind the session.
    session->LoadURL("https://x.example/");
    session->Enable();
    EXPECT_TRUE(m_webViews.GetViews().empty());
    i32 width = 0;
    i32 height = 0;
    EXPECT_FALSE(service->GetRootViewSize(width, height));
}

} // namespace
