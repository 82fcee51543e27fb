/*
 * Checks how the account provider connects: signing in from shared credentials, following a logout
 * made elsewhere, forcing the dashboard open and holding the gate. The tests prepare accounts and
 * credentials, start the provider, call Connect() and read the outcome, pumping the backend where
 * a sign-in has to finish. Restart() gives a new provider that still finds what the earlier run
 * stored, which is how the once-only rules are tested. The last test decrypts passwords without
 * any provider.
 */
#include "services/online/QuillmarkPlusTestSupport.h"

#include "services/online/FireCppAuthenticationService.h"
#include "services/online/FirebaseUser.h"
#include "services/online/QMP_AnalyticEvents.h"

namespace
{
namespace QuillmarkPlusProviderTestLocal
{
using namespace QuillmarkPlusTestSupport;

const char kEmail[] = "pilot@wyrm.test";
const char kPassword[] = "shared-password-hash";

class QuillmarkPlusProviderTest : public QuillmarkPlusTest
{
protected:
    /// A run in which the player signs in to the account project.
    void SignInOnce(const char* email)
    {
        Vantle::Provider_QuillmarkPlus* provider = Restart();
        provider->InitialiseFirebase();
        provider->GetAuthenticationService()->SignInEmail(email, kPassword);
        Pump();
        ASSERT_TRUE(provider->IsConnected());
    }
};

TEST_F(QuillmarkPlusProviderTest, TheFirstStartWithoutCredentialsForcesTheDashboardOnce)
{
    Vantle::Provider_QuillmarkPlus* provider = Start();
    ASSERT_NE(provider, nullptr);
    ASSERT_NE(provider->GetDashboardService(), nullptr);
    provider->Connect();
    EXPECT_EQ(provider->GetDashboardService()->GetLaunchCount(), 1u);
    EXPECT_TRUE(LaunchedForced(*provider));
    EXPECT_TRUE(provider->GetHasShownFirstStartup());
    EXPECT_FALSE(provider->IsConnecting());

    // There are still no credentials, but the first start is already on record, so this run must
    // not open the dashboard.
    provider = Restart();
    provider->Connect();
    EXPECT_EQ(provider->GetDashboardService()->GetLaunchCount(), 0u);
}

TEST_F(QuillmarkPlusProviderTest, SharedCredentialsSignThePlayerInAutomatically)
{
    Backend().AddUser("quillmark_plus", kEmail, kPassword, true);
    WriteCredentials(kEmail, kPassword, "3/4/2026 9:15:00 PM");
    Vantle::Provider_QuillmarkPlus* provider = Start();
    provider->Connect();
    // Connect() only begins the sign-in. The pump delivers its result, and the state is checked
    // again after Update() has run.
    EXPECT_TRUE(provider->IsConnecting());
    EXPECT_EQ(provider->GetDashboardService()->GetLaunchCount(), 0u);
    Pump();
    provider->Update();
    EXPECT_FALSE(provider->IsConnecting());
    EXPECT_TRUE(provider->IsConnected());
    EXPECT_EQ(provider->GetEmail(), kEmail);
}

TEST_F(QuillmarkPlusProviderTest, ALogoutElsewhereSignsOutOncePerTimestamp)
{
    Backend().AddUser("quillmark_plus", kEmail, kPassword, true);
    struct Case
    {
        const char* m_username;
        const char* m_timestamp;
        bool m_signsOut;
    };
    // The rows build on each other, because the stored timestamp carries over. The same account
    // never signs out, and neither does an empty timestamp. The third row brings a new timestamp
    // and signs out; the fourth repeats it and is ignored. The last repeats it too, but names
    // another account, which signs out all the same.
    const Case cases[] = {
        {kEmail, "1/1/2026 1:00:00 AM", false},
        {"", "", false},
        {"", "2/1/2026 1:00:00 AM", true},
        {"", "2/1/2026 1:00:00 AM", false},
        {"someone@else.test", "2/1/2026 1:00:00 AM", true},
    };
    for (const Case& entry : cases)
    {
        // An earlier row may have signed the account out, so each row begins with a fresh sign-in.
        // The credentials are written after it and are met by the next run.
        SignInOnce(kEmail);
        WriteCredentials(entry.m_username, "", entry.m_timestamp);
        Vantle::Provider_QuillmarkPlus* provider = Restart();
        provider->Connect();
        EXPECT_EQ(!provider->IsConnected(), entry.m_signsOut) << entry.m_username << " " << entry.m_timestamp;
    }
    std::string stored;
    EXPECT_TRUE(Vantle::KeyStore::GetValue("timestamp_qmplus", stored));
    EXPECT_EQ(stored, "2/1/2026 1:00:00 AM");
}

TEST_F(QuillmarkPlusProviderTest, TheGateReopensTheDashboardUntilTheAccountIsVerified)
{
    Backend().AddUser("quillmark_plus", kEmail, kPassword, false);
    Vantle::Provider_QuillmarkPlus* provider = Start();
    provider->SetGateActive();
    provider->Connect();
    Vantle::QuillmarkPlusDashboardService* dashboard = provider->GetDashboardService();
    // Connect() has already opened the dashboard, so later launches are counted from this number.
    const u32 first = dashboard->GetLaunchCount();
    provider->Update();
    EXPECT_EQ(dashboard->GetLaunchCount(), first) << "not while it shows";
    dashboard->Dismiss();
    provider->Update();
    EXPECT_EQ(dashboard->GetLaunchCount(), first + 1);
    EXPECT_TRUE(LaunchedForced(*provider));

    provider->GetAuthenticationService()->SignInEmail(kEmail, kPassword);
    Pump();
    // The dashboard must be closed before each Update(). While it shows, the count stays the same
    // in any case and the check would prove nothing.
    dashboard->Dismiss();
    provider->Update();
    EXPECT_EQ(dashboard->GetLaunchCount(), first + 2) << "signed in but not verified";
    Backend().SetUserVerified("quillmark_plus", kEmail, true);
    provider->GetUser()->RefreshUser();
    Pump();
    dashboard->Dismiss();
    provider->Update();
    // Verification stops the reopening, not the gate: the gate stays active, and the dashboard
    // stays closed because the account now satisfies it.
    EXPECT_EQ(dashboard->GetLaunchCount(), first + 2);
    EXPECT_TRUE(provider->IsGateActive());
}

TEST_F(QuillmarkPlusProviderTest, SettingsAndMissingServicesAnswerEmpty)
{
    // The file leaves out termsUrl, which must therefore answer with an empty string.
    WriteBundle("services/provider_quillmarkplus.xml",
                "<provider><landscape value=\"true\"/><privacyUrl value=\"https://example.invalid/p\"/></provider>");
    InitialiseManager();
    // No other provider is registered here and InitialiseFirebase() is not called, so there is no
    // user. Connect() must cope with that and still open the dashboard once.
    Vantle::ServiceProviders::RegisterProvider_QuillmarkPlus();
    Manager()->InitialiseProviders();
    Vantle::Provider_QuillmarkPlus* provider = Manager()->GetProvider<Vantle::Provider_QuillmarkPlus>();
    ASSERT_NE(provider, nullptr);
    EXPECT_EQ(provider->GetSetting("landscape"), "true");
    EXPECT_EQ(provider->GetSetting("termsUrl"), "");
    EXPECT_EQ(provider->GetUser(), nullptr);
    EXPECT_EQ(provider->GetEmail(), "");
    provider->Connect();
    EXPECT_FALSE(provider->IsConnected());
    EXPECT_EQ(provider->GetDashboardService()->GetLaunchCount(), 1u);
}

TEST(QuillmarkPlusCredentialsTest, PaddingIsDroppedOnlyWhenItsLastByteCanBePadding)
{
    std::string password;
    // A password of exactly 16 characters must come back whole, while the short one must come back
    // without its padding.
    ASSERT_TRUE(Vantle::Provider_QuillmarkPlus::DecryptPassword(EncryptPassword("sixteen-chars-ok"), password));
    EXPECT_EQ(password, "sixteen-chars-ok");
    ASSERT_TRUE(Vantle::Provider_QuillmarkPlus::DecryptPassword(EncryptPassword("short"), password));
    EXPECT_EQ(password, "short");
    // Empty text, four characters that can decode to three bytes at most, and 6000 characters must
    // all be refused.
    EXPECT_FALSE(Vantle::Provider_QuillmarkPlus::DecryptPassword("", password));
    EXPECT_FALSE(Vantle::Provider_QuillmarkPlus::DecryptPassword("QUJD", password));
    EXPECT_FALSE(Vantle::Provider_QuillmarkPlus::DecryptPassword(std::string(6000, 'A'), password));
}

} // namespace QuillmarkPlusProviderTestLocal
} // namespace
