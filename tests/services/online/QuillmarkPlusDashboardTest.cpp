/*
 * Checks the account dashboard without its real screens: which screen opens first, when it closes,
 * and how passwords and emails are judged. SetUp() installs a factory that makes FakeScreens,
 * which tracks the current screen and writes moves and results into the test's m_log.
 * StartDashboard() has to come first, since SignIn() and FirstScreen() go through the provider it
 * stores. The backend delivers results only when pumped, so a test calls Pump() before it looks at
 * the outcome of a sign-in.
 */
#include "services/online/QuillmarkPlusTestSupport.h"

#include "core/device/UserDeviceSettings.h"
#include "services/online/FireCppAuthenticationService.h"
#include "services/online/IQuillmarkPlusScreens.h"

#include <json/value.h>

#include <string>
#include <vector>

namespace
{
namespace QuillmarkPlusDashboardTestLocal
{
using namespace QuillmarkPlusTestSupport;
using Vantle::IQuillmarkPlusScreens;
using Vantle::QuillmarkPlusDashboardService;

const char kEmail[] = "pilot@wyrm.test";
// The same text goes to AddUser() and SignInEmail(), so it does not have to be a real hash.
const char kPassword[] = "hashed-password";

/// The screens of one opening, as the dashboard sees them: every move and result is noted.
class FakeScreens : public IQuillmarkPlusScreens
{
public:
    explicit FakeScreens(std::vector<std::string>& log) : m_log(log) {}
    void ChangeScreen(int screen, bool isBack) override
    {
        // A forward move keeps the screen being left as history. A back move must not, or going
        // back would bounce between two screens. The first screen leaves no entry, because -1
        // means that none was shown yet.
        if (m_current >= 0 && !isBack)
        {
            m_history.push_back(m_current);
        }
        m_current = screen;
        m_log.push_back("screen " + std::to_string(screen));
    }
    // Steps back without writing to the log. False means that no history is left, which is the
    // dashboard's cue to close.
    bool PopScreen() override
    {
        if (m_history.empty())
        {
            return false;
        }
        m_current = m_history.back();
        m_history.pop_back();
        return true;
    }
    int GetCurrentScreen() const override { return m_current; }
    void UpdateScreens() override {}
    void OnSignInResult(Vantle::SignInType, Vantle::FirebaseErrorCodes code, const char*) override
    {
        m_log.push_back("signin " + std::to_string(code));
    }
    void OnCreatedUser(Vantle::FirebaseErrorCodes code, const char*) override { m_log.push_back("created " + std::to_string(code)); }
    void OnDeleteUserResult(Vantle::FirebaseErrorCodes code, const char*) override
    {
        m_log.push_back("deleted " + std::to_string(code));
    }
    void OnRefreshUserResult(Vantle::FirebaseErrorCodes code, const char*) override
    {
        m_log.push_back("refreshed " + std::to_string(code));
    }

private:
    // Refers to the fixture's log, so the entries outlive this object, and the fixture must
    // outlive it in turn.
    std::vector<std::string>& m_log;
    int m_current = -1;
    std::vector<int> m_history;
};

class QuillmarkPlusDashboardTest : public QuillmarkPlusTest
{
protected:
    void SetUp() override
    {
        QuillmarkPlusTest::SetUp();
        QuillmarkPlusDashboardService::SetScreensFactory(
            [this](QuillmarkPlusDashboardService*) { return std::make_unique<FakeScreens>(m_log); });
    }
    void TearDown() override
    {
        // The factory is static and its lambda holds this fixture, so it is replaced by an empty
        // one before the fixture goes; a later test would otherwise call into a destroyed object.
        QuillmarkPlusDashboardService::SetScreensFactory(QuillmarkPlusDashboardService::ScreensFactory());
        QuillmarkPlusTest::TearDown();
    }

    QuillmarkPlusDashboardService* StartDashboard()
    {
        m_provider = Start();
        m_provider->InitialiseFirebase();
        return m_provider->GetDashboardService();
    }

    /// Signs the account in, verified or not.
    void SignIn(bool verified)
    {
        Backend().AddUser("quillmark_plus", kEmail, kPassword, verified);
        m_provider->GetAuthenticationService()->SignInEmail(kEmail, kPassword);
        // The sign-in is finished only by this update. The log is cleared afterwards, so that a
        // test sees only what it causes itself.
        Pump();
        m_log.clear();
    }

    // Launches the dashboard for a page and reads back where it landed. -2 means that there is no
    // screens object at all, and stays apart from the -1 that FakeScreens gives before its first
    // screen.
    int FirstScreen(const char* page)
    {
        QuillmarkPlusDashboardService* dashboard = m_provider->GetDashboardService();
        dashboard->Launch(dashboard->CreateLaunchContext(page));
        return dashboard->GetScreens() != nullptr ? dashboard->GetScreens()->GetCurrentScreen() : -2;
    }

