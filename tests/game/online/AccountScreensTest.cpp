/*
 * Drives the account screens through the real screen manager while a local backend answers their
 * requests. The fixture starts the provider, then each test opens the dashboard, brings up a
 * screen and calls its handlers or its sign-up method directly. Answers arrive when Pump runs, so
 * a test can look at a screen while its request is still pending. Accounts live in the backend
 * under app id and e-mail, which is where tests prepare users and check what the screens changed.
 */
#include "services/online/QuillmarkPlusTestSupport.h"

#include "game/online/EmailVerificationScreen.h"
#include "game/online/GateScreen.h"
#include "game/online/QuillmarkPlusScreenManager.h"
#include "game/online/SignOutScreen.h"
#include "game/online/SignUpScreen.h"
#include "platform/linux/web/UrlOpener.h"
#include "services/online/FireCppAuthenticationService.h"
#include "services/online/FirebaseUser.h"

#include <string>

namespace
{
namespace AccountScreensTestLocal
{
using namespace QuillmarkPlusTestSupport;
using Vantle::QuillmarkPlusScreenManager;

const char kApp[] = "quillmark_plus";
const char kEmail[] = "pilot@wyrm.test";
const char kPassword[] = "crusher2024";
// A quarter of a second per frame: four frames make a second, so a run of eight covers two rounds
// of the once-a-second verification polling.
const float kFrame = 0.25f;

/// The account screens over the account provider and the local backend, without the dashboard's
/// UI screen: the screens' logic and the backend's answers, with nothing drawn.
class AccountScreensTest : public QuillmarkPlusTest
{
protected:
    void SetUp() override
    {
        QuillmarkPlusTest::SetUp();
        // Written before Start, so the links are in place when the provider comes up. One is a web
        // address and the other has a script scheme, the pair that the last test tells apart.
        WriteBundle("services/provider_quillmarkplus.xml",
                    R"x(<provider><privacyUrl value="https://wyrmcrusher.example/privacy"/>)x"
                    R"x(<termsUrl value="javascript:alert(1)"/></provider>)x");
        m_provider = Start();
        m_provider->InitialiseFirebase();
        // The opener is shared by the whole process, so addresses recorded by an earlier test
        // would otherwise show up in the comparison of the full list.
        Vantle::UrlOpener::GetInstance().ClearRecordedUrls();
    }

    // The page alone does not fix the screen: "Profile" lands on the landing screen when nobody is
    // signed in and on the sign-out screen when a user is. The result is null if the dashboard has
    // no screen manager of this type, so callers assert on it.
    QuillmarkPlusScreenManager* Open(const char* page)
    {
        Vantle::QuillmarkPlusDashboardService* dashboard = m_provider->GetDashboardService();
        dashboard->Launch(dashboard->CreateLaunchContext(page));
        return dynamic_cast<QuillmarkPlusScreenManager*>(dashboard->GetScreens());
    }

    template <typename TScreen>
    TScreen* Screen(QuillmarkPlusScreenManager* manager, QuillmarkPlusScreenManager::ScreenState state)
    {
        // The false marks a forward change, not a step back. The cast below gives null when the
        // state holds another type of screen.
        manager->ChangeState(state, false);
        return dynamic_cast<TScreen*>(manager->GetState(state));
    }

    /// Frames of the service layer (the screens' updates) with the backend's answers between.
    void Frames(int count)
    {
        for (int frame = 0; frame < count; ++frame)
        {
            // Updating first lets a request sent by a screen be answered in the same frame, and
            // the next update then sees the result.
            Manager()->Update(kFrame);
            Pump();
        }
    }

    bool DashboardShows() const { return m_provider->GetDashboardService()->IsDashboardShowing(); }

