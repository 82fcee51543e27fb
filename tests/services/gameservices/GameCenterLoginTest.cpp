/*
 * Drives the sign-in of a Game Center provider against the fixture's local platform and checks the
 * login state, the user list, the stored cancel count, the recorded views and the opened links. A
 * test prepares the platform, starts the provider, then steps service updates with Frames, because
 * a pending sign-in gets its outcome during an update and not inside Start. Configurations without
 * a start-up login let a test make the first Login call itself.
 */
#include "GameServicesTestSupport.h"

#include "services/gameservices/GameCenterDashboardService.h"
#include "services/gameservices/GameCenterProviderDashboardManager.h"
#include "services/gameservices/GameCenterUserService.h"
#include "services/gameservices/ProviderGameCenterMainDelegate.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
using GameServicesTestSupport::GameServicesTest;
using Vantle::LocalGameCenter;

// Keeps Start from beginning a sign-in, so a test can look at the state straight after its own
// Login call. It defines no achievements or leaderboards.
const char kNoStartUpLogin[] = "<provider><ILoginService><initialLogin value=\"false\"/></ILoginService></provider>";

// The accessors go through the running provider on every call, so they may be used only after
// Start.
class GameCenterLoginTest : public GameServicesTest
{
protected:
    Vantle::GameCenterLoginService* Login() const { return Provider()->GetLoginService(); }
    Vantle::GameCenterUserService* Users() const { return Provider()->GetUserService(); }
    // Reads the platform's stored integer and not the login service, so the tests check the value
    // that was saved.
    i32 CancelCount() const
    {
        return m_platform->GetStoredInteger(Vantle::ProviderGameCenterMainDelegate::kCancelCountKey);
    }
    int OpenSignInViews() const
    {
        int open = 0;
        for (const LocalGameCenter::RecordedView& view : m_platform->GetRecordedViews())
        {
            // The condition covers both comparisons, since && binds tighter than the conditional
            // operator. A dashboard screen or a closed sign-in view therefore adds 0.
            open += view.m_state == LocalGameCenter::kSignInViewState && view.m_open ? 1 : 0;
        }
        return open;
    }
};

TEST_F(GameCenterLoginTest, SuccessfulSignInInstallsTheLocalUser)
{
    // Starting from 2 makes the reset visible: with a count of 0 the check below would pass even
    // if success never cleared it.
    m_platform->SetStoredInteger(Vantle::ProviderGameCenterMainDelegate::kCancelCountKey, 2);
    Start();
    // Start only begins the sign-in. There is no user until the first update delivers the answer.
    EXPECT_TRUE(Login()->IsLoggingIn());
    EXPECT_EQ(DefaultUser(), nullptr);
    Frames(1);
    EXPECT_EQ(Login()->GetLoginState(), Vantle::LOGINSTATE_LOGGED_IN);
    EXPECT_TRUE(Login()->IsLoggedIn());
    EXPECT_EQ(CancelCount(), 0);
    Vantle::IUser* user = DefaultUser();
    ASSERT_NE(user, nullptr);
    EXPECT_STREQ(user->GetProperty("GCUserID"), GameServicesTestSupport::kPlayerId);
    EXPECT_TRUE(user->HasProperty("gameCenterId"));
    EXPECT_FALSE(user->HasProperty("email"));
    EXPECT_FALSE(user->HasProperty(nullptr));
    EXPECT_STREQ(user->GetDisplayName(), GameServicesTestSupport::kPlayerName);
    EXPECT_EQ(Vantle::ServiceManager::DisplayName(), Vantle::AsciiString(GameServicesTestSupport::kPlayerName));
    EXPECT_EQ(Users()->GetUserCount(), 1);
    EXPECT_EQ(Users()->GetUser(0), user);
    // With one user, index 0 is the only valid one; -1 and 1 lie just outside either end.
    EXPECT_EQ(Users()->GetUser(-1), nullptr);
    EXPECT_EQ(Users()->GetUser(1), nullptr);
}