    // Reads the stored device settings and not the dashboard, so it checks what was really saved.
    // A missing group or a value that is not an integer counts as 0.
    static int GateCount()
    {
        const Json::Value& group = Vantle::UserDeviceSettings::GetInstance()->GetSettings("QuillmarkPlus::DeviceProperties");
        return group.isObject() && group["gate_shown_count"].isInt() ? group["gate_shown_count"].asInt() : 0;
    }

    Vantle::Provider_QuillmarkPlus* m_provider = nullptr;
    std::vector<std::string> m_log;
};

TEST_F(QuillmarkPlusDashboardTest, PasswordRulesGiveValidityAndTheFirstFailure)
{
    struct Case
    {
        const char* password;
        bool valid;
        int failure;
    };
    // Validity and failure code are separate answers: "abcdefg1" is valid but still reports 4, and
    // only a password that meets every rule reports 0. When several rules fail the lowest number
    // is given, so the empty password, which also lacks a letter and a digit, reports 1.
    const Case cases[] = {
        {"abcdefg1", true, 4},           // rules 1 and 2 only
        {"abcdefg1A! ", false, 3},       // a space spoils an otherwise good password
        {"abcdefgh", false, 2},          // no digit
        {"aB1!", false, 1},              // too short, whatever else it has
        {"abcdEF12!", true, 0},          // every rule
        {"12345678", false, 2},          // digits without a letter
        {"abcdefg1[", true, 0},          // a bracket counts as special
        {"", false, 1},
    };
    QuillmarkPlusDashboardService* dashboard = StartDashboard();
    for (const Case& c : cases)
    {
        // The dashboard is closed: only the state changes.
        dashboard->CheckPassword(c.password);
        EXPECT_EQ(dashboard->IsPasswordValid(), c.valid) << "\"" << c.password << "\"";
        EXPECT_EQ(dashboard->GetPasswordFailureCode(), c.failure) << "\"" << c.password << "\"";
    }
}

TEST_F(QuillmarkPlusDashboardTest, EmailChecksAndPrechecks)
{
    struct Case
    {
        const char* email;
        bool valid;
        int precheck;
    };
    const Case cases[] = {
        {"a@b.c", true, -1},  {"1@b.c", false, 2},   {"a@bc", false, 2}, {"a.b@c", false, 2},
        {"a@b.c.", false, 2}, {"a@b@c.d", false, 2}, {"", false, 5},     {"pilot@wyrm.test", true, -1},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(Vantle::QMPlus::IsValidEmail(c.email), c.valid) << c.email;
        EXPECT_EQ(Vantle::QMPlus::PrecheckLogin(c.email, nullptr), c.precheck) << c.email;
    }
    // An empty password has its own number, 4. A single character passes this check, so the length
    // rule is left to CheckPassword().
    EXPECT_EQ(Vantle::QMPlus::PrecheckPassword("", nullptr), 4);
    EXPECT_EQ(Vantle::QMPlus::PrecheckPassword("x", nullptr), -1);
}

// The capital "KEY" matches the published answer only because the email is put in lower case
// before it is used as the key. The digest has 32 bytes, which Base64 writes as 11 groups of four
// characters, hence the length of 44.
TEST_F(QuillmarkPlusDashboardTest, HashedPasswordIsTheBase64HmacKeyedWithTheLowerCaseEmail)
{
    // HMAC-SHA-256 with the key "key" over the pangram, a published answer.
    EXPECT_EQ(QuillmarkPlusDashboardService::HashPassword("KEY", "The quick brown fox jumps over the lazy dog"),
              "97yD9DBThCSxMpjmqm+xQ+9NWaFJRhdZl0edvC0aPNg=");
    // Letter case is ignored in the email but counts in the password, so an account gives the same
    // hash however its address is typed.
    EXPECT_EQ(QuillmarkPlusDashboardService::HashPassword("Pilot@Wyrm.Test", "secret"),
              QuillmarkPlusDashboardService::HashPassword("pilot@wyrm.test", "secret"));
    EXPECT_NE(QuillmarkPlusDashboardService::HashPassword("pilot@wyrm.test", "Secret"),
              QuillmarkPlusDashboardService::HashPassword("pilot@wyrm.test", "secret"));
    // A key longer than the hash's block is hashed first: still a 44-character answer.
    EXPECT_EQ(QuillmarkPlusDashboardService::HashPassword(std::string(100, 'a').c_str(), "x").size(), 44u);
}

TEST_F(QuillmarkPlusDashboardTest, FirstScreenFollowsThePageAndTheAccount)
{
    StartDashboard();
    QuillmarkPlusDashboardService* dashboard = m_provider->GetDashboardService();
    EXPECT_EQ(FirstScreen("News"), IQuillmarkPlusScreens::SCREEN_NEWS);
    // A signed-out player cannot go straight to feedback: the landing screen opens and the wish is
    // kept in a flag. The next launch, for Profile, must clear that flag again.
    EXPECT_EQ(FirstScreen("Feedback"), IQuillmarkPlusScreens::SCREEN_LANDING);
    EXPECT_TRUE(dashboard->GetOpenFeedbackAfterwards());
    EXPECT_EQ(FirstScreen("Profile"), IQuillmarkPlusScreens::SCREEN_LANDING);
    EXPECT_FALSE(dashboard->GetOpenFeedbackAfterwards());
    m_provider->SetGateActive();
    // With the gate active, the same signed-out opening gives the gate in place of the landing
    // screen.
    EXPECT_EQ(FirstScreen("Profile"), IQuillmarkPlusScreens::SCREEN_GATE);

    SignIn(false);
    // An account that is not verified is held at email verification, and the wish for feedback is
    // kept here too.
    EXPECT_EQ(FirstScreen("Feedback"), IQuillmarkPlusScreens::SCREEN_EMAILVERIFICATION);
    EXPECT_TRUE(dashboard->GetOpenFeedbackAfterwards());
    Backend().SetUserVerified("quillmark_plus", kEmail, true);
    // The user object learns of the backend's change through this refresh, whose answer arrives
    // with the pump. Without it the next launch could still see an unverified account.
    m_provider->GetUser()->RefreshUser();
    Pump();
    EXPECT_EQ(FirstScreen("Feedback"), IQuillmarkPlusScreens::SCREEN_FEEDBACK);
    // For a verified account, a page name with no screen of its own ends at the sign-out screen.
    EXPECT_EQ(FirstScreen("anything"), IQuillmarkPlusScreens::SCREEN_SIGNOUT);
    EXPECT_EQ(FirstScreen("News"), IQuillmarkPlusScreens::SCREEN_NEWS);
}

TEST_F(QuillmarkPlusDashboardTest, EachSignedOutOpeningCountsTheGate)
{
    StartDashboard();
    for (int expected = 1; expected <= 3; ++expected)
    {
        // The dashboard is not dismissed between rounds, so launching it again while it is open
        // must count as well.
        FirstScreen("Profile");
        EXPECT_EQ(GateCount(), expected);
    }
    FirstScreen("News");
    EXPECT_EQ(GateCount(), 3) << "the news page is no gate";
}

TEST_F(QuillmarkPlusDashboardTest, BackWithoutHistoryClosesAndEndsTheContext)
{
    QuillmarkPlusDashboardService* dashboard = StartDashboard();
    int launched = 0;
    int dismissed = 0;
    int contextDismissed = 0;
    dashboard->SetLaunchDelegate(Vantle::Delegate0<void>([&launched]() { ++launched; }));
    dashboard->SetDismissDelegate(Vantle::Delegate0<void>([&dismissed]() { ++dismissed; }));
    // A null context is refused before anything opens. The launch delegate must not run either, or
    // the count of 1 checked below would be 2.
    EXPECT_FALSE(dashboard->Launch(nullptr));
    EXPECT_FALSE(dashboard->IsDashboardShowing());
    Vantle::IDashboardLaunchContext* context = dashboard->CreateLaunchContext("Profile");
    // The context has a dismiss delegate of its own beside the dashboard's, and closing must run
    // each of them once.
    context->SetDelegate("dismiss", Vantle::IDashboardLaunchContext::ContextDelegate(
                                        [&contextDismissed](Vantle::IDashboardLaunchContext*) { ++contextDismissed; }));
    ASSERT_TRUE(dashboard->Launch(context));
    EXPECT_EQ(launched, 1);
    EXPECT_EQ(dashboard->GetLaunchedContext(), context);
    dashboard->ShowScreen(Vantle::AsciiString("SignUp"));
    // An unknown name must leave both the screen and the history alone. An extra history entry
    // would keep the second press of Back from closing the dashboard.
    dashboard->ShowScreen(Vantle::AsciiString("Nowhere"));
    EXPECT_EQ(dashboard->GetScreens()->GetCurrentScreen(), IQuillmarkPlusScreens::SCREEN_SIGNUP);

    dashboard->BackButtonPressedHandler(nullptr, nullptr);
    EXPECT_TRUE(dashboard->IsDashboardShowing()) << "back to the landing screen first";
    // The first press used up the only history entry, so PopScreen() now returns false and the
    // dashboard closes.
    dashboard->BackButtonPressedHandler(nullptr, nullptr);
    EXPECT_FALSE(dashboard->IsDashboardShowing());
    EXPECT_EQ(dismissed, 1);
    EXPECT_EQ(contextDismissed, 1);
    EXPECT_EQ(dashboard->GetLaunchedContext(), nullptr);
}

TEST_F(QuillmarkPlusDashboardTest, AuthenticationResultsReachTheOpenScreensOnly)
{
    StartDashboard();
    Backend().AddUser("quillmark_plus", kEmail, kPassword, true);
    m_provider->GetAuthenticationService()->SignInEmail(kEmail, kPassword);
    Pump();
    EXPECT_TRUE(m_log.empty()) << "closed: dropped";
    FirstScreen("News");
    // Removes the entry made by opening the screen, so the single entry expected below can only be
    // the sign-in result.
    m_log.clear();
    m_provider->GetAuthenticationService()->SignInEmail(kEmail, "wrong");
    Pump();
    ASSERT_EQ(m_log.size(), 1u);
    EXPECT_EQ(m_log[0], "signin 1");
}
} // namespace QuillmarkPlusDashboardTestLocal
} // namespace