    Vantle::Provider_QuillmarkPlus* m_provider = nullptr;
};

TEST_F(AccountScreensTest, SignUpSendsTheHashAndClosesOnceVerified)
{
    QuillmarkPlusScreenManager* manager = Open("Profile");
    ASSERT_NE(manager, nullptr);
    EXPECT_EQ(manager->GetCurrentState(), QuillmarkPlusScreenManager::SCREENSTATE_LANDING);
    Vantle::SignUpScreen* signUp = Screen<Vantle::SignUpScreen>(manager, QuillmarkPlusScreenManager::SCREENSTATE_SIGNUP);
    ASSERT_NE(signUp, nullptr);
    signUp->DoSignUp(kEmail, kPassword);
    Pump();
    // The screen moves on once the backend has answered the sign-up, hence the pump before this
    // check.
    EXPECT_EQ(manager->GetCurrentState(), QuillmarkPlusScreenManager::SCREENSTATE_EMAILVERIFICATION);
    // The account holds the hash: the typed password does not sign in, the hash does.
    const std::string hashed = Vantle::QuillmarkPlusDashboardService::HashPassword(kEmail, kPassword);
    // (The mail itself goes to the e-mail the screen shows: the window test sees it sent.)
    Frames(8);
    EXPECT_TRUE(DashboardShows()) << "not verified yet";
    // This changes only the backend's record. The screen has to learn of it through its own
    // polling, which the next eight frames allow for.
    ASSERT_TRUE(Backend().SetUserVerified(kApp, kEmail, true));
    Frames(8);
    EXPECT_FALSE(DashboardShows());
    // Ends the session left by the sign-up, so that the connection checks below depend on the new
    // sign-in attempts alone.
    m_provider->GetAuthenticationService()->SignOut();
    m_provider->GetAuthenticationService()->SignInEmail(kEmail, kPassword);
    Pump();
    EXPECT_FALSE(m_provider->IsConnected());
    m_provider->GetAuthenticationService()->SignInEmail(kEmail, hashed.c_str());
    Pump();
    EXPECT_TRUE(m_provider->IsConnected());
}

TEST_F(AccountScreensTest, VerificationPollingNeverWaitsForARequestItDidNotSend)
{
    QuillmarkPlusScreenManager* manager = Open("Profile");
    Vantle::EmailVerificationScreen* verification =
        Screen<Vantle::EmailVerificationScreen>(manager, QuillmarkPlusScreenManager::SCREENSTATE_EMAILVERIFICATION);
    ASSERT_NE(verification, nullptr);
    // Without a user no answer would ever come to clear the pending flag, so it must not be set on
    // any frame, including those where the polling falls due.
    for (int frame = 0; frame < 8; ++frame)
    {
        Manager()->Update(kFrame);
        EXPECT_FALSE(verification->IsRefreshPending()) << "nobody is signed in: frame " << frame;
    }
    // The password is stored as given, so the same text signs in without hashing. The user is
    // unverified, which leaves the screen something to wait for.
    Backend().AddUser(kApp, kEmail, "hash", false);
    m_provider->GetAuthenticationService()->SignInEmail(kEmail, "hash");
    Pump();
    bool asked = false;
    // No pump in this loop: an answer would clear the flag before it could be seen. Two seconds is
    // the upper bound for the first request.
    for (int frame = 0; frame < 8 && !asked; ++frame)
    {
        Manager()->Update(kFrame);
        asked = verification->IsRefreshPending();
    }
    ASSERT_TRUE(asked) << "a signed-in user is asked about once a second";
    // A failed refresh (the network is gone) clears the flag as well.
    Backend().SetOffline(true);
    Pump();
    EXPECT_FALSE(verification->IsRefreshPending());
    // A failed refresh must not count as a verification, so the dashboard stays open.
    EXPECT_TRUE(DashboardShows());
}

TEST_F(AccountScreensTest, DeletionCompletesOrReportsFailure)
{
    QuillmarkPlusScreenManager* manager = Open("Profile");
    Vantle::SignOutScreen* profile = Screen<Vantle::SignOutScreen>(manager, QuillmarkPlusScreenManager::SCREENSTATE_SIGNOUT);
    ASSERT_NE(profile, nullptr);
    // Nobody to delete: no request can be answered, so the deletion fails at once.
    profile->DeleteProfileButtonPressedHandler(nullptr, nullptr);
    EXPECT_FALSE(profile->IsDeleting());
    EXPECT_EQ(manager->GetCurrentState(), QuillmarkPlusScreenManager::SCREENSTATE_LANDING);

    Backend().AddUser(kApp, kEmail, "hash", true);
    m_provider->GetAuthenticationService()->SignInEmail(kEmail, "hash");
    Pump();
    // The failed deletion above ended on the landing screen, so the profile has to be brought up
    // again for the signed-in user.
    manager->ChangeState(QuillmarkPlusScreenManager::SCREENSTATE_SIGNOUT, false);
    // The backend refuses: the user stays signed in and so does the profile.
    Backend().SetOffline(true);
    profile->DeleteProfileButtonPressedHandler(nullptr, nullptr);
    // The request is now on its way, and the flag holds until the pump delivers the refusal.
    EXPECT_TRUE(profile->IsDeleting());
    Pump();
    EXPECT_FALSE(profile->IsDeleting());
    EXPECT_EQ(manager->GetCurrentState(), QuillmarkPlusScreenManager::SCREENSTATE_SIGNOUT);
    Backend().SetOffline(false);
    // The same screen can try again after a failure; this time the account disappears from the
    // backend too.
    profile->DeleteProfileButtonPressedHandler(nullptr, nullptr);
    Pump();
    EXPECT_FALSE(profile->IsDeleting());
    EXPECT_EQ(manager->GetCurrentState(), QuillmarkPlusScreenManager::SCREENSTATE_LANDING);
    EXPECT_TRUE(Backend().GetUsers(kApp).empty());
}

TEST_F(AccountScreensTest, LogoutEndsOnTheSignInScreen)
{
    // Signing in before the dashboard opens is what makes it start on the profile.
    Backend().AddUser(kApp, kEmail, "hash", true);
    m_provider->GetAuthenticationService()->SignInEmail(kEmail, "hash");
    Pump();
    QuillmarkPlusScreenManager* manager = Open("Profile");
    ASSERT_EQ(manager->GetCurrentState(), QuillmarkPlusScreenManager::SCREENSTATE_SIGNOUT);
    Vantle::SignOutScreen* profile = dynamic_cast<Vantle::SignOutScreen*>(manager->GetState(QuillmarkPlusScreenManager::SCREENSTATE_SIGNOUT));
    profile->LogoutButtonPressedHandler(nullptr, nullptr);
    Frames(2);
    EXPECT_FALSE(profile->IsLoggingOut());
    EXPECT_EQ(manager->GetCurrentState(), QuillmarkPlusScreenManager::SCREENSTATE_SIGNIN);
    EXPECT_FALSE(m_provider->IsConnected());
}

TEST_F(AccountScreensTest, SettingLinksOpenOnlyAsWebAddresses)
{
    QuillmarkPlusScreenManager* manager = Open("Profile");
    Vantle::GateScreen* gate = Screen<Vantle::GateScreen>(manager, QuillmarkPlusScreenManager::SCREENSTATE_GATE);
    ASSERT_NE(gate, nullptr);
    gate->PrivacyButtonPressedHandler(nullptr, nullptr);
    gate->TermsButtonPressedHandler(nullptr, nullptr);
    // Comparing the whole list checks both buttons at once: the privacy link was opened exactly
    // once and the terms link not at all.
    EXPECT_EQ(Vantle::UrlOpener::GetInstance().GetRecordedUrls(),
              std::vector<std::string>{"https://wyrmcrusher.example/privacy"});
}
} // namespace AccountScreensTestLocal
} // namespace