TEST_F(GameCenterLoginTest, ThreeCancelsStopTheAutomaticSignIn)
{
    // At a count of 3 an unforced login ends as cancelled at once, without setting an authenticate
    // handler. The tests that start from 2 still get their sign-in attempt.
    m_platform->SetStoredInteger(Vantle::ProviderGameCenterMainDelegate::kCancelCountKey, 3);
    Start(kNoStartUpLogin);
    Login()->Login(nullptr, false);
    EXPECT_EQ(Login()->GetLoginState(), Vantle::LOGINSTATE_CANCELLED);
    EXPECT_FALSE(m_platform->HasAuthenticateHandler());
    Frames(2);
    EXPECT_TRUE(m_platform->GetRecordedViews().empty());

    // Forcing passes the limit: the state moves to logging in and the player is sent to the
    // application by its link.
    Login()->Login(nullptr, true);
    EXPECT_EQ(Login()->GetLoginState(), Vantle::LOGINSTATE_LOGGING_IN);
    EXPECT_EQ(Vantle::UrlOpener::GetInstance().GetRecordedUrls(), std::vector<std::string>{"gamecenter:"});
}

TEST_F(GameCenterLoginTest, CancelledSignInViewRaisesTheCount)
{
    // One below the limit, so the view is still offered, and refusing it raises the count to 3.
    m_platform->SetStoredInteger(Vantle::ProviderGameCenterMainDelegate::kCancelCountKey, 2);
    m_platform->SetSignInMode(LocalGameCenter::SIGNINMODE_SIGN_IN_VIEW);
    Start();
    Frames(1);
    EXPECT_EQ(OpenSignInViews(), 1);
    EXPECT_TRUE(Login()->IsLoggingIn());
    EXPECT_TRUE(Login()->IsShowingGameCenterView());
    m_platform->AnswerSignInView(false);
    // The refusal takes effect during this update, which closes the view and stores the new count.
    Frames(1);
    EXPECT_EQ(OpenSignInViews(), 0);
    EXPECT_EQ(Login()->GetLoginState(), Vantle::LOGINSTATE_CANCELLED);
    EXPECT_TRUE(Login()->IsLoginCancelled());
    EXPECT_FALSE(Login()->IsShowingGameCenterView());
    EXPECT_EQ(CancelCount(), 3);
    EXPECT_EQ(DefaultUser(), nullptr);
}

TEST_F(GameCenterLoginTest, AcceptedSignInViewSignsIn)
{
    m_platform->SetSignInMode(LocalGameCenter::SIGNINMODE_SIGN_IN_VIEW);
    Start();
    // The first update puts the view up; the second, after the answer, completes the sign-in.
    Frames(1);
    m_platform->AnswerSignInView(true);
    Frames(1);
    EXPECT_EQ(Login()->GetLoginState(), Vantle::LOGINSTATE_LOGGED_IN);
    EXPECT_NE(DefaultUser(), nullptr);
}

TEST_F(GameCenterLoginTest, SigningOutElsewhereDeletesTheLocalUser)
{
    StartSignedIn();
    m_platform->SetSignedIn(false);
    Frames(1);
    EXPECT_EQ(Login()->GetLoginState(), Vantle::LOGINSTATE_LOGGED_OUT);
    EXPECT_EQ(Users()->GetUserCount(), 0);
    EXPECT_EQ(Users()->GetUser(0), nullptr);
    EXPECT_EQ(DefaultUser(), nullptr);
}

TEST_F(GameCenterLoginTest, SameUserObjectSurvivesSigningInAgain)
{
    StartSignedIn();
    Vantle::IUser* before = DefaultUser();
    // Reports a sign-in while the user already exists. Comparing pointers shows that the object is
    // kept, so code holding it stays valid.
    m_platform->SetSignedIn(true);
    Frames(1);
    EXPECT_EQ(DefaultUser(), before);
}

TEST_F(GameCenterLoginTest, CancelledStateAnswersNotLoggedInWhateverThePlatformSays)
{
    StartSignedIn();
    // Sets the state by hand while the platform still reports a signed-in player. The state must
    // win, and asking must not move it back to logged in.
    Login()->SetLoginState(Vantle::LOGINSTATE_CANCELLED);
    EXPECT_TRUE(m_platform->IsAuthenticated());
    EXPECT_FALSE(Login()->IsLoggedIn());
    EXPECT_EQ(Login()->GetLoginState(), Vantle::LOGINSTATE_CANCELLED);
}

TEST_F(GameCenterLoginTest, SigningInWhileSignedInCompletesAtOnce)
{
    StartSignedIn();
    // No update runs between the call and the checks, so the state must be right when Login
    // returns. Even the forced call must open no link.
    for (bool force : {false, true})
    {
        Login()->Login(DefaultUser(), force);
        EXPECT_EQ(Login()->GetLoginState(), Vantle::LOGINSTATE_LOGGED_IN);
        EXPECT_TRUE(Login()->IsLoggedIn());
    }
    EXPECT_TRUE(Vantle::UrlOpener::GetInstance().GetRecordedUrls().empty());
}

TEST_F(GameCenterLoginTest, LaterSignInWithHandlerSetIsCancelledOrSentToTheApplication)
{
    // The start-up sign-in fails without a network and ends logged out, but it has already set the
    // handler.
    m_platform->SetNetworkReachable(false);
    Start();
    Frames(1);
    EXPECT_EQ(Login()->GetLoginState(), Vantle::LOGINSTATE_LOGGED_OUT);
    EXPECT_FALSE(Login()->IsLoggedIn());
    // With the network back, the cancelled result below cannot come from a failed connection.
    m_platform->SetNetworkReachable(true);
    Login()->Login(nullptr, false);
    EXPECT_EQ(Login()->GetLoginState(), Vantle::LOGINSTATE_CANCELLED);
    Login()->RequestLogin(nullptr, true);
    EXPECT_EQ(Vantle::UrlOpener::GetInstance().GetRecordedUrls(), std::vector<std::string>{"gamecenter:"});
}

TEST_F(GameCenterLoginTest, SignInViewReplacesADashboardScreen)
{
    m_platform->SetSignInMode(LocalGameCenter::SIGNINMODE_SIGN_IN_VIEW);
    Start(kNoStartUpLogin);
    Vantle::GameCenterDashboardService* dashboard = Provider()->GetDashboardService();
    ASSERT_NE(dashboard, nullptr);
    // Not signed in: the launch starts a forced sign-in and shows the screen.
    dashboard->Launch(Vantle::AsciiString("AchievementScreen"), Vantle::AsciiString());
    EXPECT_TRUE(dashboard->IsShowing());
    // The sign-in view arrives with this update and takes the place of the dashboard, whose
    // IsShowing turns from true to false.
    Frames(1);
    EXPECT_FALSE(dashboard->IsShowing());
    EXPECT_EQ(OpenSignInViews(), 1);
    EXPECT_TRUE(Login()->IsShowingGameCenterView());
}

TEST_F(GameCenterLoginTest, WithoutTheFrameworkLoginDoesNothing)
{
    Start(kNoStartUpLogin);
    Vantle::IGameCenterPlatform::SetInstance(nullptr);
    Login()->Login(nullptr, true);
    EXPECT_EQ(Login()->GetLoginState(), Vantle::LOGINSTATE_LOGGED_OUT);
    EXPECT_FALSE(Login()->IsLoggedIn());
    // Put back so that TearDown destroys the provider while the platform it was started with is
    // still installed.
    Vantle::IGameCenterPlatform::SetInstance(m_platform.get());
}

} // namespace
